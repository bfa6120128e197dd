// Where the game's picture sits in the window: the whole window while its shape is a phone's,
// with bars on the sides past 9:16 and above and below past 9:21, so the wheel and the UI
// stay whole in a landscape or a very tall window. The game's screen is this rectangle.
#pragma once
#include "engine/Math.h"

namespace render {

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;  // output pixels

    /// A window position (output pixels) as a game screen position (origin top-left).
    engine::Vec2 toScreen(engine::Vec2 output) const { return {output.x - static_cast<float>(x), output.y - static_cast<float>(y)}; }
};

/// The widest aspect (width / height) the game shows before bars appear at the sides.
constexpr float WIDEST_ASPECT = 9.0f / 16.0f;
/// The narrowest aspect before bars appear above and below.
constexpr float NARROWEST_ASPECT = 9.0f / 21.0f;

/// The game's rectangle inside an output of that size, centred.
Viewport fitViewport(int outputWidth, int outputHeight);

}  // namespace render
