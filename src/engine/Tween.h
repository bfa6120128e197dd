// One animation of one value (up to four floats) of a target. Made by the Tweens manager,
// configured with the chained setters, advanced with scaled game time.
#pragma once
#include "engine/Ease.h"
#include "engine/Math.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LoopType { Restart, Yoyo };

using TweenValue = std::array<float, 4>;

/// What a tween changes. `key` identifies the target for by-target operations ("all tweens
/// on this transform"); `alive` expires when the target's object is destroyed.
struct TweenTarget {
    const void* key = nullptr;
    std::weak_ptr<void> alive;
    int count = 1;  // how many of the four floats are used
    std::function<TweenValue()> get;
    std::function<void(const TweenValue&)> set;
};

class Tween {
public:
    enum class Kind { Value, Punch, Shake, Path };
    Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& setId(std::string id) {
        id_ = std::move(id);
        return *this;
    }
    Tween& setDelay(float seconds) {
        delay_ = delayLeft_ = seconds < 0 ? 0 : seconds;
        return *this;
    }
    Tween& setEase(Ease e) {
        ease_ = e;
        return *this;
    }
    /// count: number of plays (-1 forever); 1 plays once.
    Tween& setLoops(int count, LoopType type = LoopType::Restart) {
        loops_ = count == 0 ? 1 : count;
        loopType_ = type;
        return *this;
    }
    /// The end value is added to the start value.
    Tween& setRelative(bool on = true) {
        relative_ = on;
        return *this;
    }
    /// Off: the finished tween stays alive (and can be rewound or restarted) until killed.
    Tween& setAutoKill(bool on) {
        autoKill_ = on;
        return *this;
    }
    Tween& onStart(std::function<void()> f) {
        onStart_ = std::move(f);
        return *this;
    }
    Tween& onComplete(std::function<void()> f) {
        onComplete_ = std::move(f);
        return *this;
    }
    /// Sets the target to `value` now and animates back to the value it had before.
    Tween& from(const TweenValue& value);
    Tween& from(float v) { return from(TweenValue{v, v, v, v}); }

    const std::string& id() const { return id_; }
    const void* targetKey() const { return target_.key; }
    float duration() const { return duration_; }
    bool isPlaying() const { return !dead_ && !paused_ && !complete_; }
    bool isComplete() const { return complete_; }
    bool isAlive() const { return !dead_; }
    bool isPaused() const { return paused_; }
    /// Seconds played since the delay ended (all loops).
    float elapsed() const { return elapsed_; }

    void pause() { paused_ = true; }
    void play() { paused_ = false; }

private:
    friend class Tweens;
    void advance(float dt);
    void captureStart();
    void apply(float played);
    TweenValue valueAt(float loopProgress) const;
    TweenValue finalValue() const;
    void complete(bool runCallback);
    void rewind(bool includeDelay);
    void restart(bool includeDelay);
    bool targetGone() const { return target_.alive.expired(); }

    Kind kind_ = Kind::Value;
    TweenTarget target_;
    std::string id_;
    TweenValue start_{}, end_{}, by_{};
    float duration_ = 0;
    float delay_ = 0, delayLeft_ = 0;
    float elapsed_ = 0;
    Ease ease_ = DEFAULT_EASE;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool relative_ = false;
    bool autoKill_ = true;
    bool isFrom_ = false;
    bool started_ = false;  // the delay has ended and the start value is known
    bool startFired_ = false;
    bool paused_ = false;
    bool complete_ = false;
    bool dead_ = false;
    std::function<void()> onStart_, onComplete_;

    // Punch and shake
    float vibrato_ = 10;
    float elasticity_ = 1;
    float randomness_ = 90;
    bool fadeOut_ = true;
    std::vector<Vec3> shakeOffsets_;
    // Path (positions only)
    std::vector<Vec3> pathPoints_;
    bool pathClosed_ = true;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine
