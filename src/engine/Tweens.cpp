/*
 * Builds tweens, keeps them in one list, moves them forward each frame and finds them again by id
 * or target key. A TweenTarget wraps a property as a getter, a setter, a key and an alive token;
 * the factories hand one to add(), which registers the tween, and then fill in the fields of its
 * kind. The operations by id or key go through each(), which only marks tweens dead. Removal from
 * the list is left to advance(), so a callback may kill or create tweens while the list is being
 * walked.
 */
#include "engine/Tweens.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// A transform's three-component property as a tween target (the accessors are template
// arguments so the lambdas hold one pointer and need no allocation of their own).
template <Vec3 (Transform::*Get)() const, void (Transform::*Set)(Vec3)>
TweenTarget vec3Target(Transform& t) {
    TweenTarget target;
    target.key = &t;
    // The lambdas below hold a bare Transform pointer, so the token of the owning object is what
    // tells that the pointer may still be used; advance() drops the tween when targetGone()
    // reports true.
    target.alive = t.gameObject().aliveToken();
    target.count = 3;
    Transform* tp = &t;
    target.get = [tp] {
        Vec3 v = (tp->*Get)();
        return TweenValue{v.x, v.y, v.z, 0};
    };
    target.set = [tp](const TweenValue& v) { (tp->*Set)({v[0], v[1], v[2]}); };
    return target;
}
}  // namespace

TweenTarget Tweens::positionTarget(Transform& t, bool local) {
    return local ? vec3Target<&Transform::localPosition, &Transform::setLocalPosition>(t)
                 : vec3Target<&Transform::position, &Transform::setPosition>(t);
}

TweenTarget Tweens::scaleTarget(Transform& t) { return vec3Target<&Transform::localScale, &Transform::setLocalScale>(t); }

TweenTarget Tweens::rotationTarget(Transform& t, bool local) {
    return local ? vec3Target<&Transform::localEulerAngles, &Transform::setLocalEulerAngles>(t)
                 : vec3Target<&Transform::eulerAngles, &Transform::setEulerAngles>(t);
}

namespace {
// Narrows a whole-vector target to one component. The key stays that of the whole, so killTarget()
// on a transform also finds its moveX and moveY tweens.
TweenTarget axisOf(TweenTarget whole, int axis) {
    TweenTarget t;
    t.key = whole.key;
    t.alive = whole.alive;
    t.count = 1;
    auto get = whole.get;
    auto set = whole.set;
    t.get = [get, axis] { return TweenValue{get()[static_cast<size_t>(axis)], 0, 0, 0}; };
    t.set = [get, set, axis](const TweenValue& v) {
        // The other axes are read afresh on every write rather than remembered from the start.
        // That lets a moveX and a moveY run on one transform together: each writes back what the
        // other has just set.
        TweenValue all = get();
        all[static_cast<size_t>(axis)] = v[0];
        set(all);
    };
    return t;
}
}  // namespace

// The tween is listed before the caller sets its remaining fields. That works because nothing
// advances in between, and because the returned pointer shares the listed object, so later
// settings reach it. A negative duration becomes 0.
TweenPtr Tweens::add(Tween::Kind kind, TweenTarget target, float duration) {
    auto t = std::make_shared<Tween>();
    t->kind_ = kind;
    t->target_ = std::move(target);
    t->duration_ = duration < 0 ? 0 : duration;
    tweens_.push_back(t);
    return t;
}

TweenPtr Tweens::to(TweenTarget target, const TweenValue& end, float duration) {
    auto t = add(Tween::Kind::Value, std::move(target), duration);
    // For a Value tween by_ holds the end value, for a punch it holds the swing; the start is not
    // read here.
    t->by_ = end;
    return t;
}

TweenPtr Tweens::punch(TweenTarget target, Vec3 p, float duration, float vibrato, float elasticity) {
    auto t = add(Tween::Kind::Punch, std::move(target), duration);
    t->by_ = {p.x, p.y, p.z, 0};
    t->vibrato_ = vibrato;
    t->elasticity_ = std::clamp(elasticity, 0.0f, 1.0f);
    t->ease_ = Ease::Linear;
    return t;
}

