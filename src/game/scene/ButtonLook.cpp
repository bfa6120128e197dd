/*
 * Switches a button between its two looks by setting picture, tint and caption colour together, so
 * nothing of the former look remains.
 */
#include "game/scene/ButtonLook.h"

#include "engine/Engine.h"
#include "engine/UI.h"
#include "themes/Constants.h"

namespace buttonlook {

// `plainTint` has no effect on a chosen button.
void show(engine::Image& background, engine::Text* caption, bool chosen, engine::Color plainTint) {
    background.sprite = background.engine().resources().loadSprite(chosen ? BRIGHT_SPRITE : PLAIN_SPRITE);
    background.color = chosen ? Constants::colorForHighlightenBTN : plainTint;
    if (caption) caption->color = chosen ? Constants::colorForLightBG : Constants::colorForDarkBG;
}

}  // namespace buttonlook
