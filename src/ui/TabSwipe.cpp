/*
 * Ends the tween that holds the id before starting the next under the same id, so a quick second
 * tab change does not leave two slides competing.
 */
#include "ui/TabSwipe.h"

#include "engine/TweenShortcuts.h"
#include "engine/Tweens.h"

void swipeTabIn(engine::Tweens& tw, engine::RectTransform* content, const char* id, int direction, std::optional<engine::Vec2> rest,
                PreviousSwipe previous) {
    const bool finish = previous == PreviousSwipe::Finish;
    if (finish ? tw.exists(id) : tw.isTweening(id)) {
        tw.rewind(id);
        tw.kill(id, finish);
    }
    if (!content) return;
    const engine::Vec2 to = rest.value_or(content->anchoredPosition());
    content->setAnchoredPosition(to);
    // With a rest x of 0 and direction 1 the content starts at 800 and runs to 0.
    engine::anchorPos(tw, *content, to, TAB_SWIPE_SECONDS)
        ->from({static_cast<float>(direction) * TAB_SWIPE_DISTANCE + to.x, to.y, 0, 0})
        .setEase(engine::Ease::OutBack)
        .setId(id);
}
