// Builders shared by the menu screens: localized labels, captioned buttons and full-screen
// panels (reference pixels, centred anchors).
#pragma once
#include "game/scene/Label.h"

#include <functional>
#include <string>

class GameControllerScript;

namespace menubuild {

/// A text showing `key` in the current language (and following language switches).
using uibuild::label;
/// A button with a centred caption named "Text".
engine::Button& captionButton(engine::Scene& s, GameControllerScript& c, engine::GameObject& parent, const std::string& name,
                              engine::Vec2 at, engine::Vec2 size, const std::string& key, std::function<void()> onClick,
                              const std::string& sprite = "Sprites/menu_button");
/// `b` in the look of what is asked for first: bright gold, every caption on it dark.
engine::Button& primary(engine::Button& b);
/// An icon button with a small caption under it.
engine::Button& iconButton(engine::Scene& s, GameControllerScript& c, engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                           float size, const std::string& sprite, const std::string& key, std::function<void()> onClick,
                           float labelWidth = 0, int labelSize = 18);
/// A box drawn on a toggle at `at`, with the check mark the toggle shows while it is on.
void checkBox(engine::Scene& s, engine::Toggle& toggle, engine::Vec2 at, float size);
/// A full-screen panel with a backdrop colour; `restAt` is where it rests while shown.
engine::GameObject& screenPanel(engine::Scene& s, engine::GameObject& parent, const std::string& name, engine::Color backdrop,
                                engine::Vec2 restAt = {0, 0});

}  // namespace menubuild
