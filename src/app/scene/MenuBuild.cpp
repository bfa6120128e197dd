#include "app/scene/MenuBuild.h"

#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "game/scene/ButtonLook.h"
#include "themes/Constants.h"

#include <algorithm>
#include <cmath>

using namespace uibuild;

namespace menubuild {

engine::Button& captionButton(engine::Scene& s, GameControllerScript& c, engine::GameObject& parent, const std::string& name,
                              engine::Vec2 at, engine::Vec2 size, const std::string& key, std::function<void()> onClick,
                              const std::string& sprite) {
    engine::Button& b = button(s, name, parent, at, size, sprite);
    // Clear of the rounded ends, which grow with the height.
    const float sides = std::max(10.0f, size.y * 0.3f);
    label(s, c, b.gameObject(), "Text", {0, 0}, static_cast<int>(std::min(size.y * 0.45f, 40.0f)), key, {size.x - sides, size.y - 6}).bold =
        true;
    if (onClick) b.addListener(std::move(onClick));
    return b;
}

engine::Button& primary(engine::Button& b) {
    auto* background = b.gameObject().getComponent<engine::Image>();
    if (!background) return b;
    buttonlook::show(*background, nullptr, true);
    for (engine::Transform* child : b.transform().children())
        if (auto* caption = child->gameObject().getComponent<engine::Text>()) caption->color = Constants::colorForLightBG;
    return b;
}

engine::Button& iconButton(engine::Scene& s, GameControllerScript& c, engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                           float size, const std::string& sprite, const std::string& key, std::function<void()> onClick, float labelWidth,
                           int labelSize) {
    engine::Button& b = button(s, name, parent, at, {size, size}, sprite);
    // Room for two lines under the icon: a long word shrinks, a long caption wraps.
    const float LABEL_HEIGHT = std::round(static_cast<float>(labelSize) * 2.55f);
    label(s, c, b.gameObject(), "Text", {0, -size * 0.5f - 4 - LABEL_HEIGHT * 0.5f}, labelSize, key,
          {labelWidth > 0 ? labelWidth : size + 40, LABEL_HEIGHT});
    if (onClick) b.addListener(std::move(onClick));
    return b;
}

void checkBox(engine::Scene& s, engine::Toggle& toggle, engine::Vec2 at, float size) {
    engine::Image& box = image(s, "CheckBox", toggle.gameObject(), at, {size, size}, "Sprites/toggle_box");
    box.raycastTarget = false;  // the press belongs to the toggle
    engine::Image& mark = image(s, "Checkmark", box.gameObject(), {0, 0}, {size, size}, "Sprites/toggle_check");
    mark.raycastTarget = false;
    toggle.setGraphic(&mark.gameObject());
}

engine::GameObject& screenPanel(engine::Scene& s, engine::GameObject& parent, const std::string& name, engine::Color backdrop,
                                engine::Vec2 restAt) {
    // As tall as its parent, however tall the window makes it, and taller by what it rests
    // off centre, so no strip of the game shows at either edge.
    engine::Image& panel = image(s, name, parent, restAt, {engine::Canvas::REFERENCE_WIDTH, 2 * std::fabs(restAt.y)});
    auto& r = *panel.rect();
    r.anchorMin = {0.5f, 0};
    r.anchorMax = {0.5f, 1};
    r.setAnchoredPosition(restAt);
    panel.color = backdrop;
    return panel.gameObject();
}

}  // namespace menubuild
