/*
 * Builds UI objects in layers: rect creates an object with a RectTransform under a parent, and the
 * richer builders add a Text, Image or Button to such an object and return that component. Callers
 * get back to the object through the component's gameObject(). The two outline functions work on a
 * finished subtree, because they only change components that are already there.
 */
#include "game/scene/UiBuild.h"

#include "engine/Engine.h"

#include <algorithm>

namespace uibuild {

engine::GameObject& rect(engine::Scene& s, const std::string& name, engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size) {
    auto& o = s.create(name, &parent);
    auto& r = o.addComponent<engine::RectTransform>();
    r.setSizeDelta(size);
    r.setAnchoredPosition(at);
    return o;
}

engine::GameObject& stretched(engine::Scene& s, const std::string& name, engine::GameObject& parent) {
    // With the anchors on opposite corners of the parent, a zero size delta adds nothing to the
    // parent's size, so the object covers exactly the parent.
    auto& o = rect(s, name, parent, {0, 0}, {0, 0});
    auto& r = *o.getComponent<engine::RectTransform>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.setAnchoredPosition({0, 0});
    return o;
}

engine::GameObject& backdrop(engine::Scene& s, const std::string& name, engine::GameObject& parent, engine::Color color) {
    auto& o = stretched(s, name, parent);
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
    // An empty sprite name skips the load and leaves the image a plain coloured area, which
    // outlineIcons passes over.
    if (!sprite.empty()) img.sprite = s.engine().resources().loadSprite(sprite);
    return img;
}

engine::Button& button(engine::Scene& s, const std::string& name, engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size,
                       const std::string& sprite) {
    auto& img = image(s, name, parent, at, size, sprite);
    return img.gameObject().addComponent<engine::Button>();
}

void outlineTexts(engine::GameObject& root) {
    // Thick enough to read as an edge on any picture, thin enough to keep small captions open.
    constexpr float WIDTH_PER_FONT_PIXEL = 0.08f, MIN_WIDTH = 4, MAX_WIDTH = 7;  // reference pixels
    if (auto* t = root.getComponent<engine::Text>())
        t->outlineWidth = std::clamp(static_cast<float>(t->fontSize) * WIDTH_PER_FONT_PIXEL, MIN_WIDTH, MAX_WIDTH);
    // Goes on whether or not this object has a text, so captions below plain holder objects are
    // reached too.
    for (int i = 0; i < root.transform().childCount(); ++i) outlineTexts(root.transform().child(i)->gameObject());
}

void outlineIcons(engine::GameObject& root) {
    constexpr float ICON_OUTLINE = 4;  // reference pixels
    if (auto* i = root.getComponent<engine::Image>(); i && i->sprite) i->outlineWidth = ICON_OUTLINE;
    for (int i = 0; i < root.transform().childCount(); ++i) outlineIcons(root.transform().child(i)->gameObject());
}

}  // namespace uibuild
