// The tween manager: makes, advances and finds tweens by id or by target. Tweens advance
// after the routines each frame; their callbacks run on the main thread.
#pragma once
#include "engine/Tween.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {

class Transform;

class Tweens {
public:
    /// A tween from the target's value (read when the delay ends) to `end` over `duration`.
    TweenPtr to(TweenTarget target, const TweenValue& end, float duration);
    /// Oscillates around the start by `punch`, ending exactly at the start.
    TweenPtr punch(TweenTarget target, Vec3 punch, float duration, float vibrato = 10, float elasticity = 1);
    /// Random offsets of up to `strength`, ending exactly at the start.
    TweenPtr shake(TweenTarget target, Vec3 strength, float duration, float vibrato = 10, float randomness = 90, bool fadeOut = true);
    /// Moves through `points` on a Catmull-Rom curve from the current position.
    TweenPtr path(TweenTarget target, std::vector<Vec3> points, float duration, bool closed = true);

    // Shortcuts on transforms.
    TweenPtr move(Transform& t, Vec3 end, float duration);
    TweenPtr moveX(Transform& t, float end, float duration);
    TweenPtr moveY(Transform& t, float end, float duration);
    TweenPtr localMove(Transform& t, Vec3 end, float duration);
    TweenPtr localMoveX(Transform& t, float end, float duration);
    TweenPtr localMoveY(Transform& t, float end, float duration);
    TweenPtr scale(Transform& t, Vec3 end, float duration);
    TweenPtr scale(Transform& t, float end, float duration) { return scale(t, Vec3{end, end, end}, duration); }
    TweenPtr rotate(Transform& t, Vec3 endEuler, float duration);
    TweenPtr localRotate(Transform& t, Vec3 endEuler, float duration);
    TweenPtr punchScale(Transform& t, Vec3 punch, float duration, float vibrato = 10, float elasticity = 1);
    TweenPtr punchPosition(Transform& t, Vec3 punch, float duration, float vibrato = 10, float elasticity = 1);
    TweenPtr punchRotation(Transform& t, Vec3 punch, float duration, float vibrato = 10, float elasticity = 1);
    TweenPtr shakePosition(Transform& t, Vec3 strength, float duration, float vibrato = 10, float randomness = 90, bool fadeOut = true);
    TweenPtr shakeScale(Transform& t, Vec3 strength, float duration, float vibrato = 10, float randomness = 90, bool fadeOut = true);
    TweenPtr shakeRotation(Transform& t, Vec3 strength, float duration, float vibrato = 10, float randomness = 90, bool fadeOut = true);
    TweenPtr movePath(Transform& t, std::vector<Vec3> points, float duration, bool closed = true);
    TweenPtr localMovePath(Transform& t, std::vector<Vec3> points, float duration, bool closed = true);

    /// Advances every tween by `dt` seconds of game time and drops finished and orphaned ones.
    void advance(float dt);

    // By id. Every operation touches all tweens with that id.
    bool exists(const std::string& id) const;
    bool isTweening(const std::string& id) const;
    int kill(const std::string& id, bool complete = false);
    int rewind(const std::string& id, bool includeDelay = true);
    int restart(const std::string& id, bool includeDelay = true);
    int pause(const std::string& id);
    int play(const std::string& id);
    int complete(const std::string& id);

    // By target key (a Transform*, SpriteRenderer*, ... as given to the target). Named apart
    // from the id operations so a string literal never picks the pointer overload.
    bool isTweeningTarget(const void* target) const;
    int killTarget(const void* target, bool complete = false);
    int rewindTarget(const void* target, bool includeDelay = true);
    int restartTarget(const void* target, bool includeDelay = true);
    int pauseTarget(const void* target);
    int completeTarget(const void* target);

    void kill(const TweenPtr& tween, bool complete = false);
    void rewind(const TweenPtr& tween, bool includeDelay = true);
    void restart(const TweenPtr& tween, bool includeDelay = true);

    void killAll(bool complete = false);
    size_t count() const;
    const std::vector<TweenPtr>& all() const { return tweens_; }

    /// Shake offsets come from here so runs with the same seed repeat.
    void seed(std::uint32_t s) { rng_.seed(s); }

    static TweenTarget positionTarget(Transform& t, bool local);
    static TweenTarget scaleTarget(Transform& t);
    static TweenTarget rotationTarget(Transform& t, bool local);

private:
    TweenPtr add(Tween::Kind kind, TweenTarget target, float duration);
    template <class Match, class Op>
    int each(Match match, Op op);

    std::vector<TweenPtr> tweens_;
    std::mt19937 rng_{12345};
};

}  // namespace engine
