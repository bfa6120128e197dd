#include "game/scene/UiBuild.h"

#include "engine/Engine.h"

namespace uibuild {

engine::GameObject& rect(engine::Scene& s, const std::string& name, engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size) {
    auto& o = s.create(name, &parent);
    auto& r = o.addComponent<engine::RectTransform>();
    r.setSizeDelta(size);
    r.setAnchoredPosition(at);
    return o;
}

engine::GameObject& backdrop(engine::Scene& s, const std::string& name, engine::GameObject& parent, engine::Color color) {
    auto& o = rect(s, name, parent, {0, 0}, {0, 0});
    auto& r = *o.getComponent<engine::RectTransform>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.setAnchoredPosition({0, 0});
    o.addComponent<engine::Image>().color = color;
    return o;
}

engine::Text& text(engine::Scene& s, const std::string& name, engine::GameObject& parent, engine::Vec2 at, int fontSize,
                   const std::string& value, engine::Vec2 size) {
    auto& t = rect(s, name, parent, at, size).addComponent<engine::Text>();
    t.fontSize = fontSize;
    t.text = value;
    return t;
}

engine::Image& image(engine::Scene& s, const std::string& name, engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size,
                     const std::string& sprite) {
    auto& img = rect(s, name, parent, at, size).addComponent<engine::Image>();
    if (!sprite.empty()) img.sprite = s.engine().resources().loadSprite(sprite);
    return img;
}

engine::Button& button(engine::Scene& s, const std::string& name, engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size,
                       const std::string& sprite) {
    auto& img = image(s, name, parent, at, size, sprite);
    return img.gameObject().addComponent<engine::Button>();
}

}  // namespace uibuild
