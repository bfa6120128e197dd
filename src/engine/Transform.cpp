/*
 * Converts between an object's local placement and the world by walking the chain of parents. Only
 * local values are stored, so moving a parent moves everything below it without any update, and
 * world values are worked out on request. transformPoint() and inverseTransformPoint() carry the
 * position maths, in which z is the only rotation that takes part.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;

Vec3 rotateZ(Vec3 v, float degrees) {
    float c = std::cos(degrees * DEG), s = std::sin(degrees * DEG);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Transform* Transform::find(const std::string& name) const {
    for (Transform* c : children_)
        if (c->owner_.name() == name) return c;
    return nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // World values must be read before the links change, since they are computed through the old
    // parent. Afterwards the local values are solved for the new one: a world scale of 2 under a
    // parent scale of 4 becomes a local 0.5.
    Vec3 worldPos = position();
    Vec3 worldEuler = eulerAngles();
    Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    owner_.refreshActiveInHierarchy();
    if (worldPositionStays) {
        setPosition(worldPos);
        setEulerAngles(worldEuler);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
}

Vec3 Transform::transformPoint(Vec3 p) const {
    const Transform* t = this;
    while (t) {
        // Scale, then turn, then shift, at each level from the inside out; inverseTransformPoint()
        // undoes this in reverse, outermost parent first.
        p = {p.x * t->localScale_.x, p.y * t->localScale_.y, p.z * t->localScale_.z};
        p = rotateZ(p, t->localEuler_.z) + t->localPosition_;
        t = t->parent_;
    }
    return p;
}

Vec3 Transform::inverseTransformPoint(Vec3 p) const {
    if (parent_) p = parent_->inverseTransformPoint(p);
    p = rotateZ(p - localPosition_, -localEuler_.z);
    // A zero scale has no inverse, so that axis becomes 0 instead of infinite.
    auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
    return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(Vec3 world) { localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world; }

Vec3 Transform::eulerAngles() const {
    Vec3 e = localEuler_;
    for (const Transform* t = parent_; t; t = t->parent_) e.z += t->localEuler_.z;
    // Wraps the sum into one turn: 350 + 20 gives 10, and -30 gives 330.
    e.z = std::fmod(e.z, 360.0f);
    if (e.z < 0) e.z += 360.0f;
    return e;
}

void Transform::setEulerAngles(Vec3 world) {
    float parentZ = parent_ ? parent_->eulerAngles().z : 0;
    localEuler_ = {world.x, world.y, world.z - parentZ};
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    // Self and World agree for turns about z, which is all the game does.
    (void)space;
    float sign = axis.z >= 0 ? 1.0f : -1.0f;
    localEuler_.z += sign * degrees;
    if (localEuler_.z >= 360.0f || localEuler_.z <= -360.0f) localEuler_.z = std::fmod(localEuler_.z, 360.0f);
}

}  // namespace engine
