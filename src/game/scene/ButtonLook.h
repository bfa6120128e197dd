// The one look of what is chosen or asked for first (the open tab, a dialog's main answer,
// the language in use): the bright button tinted gold under dark text. Everything else keeps
// the plain dark button under light text. Built on the bright picture, a tab only changes
// tint as it is chosen, so both looks read at better than 4.5:1.
#pragma once
#include "engine/Math.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace buttonlook {

inline constexpr const char* BRIGHT_SPRITE = "Sprites/button_bright";
inline constexpr const char* PLAIN_SPRITE = "Sprites/menu_button";

/// Gives `background` and `caption` (may be null) the chosen look or the plain one; a plain
/// button keeps `plainTint` over its dark picture.
void show(engine::Image& background, engine::Text* caption, bool chosen, engine::Color plainTint = engine::Color::white());

}  // namespace buttonlook