TweenPtr Tweens::shake(TweenTarget target, Vec3 strength, float duration, float vibrato, float randomness, bool fadeOut) {
    auto t = add(Tween::Kind::Shake, std::move(target), duration);
    t->vibrato_ = vibrato;
    t->randomness_ = randomness;
    t->fadeOut_ = fadeOut;
    t->ease_ = Ease::Linear;
    // Offsets are decided now: a direction that turns by up to `randomness` degrees per knot.
    int knots = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
    // randomness must not be negative, since the distribution needs its lower bound at or below
    // the upper one.
    std::uniform_real_distribution<float> turn(-randomness, randomness);
    std::uniform_real_distribution<float> first(0, 360);
    // The draws happen in a fixed order, one start angle and then one turn per knot, so the same
    // seed and the same sequence of shake calls give the same offsets.
    float angle = first(rng_);
    constexpr float DEG = std::numbers::pi_v<float> / 180.0f;
    t->shakeOffsets_.reserve(static_cast<size_t>(knots) + 1);
    for (int k = 0; k < knots; ++k) {
        float fade = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(knots) : 1.0f;
        float c = std::cos(angle * DEG), s = std::sin(angle * DEG);
        t->shakeOffsets_.push_back({strength.x * c * fade, strength.y * s * fade, strength.z * (c + s) * 0.5f * fade});
        // Half a turn plus a random deviation throws each knot roughly to the opposite side of the
        // last; with randomness 0 the shake runs back and forth along one line.
        angle += 180.0f + turn(rng_);
    }
    t->shakeOffsets_.push_back({0, 0, 0});
    return t;
}

TweenPtr Tweens::path(TweenTarget target, std::vector<Vec3> points, float duration, bool closed) {
    auto t = add(Tween::Kind::Path, std::move(target), duration);
    t->pathPoints_ = std::move(points);
    t->pathClosed_ = closed;
    t->ease_ = Ease::Linear;
    // The path starts where the object is when the tween begins.
    auto* raw = t.get();
    // Copied before target_.get is replaced, so that the wrapper calls the original getter and not
    // itself.
    auto get = raw->target_.get;
    raw->onStart_ = nullptr;
    // Makes room for the start point: points {A, B} become {start, A, B}. The zero vector is a
    // placeholder that the getter below overwrites.
    raw->pathPoints_.insert(raw->pathPoints_.begin(), Vec3{});
    // While started_ is false each read stores the current position as the first point; later
    // reads leave it alone, so the curve does not shift as the object moves along it. The capture
    // is a raw pointer because the tween owns this lambda: a TweenPtr here would be a cycle that
    // keeps the tween alive forever.
    raw->target_.get = [get, raw] {
        TweenValue v = get();
        if (!raw->started_) raw->pathPoints_[0] = {v[0], v[1], v[2]};
        return v;
    };
    return t;
}

TweenPtr Tweens::move(Transform& t, Vec3 e, float d) { return to(positionTarget(t, false), {e.x, e.y, e.z, 0}, d); }
TweenPtr Tweens::moveX(Transform& t, float e, float d) { return to(axisOf(positionTarget(t, false), 0), {e}, d); }
TweenPtr Tweens::moveY(Transform& t, float e, float d) { return to(axisOf(positionTarget(t, false), 1), {e}, d); }
TweenPtr Tweens::localMove(Transform& t, Vec3 e, float d) { return to(positionTarget(t, true), {e.x, e.y, e.z, 0}, d); }
TweenPtr Tweens::localMoveX(Transform& t, float e, float d) { return to(axisOf(positionTarget(t, true), 0), {e}, d); }
TweenPtr Tweens::localMoveY(Transform& t, float e, float d) { return to(axisOf(positionTarget(t, true), 1), {e}, d); }
TweenPtr Tweens::scale(Transform& t, Vec3 e, float d) { return to(scaleTarget(t), {e.x, e.y, e.z, 0}, d); }
TweenPtr Tweens::rotate(Transform& t, Vec3 e, float d) { return to(rotationTarget(t, false), {e.x, e.y, e.z, 0}, d); }
TweenPtr Tweens::localRotate(Transform& t, Vec3 e, float d) { return to(rotationTarget(t, true), {e.x, e.y, e.z, 0}, d); }
TweenPtr Tweens::punchScale(Transform& t, Vec3 p, float d, float v, float e) { return punch(scaleTarget(t), p, d, v, e); }
// Punches and shakes work in local space, so they stay relative to a parent that moves meanwhile.
TweenPtr Tweens::punchPosition(Transform& t, Vec3 p, float d, float v, float e) { return punch(positionTarget(t, true), p, d, v, e); }
TweenPtr Tweens::punchRotation(Transform& t, Vec3 p, float d, float v, float e) { return punch(rotationTarget(t, true), p, d, v, e); }
TweenPtr Tweens::shakePosition(Transform& t, Vec3 s, float d, float v, float r, bool f) {
    return shake(positionTarget(t, true), s, d, v, r, f);
}
TweenPtr Tweens::shakeScale(Transform& t, Vec3 s, float d, float v, float r, bool f) { return shake(scaleTarget(t), s, d, v, r, f); }
TweenPtr Tweens::shakeRotation(Transform& t, Vec3 s, float d, float v, float r, bool f) {
    return shake(rotationTarget(t, true), s, d, v, r, f);
}
TweenPtr Tweens::movePath(Transform& t, std::vector<Vec3> p, float d, bool c) { return path(positionTarget(t, false), std::move(p), d, c); }
TweenPtr Tweens::localMovePath(Transform& t, std::vector<Vec3> p, float d, bool c) {
    return path(positionTarget(t, true), std::move(p), d, c);
}

