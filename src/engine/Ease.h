// Easing curves: position 0..1 in, eased 0..1 out (back and elastic curves overshoot).
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

/// The tweening library's default, used wherever the game names no ease.
constexpr Ease DEFAULT_EASE = Ease::OutQuad;

float evaluateEase(Ease ease, float t);

}  // namespace engine
