/*
 * Builds tweens for colour, alpha, volume and anchored-position changes. Each function wraps one
 * property as a TweenTarget, with a getter and setter over a raw pointer to the component, and
 * hands it to Tweens::to() with the end value and duration. The target also carries the object's
 * alive token, which lets an advancing tween stop before it uses the pointer of a destroyed
 * object.
 */
#include "engine/TweenShortcuts.h"

#include "engine/GameObject.h"

namespace engine {

namespace {
// Writes only the alpha, so red, green and blue can change meanwhile without being overwritten.
template <class T>
TweenTarget alphaOf(T& owner, Color T::*field) {
    TweenTarget t;
    t.key = &owner;
    t.alive = owner.gameObject().aliveToken();
    t.count = 1;
    T* p = &owner;
    t.get = [p, field] { return TweenValue{(p->*field).a, 0, 0, 0}; };
    t.set = [p, field](const TweenValue& v) { (p->*field).a = v[0]; };
    return t;
}
// All four channels are written each time, so this and an alphaOf() tween on the same field
// overwrite each other's alpha.
template <class T>
TweenTarget colourOf(T& owner, Color T::*field) {
    TweenTarget t;
    t.key = &owner;
    t.alive = owner.gameObject().aliveToken();
    t.count = 4;
    T* p = &owner;
    t.get = [p, field] {
        Color c = p->*field;
        return TweenValue{c.r, c.g, c.b, c.a};
    };
    t.set = [p, field](const TweenValue& v) { p->*field = {v[0], v[1], v[2], v[3]}; };
    return t;
}
// axis is -1 for both coordinates, 0 for x and 1 for y; count tells the tween to use two floats or
// one.
TweenTarget anchored(RectTransform& r, int axis) {
    TweenTarget t;
    t.key = &r.transform();  // the same object as its transform's tweens
    t.alive = r.gameObject().aliveToken();
    t.count = axis < 0 ? 2 : 1;
    RectTransform* p = &r;
    t.get = [p, axis] {
        Vec2 a = p->anchoredPosition();
        if (axis == 1) return TweenValue{a.y, 0, 0, 0};
        return TweenValue{a.x, a.y, 0, 0};
    };
    t.set = [p, axis](const TweenValue& v) {
        // The position is read afresh on each write, so that an x tween and a y tween can run
        // together without undoing each other.
        Vec2 a = p->anchoredPosition();
        if (axis < 0)
            a = {v[0], v[1]};
        else if (axis == 0)
            a.x = v[0];
        else
            a.y = v[0];
        p->setAnchoredPosition(a);
    };
    return t;
}
}  // namespace

TweenPtr fade(Tweens& tw, SpriteRenderer& r, float a, float d) { return tw.to(alphaOf(r, &SpriteRenderer::color), {a}, d); }
TweenPtr fade(Tweens& tw, Graphic& g, float a, float d) { return tw.to(alphaOf(g, &Graphic::color), {a}, d); }
TweenPtr colorTo(Tweens& tw, SpriteRenderer& r, Color c, float d) {
    return tw.to(colourOf(r, &SpriteRenderer::color), {c.r, c.g, c.b, c.a}, d);
}
TweenPtr colorTo(Tweens& tw, Graphic& g, Color c, float d) { return tw.to(colourOf(g, &Graphic::color), {c.r, c.g, c.b, c.a}, d); }
TweenPtr colorTo(Tweens& tw, Camera& cam, Color c, float d) {
    return tw.to(colourOf(cam, &Camera::backgroundColor), {c.r, c.g, c.b, c.a}, d);
}

// count keeps its default of 1, as the alpha is a single float.
TweenPtr fade(Tweens& tw, CanvasGroup& g, float a, float d) {
    TweenTarget t;
    t.key = &g;
    t.alive = g.gameObject().aliveToken();
    CanvasGroup* p = &g;
    t.get = [p] { return TweenValue{p->alpha, 0, 0, 0}; };
    t.set = [p](const TweenValue& v) { p->alpha = v[0]; };
    return tw.to(std::move(t), {a}, d);
}

TweenPtr volumeTo(Tweens& tw, AudioSource& s, float volume, float d) {
    TweenTarget t;
    t.key = &s;
    t.alive = s.gameObject().aliveToken();
    AudioSource* p = &s;
    t.get = [p] { return TweenValue{p->volume(), 0, 0, 0}; };
    t.set = [p](const TweenValue& v) { p->setVolume(v[0]); };
    return tw.to(std::move(t), {volume}, d);
}

TweenPtr anchorPos(Tweens& tw, RectTransform& r, Vec2 e, float d) { return tw.to(anchored(r, -1), {e.x, e.y}, d); }
TweenPtr anchorPosX(Tweens& tw, RectTransform& r, float e, float d) { return tw.to(anchored(r, 0), {e}, d); }
TweenPtr anchorPosY(Tweens& tw, RectTransform& r, float e, float d) { return tw.to(anchored(r, 1), {e}, d); }

}  // namespace engine