void Tweens::advance(float dt) {
    // Tweens made by callbacks during this pass start moving next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // A callback may add a tween and make the vector reallocate. The Tween itself lives on the
        // heap and erasing waits until after the loop, so this pointer stays valid.
        Tween* t = tweens_[i].get();
        t->advance(dt);
    }
    std::erase_if(tweens_, [](const TweenPtr& t) { return t->dead_ || t->targetGone(); });
}

template <class Match, class Op>
int Tweens::each(Match match, Op op) {
    // The match is tested when a tween is reached, not up front. If completing the first tween
    // kills the second in a callback, the second is skipped and not counted. Tweens added by
    // callbacks lie beyond n and are not visited.
    int hits = 0;
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
        TweenPtr t = tweens_[i];  // keeps it alive through callbacks
        if (t->dead_ || !match(*t)) continue;
        op(*t);
        ++hits;
    }
    // Dead tweens are dropped by advance(), never here: this may run inside a tween callback.
    return hits;
}

// True for paused tweens too, whereas isTweening() also asks isPlaying().
bool Tweens::exists(const std::string& id) const {
    for (auto& t : tweens_)
        if (!t->dead_ && t->id_ == id) return true;
    return false;
}
bool Tweens::isTweening(const std::string& id) const {
    for (auto& t : tweens_)
        if (t->isPlaying() && t->id_ == id) return true;
    return false;
}
bool Tweens::isTweeningTarget(const void* target) const {
    for (auto& t : tweens_)
        if (t->isPlaying() && t->target_.key == target) return true;
    return false;
}

int Tweens::kill(const std::string& id, bool complete) {
    return each([&](Tween& t) { return t.id_ == id; },
                [&](Tween& t) {
                    // Completion runs before the dead mark, and a tween that has already completed
                    // is not completed a second time.
                    if (complete && !t.complete_) t.complete(true);
                    t.dead_ = true;
                });
}
int Tweens::killTarget(const void* target, bool complete) {
    return each([&](Tween& t) { return t.target_.key == target; },
                [&](Tween& t) {
                    if (complete && !t.complete_) t.complete(true);
                    t.dead_ = true;
                });
}
void Tweens::kill(const TweenPtr& tween, bool complete) {
    if (!tween || tween->dead_) return;
    if (complete && !tween->complete_) tween->complete(true);
    // The tween stays in all() until the next advance(); count() and exists() leave it out at
    // once.
    tween->dead_ = true;
}
int Tweens::rewind(const std::string& id, bool d) {
    return each([&](Tween& t) { return t.id_ == id; }, [&](Tween& t) { t.rewind(d); });
}
int Tweens::rewindTarget(const void* k, bool d) {
    return each([&](Tween& t) { return t.target_.key == k; }, [&](Tween& t) { t.rewind(d); });
}
void Tweens::rewind(const TweenPtr& t, bool d) {
    if (t) t->rewind(d);
}
int Tweens::restart(const std::string& id, bool d) {
    return each([&](Tween& t) { return t.id_ == id; }, [&](Tween& t) { t.restart(d); });
}
int Tweens::restartTarget(const void* k, bool d) {
    return each([&](Tween& t) { return t.target_.key == k; }, [&](Tween& t) { t.restart(d); });
}
void Tweens::restart(const TweenPtr& t, bool d) {
    if (t) t->restart(d);
}
int Tweens::pause(const std::string& id) {
    return each([&](Tween& t) { return t.id_ == id; }, [](Tween& t) { t.pause(); });
}
int Tweens::pauseTarget(const void* k) {
    return each([&](Tween& t) { return t.target_.key == k; }, [](Tween& t) { t.pause(); });
}
int Tweens::play(const std::string& id) {
    return each([&](Tween& t) { return t.id_ == id; }, [](Tween& t) { t.play(); });
}
int Tweens::complete(const std::string& id) {
    // The completed check sits in the match, so finished tweens are not part of the returned
    // count.
    return each([&](Tween& t) { return t.id_ == id && !t.complete_; }, [](Tween& t) { t.complete(true); });
}
int Tweens::completeTarget(const void* k) {
    return each([&](Tween& t) { return t.target_.key == k && !t.complete_; }, [](Tween& t) { t.complete(true); });
}

void Tweens::killAll(bool complete) {
    each([](Tween&) { return true; },
         [&](Tween& t) {
             if (complete && !t.complete_) t.complete(true);
             t.dead_ = true;
         });
}

size_t Tweens::count() const {
    size_t n = 0;
    for (auto& t : tweens_)
        if (!t->dead_) ++n;
    return n;
}

}  // namespace engine
