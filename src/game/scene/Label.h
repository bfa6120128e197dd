// A text that shows a translation key in the current language and follows language switches:
// the captions of the game's own screens and of the menus.
#pragma once
#include "game/scene/UiBuild.h"

#include <string>

class GameControllerScript;

namespace uibuild {

/// A text below `parent` (a button's caption, a screen's line) showing `key`; without a
/// translator (the server's replay check) it stays empty.
engine::Text& label(engine::Scene& s, GameControllerScript& c, engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                    int fontSize, const std::string& key, engine::Vec2 box = {540, 60});

}  // namespace uibuild
