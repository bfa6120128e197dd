/*
 * Moves one value of a target over time. advance() uses up the delay, captures the start value,
 * fires onStart, then adds the time played and either finishes through complete() or hands the
 * total to apply(), which reduces it to the progress within one loop for valueAt(). The start is
 * captured once and kept, so a rewind returns to the same place. advance(), complete() and
 * rewind() check that the target still exists before touching it.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {
constexpr float PI = std::numbers::pi_v<float>;

Vec3 toVec3(const TweenValue& v) { return {v[0], v[1], v[2]}; }
TweenValue add(const TweenValue& a, Vec3 b) { return {a[0] + b.x, a[1] + b.y, a[2] + b.z, a[3]}; }

Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    auto f = [&](float a, float b, float c, float d) {
        return 0.5f * ((2 * b) + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
    };
    return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y), f(p0.z, p1.z, p2.z, p3.z)};
}
}  // namespace

// At a current value of 5, from(2) plays 2 to 5, or 7 to 5 if relative was set before this call.
// Marking the tween started keeps captureStart() from overwriting both ends when the delay is
// over.
Tween& Tween::from(const TweenValue& value) {
    isFrom_ = true;
    end_ = target_.get();
    start_ = end_;
    for (int i = 0; i < target_.count; ++i) start_[i] = relative_ ? end_[i] + value[i] : value[i];
    started_ = true;
    target_.set(start_);
    return *this;
}

void Tween::captureStart() {
    if (started_) return;
    start_ = target_.get();
    started_ = true;
    // by_ is the end itself or, when relative, an offset: starting at 3 with by_ at 2, the tween
    // ends at 2 or at 5.
    if (kind_ == Kind::Value) {
        end_ = start_;
        for (int i = 0; i < target_.count; ++i) end_[i] = relative_ ? start_[i] + by_[i] : by_[i];
    }
}

void Tween::advance(float dt) {
    if (dead_ || paused_ || complete_) return;
    if (targetGone()) {
        dead_ = true;
        return;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 1e-7f) return;
        // Time beyond the delay counts as play: 0.1 s left and a frame of 0.25 s leave 0.15 s to
        // play.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    captureStart();
    if (!startFired_) {
        startFired_ = true;
        if (onStart_) onStart_();
        if (dead_ || paused_ || complete_ || targetGone()) return;
    }
    elapsed_ += dt;
    // A negative loop count never finishes here and plays on. The small margin keeps rounding from
    // costing an extra frame.
    if (loops_ > 0 && elapsed_ >= duration_ * static_cast<float>(loops_) - 1e-6f) {
        elapsed_ = duration_ * static_cast<float>(loops_);
        complete(true);
        return;
    }
    apply(elapsed_);
}

void Tween::apply(float played) {
    if (duration_ <= 0) {
        target_.set(finalValue());
        return;
    }
    float loop = std::floor(played / duration_);
    float p = (played - loop * duration_) / duration_;
    // With a duration of 1, 1.25 played is 0.25 into loop 1; yoyo runs odd loops backwards, giving
    // 0.75.
    if (loopType_ == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1) p = 1 - p;
    target_.set(valueAt(p));
}

TweenValue Tween::valueAt(float p) const {
    switch (kind_) {
        case Kind::Value: {
            float e = evaluateEase(ease_, p);
            TweenValue v = start_;
            for (int i = 0; i < target_.count; ++i) v[i] = start_[i] + (end_[i] - start_[i]) * e;
            return v;
        }
        case Kind::Punch: {
            if (p >= 1) return start_;
            // A decaying sine that starts towards the punch; swings back past the start are
            // scaled by the elasticity.
            float cycles = std::max(1.0f, vibrato_ * duration_);
            // With 5 cycles, p = 0.05 gives a wave of 1 and an amplitude of 0.95, so the offset is
            // 0.95 of the punch.
            float wave = std::sin(p * cycles * 2 * PI);
            float amp = 1 - p;
            if (wave < 0) wave *= elasticity_;
            Vec3 punch = toVec3(by_);
            return add(start_, punch * (wave * amp));
        }
        case Kind::Shake: {
            if (p >= 1 || shakeOffsets_.size() < 2) return start_;
            float s = p * static_cast<float>(shakeOffsets_.size() - 1);
            size_t i = static_cast<size_t>(s);
            float f = s - static_cast<float>(i);
            return add(start_, lerp(shakeOffsets_[i], shakeOffsets_[std::min(i + 1, shakeOffsets_.size() - 1)], f));
        }
        case Kind::Path: {
            std::vector<Vec3> const& pts = pathPoints_;
            size_t n = pts.size();
            if (n == 0) return start_;
            // pts[0] is where the tween began.
            size_t segments = pathClosed_ ? n : n - 1;
            if (segments == 0) return start_;
            float s = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(segments);
            // At p = 1 the index would run one past the last segment; the cap selects the last one
            // with t = 1, which is its end point.
            size_t i = std::min(static_cast<size_t>(s), segments - 1);
            float t = s - static_cast<float>(i);
            // Neighbours wrap around on a closed path and repeat the end point on an open one.
            auto at = [&](long long k) -> Vec3 {
                if (pathClosed_)
                    return pts[static_cast<size_t>(((k % static_cast<long long>(n)) + static_cast<long long>(n)) %
                                                   static_cast<long long>(n))];
                return pts[static_cast<size_t>(std::clamp<long long>(k, 0, static_cast<long long>(n) - 1))];
            };
            long long k = static_cast<long long>(i);
            Vec3 v = catmullRom(at(k - 1), at(k), at(k + 1), at(k + 2), t);
            TweenValue out = start_;
            out[0] = v.x;
            out[1] = v.y;
            out[2] = v.z;
            return out;
        }
    }
    return start_;
}

TweenValue Tween::finalValue() const {
    switch (kind_) {
        case Kind::Value:
            if (loops_ > 0 && loopType_ == LoopType::Yoyo && loops_ % 2 == 0) return start_;
            return end_;
        case Kind::Punch:
        case Kind::Shake: return start_;
        case Kind::Path: return valueAt(1.0f);
    }
    return end_;
}

void Tween::complete(bool runCallback) {
    if (dead_) return;
    // Finishing during the delay still needs the start value, from which the final one is derived.
    if (!started_ && !targetGone()) captureStart();
    if (!targetGone()) target_.set(finalValue());
    complete_ = true;
    if (autoKill_) dead_ = true;
    if (runCallback && onComplete_) {
        auto cb = onComplete_;  // the callback may replace or kill this tween
        cb();
    }
}

void Tween::rewind(bool includeDelay) {
    if (dead_) return;
    if (started_ && !targetGone()) target_.set(start_);
    // started_ stays set, so the captured start is reused, while onStart fires again on the next
    // play.
    elapsed_ = 0;
    delayLeft_ = includeDelay ? delay_ : 0;
    complete_ = false;
    startFired_ = false;
    paused_ = true;
}

void Tween::restart(bool includeDelay) {
    if (dead_) return;
    rewind(includeDelay);
    paused_ = false;
}

}  // namespace engine
