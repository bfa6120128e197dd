/*
 * Lays out rects against their parents, fits the canvas to the camera and screen, and works out
 * the final alpha of graphics. A rect's position is stored only as the transform's local position;
 * the anchored position is that minus an anchor offset, which depends on the parent's size. When
 * Canvas::update() finds a new canvas size, fit() walks the tree and relayout() swaps the old
 * offset for the new one.
 */
#include "engine/UI.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"

#include <vector>

namespace engine {

Vec2 RectTransform::parentSize() const {
    Transform* p = transform().parent();
    if (!p) return {Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT};
    // The canvas is asked first, as its size follows the screen. A parent with neither component
    // counts as a zero-size point.
    if (auto* c = p->gameObject().getComponent<Canvas>()) return c->size();
    if (auto* r = p->gameObject().getComponent<RectTransform>()) return r->size();
    return {0, 0};
}

Vec2 RectTransform::anchorOffset() const {
    Vec2 ps = parentSize();
    // Relative to the parent's centre (every rect is centred on its transform).
    Vec2 mid{(anchorMin.x + anchorMax.x) * 0.5f, (anchorMin.y + anchorMax.y) * 0.5f};
    Vec2 s = size();
    return {(mid.x - 0.5f) * ps.x + (0.5f - pivot.x) * s.x, (mid.y - 0.5f) * ps.y + (0.5f - pivot.y) * s.y};
}

Vec2 RectTransform::size() const {
    // A point anchor spans nothing, so the walk up the parents can be skipped. Stretched from 0 to
    // 1 in a 720 wide parent with a sizeDelta of -40, the width is 680.
    Vec2 ps = (anchorMin == anchorMax) ? Vec2{0, 0} : parentSize();
    return {(anchorMax.x - anchorMin.x) * ps.x + sizeDelta_.x, (anchorMax.y - anchorMin.y) * ps.y + sizeDelta_.y};
}

Vec2 RectTransform::anchoredPosition() const {
    Vec3 lp = transform().localPosition();
    // The offset last applied must be used here, since anchorOffset() may already reflect a
    // resized parent. Say the anchor is at x 1 and the parent grows from 720 to 800: local x 350
    // minus the old 360 gives -10, and relayout() then sets 400 - 10 = 390.
    Vec2 off = offsetKnown_ ? appliedOffset_ : anchorOffset();
    return {lp.x - off.x, lp.y - off.y};
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    Vec2 off = anchorOffset();
    appliedOffset_ = off;
    offsetKnown_ = true;
    Vec3 lp = transform().localPosition();
    transform().setLocalPosition({p.x + off.x, p.y + off.y, lp.z});
}

void RectTransform::relayout() {
    Vec2 ap = anchoredPosition();
    setAnchoredPosition(ap);
}

void RectTransform::worldRect(Vec2& centre, Vec2& worldSize) const {
    Vec3 s = transform().lossyScale();
    Vec2 sz = size();
    Vec3 c = transform().position();
    // The transform sits at the pivot; move to the rect's centre.
    c.x += (0.5f - pivot.x) * sz.x * s.x;
    c.y += (0.5f - pivot.y) * sz.y * s.y;
    centre = {c.x, c.y};
    worldSize = {sz.x * std::abs(s.x), sz.y * std::abs(s.y)};
}

RectTransform* Graphic::rect() const { return gameObject().getComponent<RectTransform>(); }

float Graphic::effectiveAlpha() const {
    float a = color.a;
    // Starts at the graphic's own object, so a group beside it counts as well.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->gameObject().getComponent<CanvasGroup>()) a *= g->alpha;
    return a;
}

void Canvas::fit(Vec3 cameraPosition, float orthographicSize, int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0 || orthographicSize <= 0) return;
    const float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // The reference rectangle always shows whole: a screen narrower than it keeps the width
    // and grows taller, any other keeps the height.
    const Vec2 next = aspect < REFERENCE_WIDTH / REFERENCE_HEIGHT ? Vec2{REFERENCE_WIDTH, REFERENCE_WIDTH / aspect}
                                                                  : Vec2{REFERENCE_HEIGHT * aspect, REFERENCE_HEIGHT};
    // A 1080x2400 screen has aspect 0.45, so the canvas becomes 720x1600; at orthographic size 5
    // one pixel is 10 / 1600 = 0.00625 units.
    const float unitsPerPixel = 2 * orthographicSize / next.y;
    // Done before the early return, because the camera can move or zoom while the canvas size
    // stays the same.
    transform().setPosition({cameraPosition.x, cameraPosition.y, 0});
    transform().setLocalScale({unitsPerPixel, unitsPerPixel, 1});
    if (next == size_) return;
    size_ = next;
    // Top-down, so every child sees its parent's new size.
    std::vector<Transform*> order{&transform()};
    // Indexed because the vector grows inside the loop, which would invalidate iterators.
    for (size_t i = 0; i < order.size(); ++i) {
        if (auto* r = order[i]->gameObject().getComponent<RectTransform>()) r->relayout();
        for (Transform* ch : order[i]->children()) order.push_back(ch);
    }
}

void Canvas::update() {
    auto& e = engine();
    if (Camera* cam = e.mainCamera()) fit(cam->transform().position(), cam->orthographicSize, e.screen().width, e.screen().height);
}

}  // namespace engine
