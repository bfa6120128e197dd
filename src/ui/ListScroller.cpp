/*
 * Turns drags and page input into shifts of the list, then shows or hides its rows to match.
 * update drives it each frame: it converts pointer movement and calls scrollBy, which clamps the
 * position, and showRowsInside comes last so that the rows follow the final place. Hit tests and
 * row visibility work in world units, scrolling in reference pixels.
 */
#include "ui/ListScroller.h"

#include "engine/Engine.h"
#include "engine/UI.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float EDGE_TOLERANCE = 1.0f;  // reference pixels
// A page keeps a row of the last one in sight.
constexpr float PAGE_SHARE = 0.8f;

bool worldRectOf(engine::GameObject& o, engine::Vec2& centre, engine::Vec2& size) {
    auto* r = o.getComponent<engine::RectTransform>();
    if (!r) return false;
    r->worldRect(centre, size);
    return true;
}
}  // namespace

void ListScroller::update() {
    if (!content) return;
    auto& e = engine();
    const engine::Input& in = e.input();
    const engine::Vec2 world = e.events().screenToWorld(in.pointerPosition());
    if (in.pointerDown()) {
        engine::Vec2 c, s;
        // Only a press inside the viewport starts a drag; after that the pointer may leave it and
        // the drag lasts until release.
        dragging_ = worldRectOf(gameObject(), c, s) && std::fabs(world.x - c.x) <= s.x / 2 && std::fabs(world.y - c.y) <= s.y / 2;
        lastWorld_ = world;
    }
    if (dragging_ && in.pointerHeld()) {
        const float scale = transform().lossyScale().y;
        // Dividing by the scale turns world units into reference pixels: a move of 0.5 at a scale
        // of 0.01 scrolls by 50.
        if (scale != 0) scrollBy((world.y - lastWorld_.y) / scale);
        lastWorld_ = world;
    }
    if (!in.pointerHeld()) dragging_ = false;
    // Keys, the wheel and a pad's stick scroll the list by most of its viewport.
    if (in.scrollPages() != 0)
        if (auto* view = gameObject().getComponent<engine::RectTransform>()) scrollBy(in.scrollPages() * view->size().y * PAGE_SHARE);
    showRowsInside();
}

void ListScroller::scrollBy(float referencePixels) {
    auto* list = content ? content->getComponent<engine::RectTransform>() : nullptr;
    auto* view = gameObject().getComponent<engine::RectTransform>();
    if (!list || !view) return;
    const float height = list->size().y, viewHeight = view->size().y;
    // A list 1000 high in a viewport of 400 may move between -1000 and -400. One only 300 high
    // gets -300 for both ends and stays put.
    const float rest = -height, last = std::max(rest, -viewHeight);
    engine::Vec2 p = list->anchoredPosition();
    p.y = std::clamp(p.y + referencePixels, rest, last);
    list->setAnchoredPosition(p);
}

void ListScroller::showRowsInside() {
    engine::Vec2 vc, vs;
    if (!content || !worldRectOf(gameObject(), vc, vs)) return;
    const float tolerance = EDGE_TOLERANCE * std::fabs(transform().lossyScale().y);
    // Hidden rows are measured as well, which is how they come back when scrolled into view.
    for (engine::Transform* t : content->transform().children()) {
        engine::Vec2 c, s;
        if (!worldRectOf(t->gameObject(), c, s)) continue;
        const bool inside = c.y + s.y / 2 <= vc.y + vs.y / 2 + tolerance && c.y - s.y / 2 >= vc.y - vs.y / 2 - tolerance;
        if (t->gameObject().activeSelf() != inside) t->gameObject().setActive(inside);
    }
}
