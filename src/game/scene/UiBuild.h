// Small builders for UI objects on the canvas (reference pixels, centred anchors).
#pragma once
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/Widgets.h"

#include <string>

namespace uibuild {

engine::GameObject& rect(engine::Scene& s, const std::string& name, engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size);
/// An empty object stretched over the whole of `parent`: what holds a screen of its own.
engine::GameObject& stretched(engine::Scene& s, const std::string& name, engine::GameObject& parent);
/// An object stretched over the whole of `parent` and filled with `color`: a screen's own
/// background, or the dimmed backdrop of what opens over the rest.
engine::GameObject& backdrop(engine::Scene& s, const std::string& name, engine::GameObject& parent, engine::Color color);
engine::Text& text(engine::Scene& s, const std::string& name, engine::GameObject& parent, engine::Vec2 at, int fontSize,
                   const std::string& value = "", engine::Vec2 size = {300, 80});
engine::Image& image(engine::Scene& s, const std::string& name, engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size,
                     const std::string& sprite = "");
engine::Button& button(engine::Scene& s, const std::string& name, engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size,
                       const std::string& sprite = "");

/// Gives every text at or below `root` an outline sized to its font, for texts laid straight
/// on the game's pictures (the HUD, the home row).
void outlineTexts(engine::GameObject& root);
/// The same for the icons there: an edge round each picture's shape.
void outlineIcons(engine::GameObject& root);

}  // namespace uibuild
