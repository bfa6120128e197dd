// The slide of a tab's contents into place when the player changes tab, shared by every
// screen with tabs: in from the side the new tab comes from.
#pragma once
#include "engine/Math.h"
#include "engine/UI.h"

#include <optional>

namespace engine {
class Tweens;
}

constexpr float TAB_SWIPE_SECONDS = 0.3f;
constexpr float TAB_SWIPE_DISTANCE = 800;  // reference pixels to the side

/// What becomes of a screen's previous swipe when the next one starts.
enum class PreviousSwipe {
    Finish,            // rewound and finished with its callbacks, if it still exists
    DropWhileRunning,  // rewound and dropped without them, only while it still runs
};

/// Ends the screen's last swipe (tween id `id`), then slides `content` (if any) to `rest`
/// from TAB_SWIPE_DISTANCE to the right (`direction` 1) or the left (-1). Without a `rest`
/// the content rests where the ended swipe left it.
void swipeTabIn(engine::Tweens& tw, engine::RectTransform* content, const char* id, int direction,
                std::optional<engine::Vec2> rest = std::nullopt, PreviousSwipe previous = PreviousSwipe::Finish);
