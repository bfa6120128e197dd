/*
 * Checks tweens on a transform or sprite colour by running the engine for a stretch of game time
 * and comparing the value with one worked out by hand. The tests cover when the start value is
 * read, delays, loops, callbacks, and control by id or target. Half-way checks either set linear
 * easing or allow a tolerance, since run() moves in whole frames of 1/60 s.
 */
#include "engine/Engine.h"
#include "engine/TweenShortcuts.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
constexpr double FRAME = 1.0 / 60.0;

struct TweenFixture : ::testing::Test {
    Engine eng{"/nonexistent"};
    GameObject& obj = eng.scene().create("thing");
    Transform& t = obj.transform();
    Tweens& tw = eng.tweens();

    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that lands just below a whole
        // number does not lose one.
        int n = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < n; ++i) eng.frame(FRAME);
    }
};
}  // namespace

TEST_F(TweenFixture, StartValueIsReadWhenTheDelayEnds) {
    tw.moveX(t, 10, 1)->setDelay(0.5f).setEase(Ease::Linear);
    run(0.25);
    t.setPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    run(0.25 + 0.5);
    // Half of the 1 s has run since the delay ended: from 4, half of the 6 units to 10 gives 7. A
    // start read at creation would give 5.
    EXPECT_NEAR(t.position().x, 7, 0.05);
    run(0.6);
    EXPECT_FLOAT_EQ(t.position().x, 10);
}

TEST_F(TweenFixture, FromTweenJumpsAtOnceAndReturnsToTheOriginalValue) {
    auto& r = obj.addComponent<SpriteRenderer>();
    r.color.a = 0.8f;
    // The 0.8 given to fade stays the end value, and from() supplies the start and applies it at
    // once.
    fade(tw, r, 0.8f, 0.5f)->from(0.0f);
    EXPECT_FLOAT_EQ(r.color.a, 0.0f);  // before any frame
    run(0.6);
    EXPECT_FLOAT_EQ(r.color.a, 0.8f);
}

TEST_F(TweenFixture, RewindPutsBackTheStartValueAndPauses) {
    tw.localMoveY(t, 1.0f, 0.35f)->setLoops(-1, LoopType::Yoyo).setId("bounce");
    // Set after the tween is made but before its first frame, so 0.2 is the start value that
    // rewind must restore, not 0.
    t.setLocalPosition({0, 0.2f, 0});
    run(0.2);
    ASSERT_GT(t.localPosition().y, 0.2f);
    EXPECT_EQ(tw.rewind("bounce"), 1);
    EXPECT_FLOAT_EQ(t.localPosition().y, 0.2f);
    run(0.2);
    EXPECT_FLOAT_EQ(t.localPosition().y, 0.2f);  // paused at the beginning
    // A rewound tween is paused: it no longer counts as tweening, yet it still exists and keeps
    // its id.
    EXPECT_FALSE(tw.isTweening("bounce"));
    EXPECT_TRUE(tw.exists("bounce"));
}

TEST_F(TweenFixture, KillWithCompletionJumpsToTheEndAndRunsOnComplete) {
    int completed = 0;
    tw.scale(t, 2.0f, 1.0f)->setId("grow").onComplete([&] { ++completed; });
    run(0.1);
    tw.kill("grow", true);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(t.localScale().x, 2.0f);
    EXPECT_FALSE(tw.exists("grow"));

    tw.scale(t, 3.0f, 1.0f)->setId("grow").onComplete([&] { ++completed; });
    run(0.1);
    float mid = t.localScale().x;
    tw.kill("grow", false);
    // Still 1 from the first tween: a kill without completion runs no callback and leaves the
    // value where it was.
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(t.localScale().x, mid);
}

TEST_F(TweenFixture, YoyoLoopGoesThereAndBack) {
    t.setLocalScale({1, 1, 1});
    tw.scale(t, 1.5f, 0.5f)->setLoops(2, LoopType::Yoyo).setEase(Ease::Linear);
    run(0.5);
    EXPECT_NEAR(t.localScale().x, 1.5f, 1e-3);
    run(0.25);
    // A quarter second into the second loop is half of the way back, so 1.5 has come down to 1.25.
    EXPECT_NEAR(t.localScale().x, 1.25f, 0.02);
    run(0.3);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    EXPECT_EQ(tw.count(), 0u);
}

TEST_F(TweenFixture, RestartLoopRepeatsFromTheStart) {
    tw.moveX(t, 1.0f, 0.5f)->setLoops(3, LoopType::Restart).setEase(Ease::Linear);
    run(0.75);
    // The first loop takes 0.5 s, and the other 0.25 s is half of the second, counted from 0
    // again. Without the restart x would stand at 1.
    EXPECT_NEAR(t.position().x, 0.5f, 0.02);
}

TEST_F(TweenFixture, PunchAndShakeEndExactlyAtTheStart) {
    t.setLocalScale({1.2f, 1.2f, 1});
    t.setLocalPosition({0.3f, -0.7f, 0});
    bool punched = false;
    tw.punchScale(t, {0.3f, 0.3f, 0}, 1.0f, 4, 0.7f)->onComplete([&] { punched = true; });
    tw.shakePosition(t, {0.5f, 0.5f, 0}, 0.7f, 12, 90, true);
    run(0.5);
    EXPECT_NE(t.localScale().x, 1.2f);
    // 1.1 s in all, past both the shake's 0.7 s and the punch's 1 s.
    run(0.6);
    EXPECT_TRUE(punched);
    EXPECT_EQ(t.localScale(), (Vec3{1.2f, 1.2f, 1}));
    EXPECT_EQ(t.localPosition(), (Vec3{0.3f, -0.7f, 0}));
}

TEST_F(TweenFixture, KillByIdLeavesOtherTweensAlone) {
    auto& other = eng.scene().create("other");
    tw.moveX(t, 5, 1)->setId("a");
    tw.moveX(other.transform(), 5, 1)->setId("b");
    tw.scale(t, 2.0f, 1)->setId("c");
    run(0.1);
    EXPECT_EQ(tw.kill("a"), 1);
    EXPECT_FALSE(tw.exists("a"));
    EXPECT_TRUE(tw.isTweening("b"));
    EXPECT_TRUE(tw.isTweening("c"));
    // By target: every tween on that transform, nothing else.
    EXPECT_EQ(tw.killTarget(&t), 1);
    // Only "c" was left on t, as "a" had been killed by id, so the count above is 1 and "b", on
    // another transform, goes on.
    EXPECT_TRUE(tw.isTweening("b"));
}

TEST_F(TweenFixture, AutoKillOffKeepsTheFinishedTweenForRewind) {
    // With auto kill off the finished tween stays under its id, so rewind can take x back to 0 and
    // restart can play it again.
    tw.moveX(t, 6.8f, 0.3f)->setAutoKill(false).setId("open");
    run(0.5);
    EXPECT_FLOAT_EQ(t.position().x, 6.8f);
    EXPECT_TRUE(tw.exists("open"));
    tw.rewind("open");
    EXPECT_FLOAT_EQ(t.position().x, 0.0f);
    tw.restart("open");
    run(0.5);
    EXPECT_FLOAT_EQ(t.position().x, 6.8f);
}

TEST_F(TweenFixture, OnStartRunsWhenTheDelayEndsAndDestroyedTargetsAreDropped) {
    // A negative value means that onStart has not run yet; game time is not negative here.
    float startedAt = -1;
    tw.moveY(t, 1, 1)->setDelay(0.5f).onStart([&] { startedAt = eng.time().time(); });
    run(0.4);
    EXPECT_LT(startedAt, 0);
    run(0.2);
    // The delay can only be seen to end on a frame, so the start may be off by one frame's length,
    // plus rounding.
    EXPECT_NEAR(startedAt, 0.5f, 1.0f / 60.0f + 1e-4f);
    eng.scene().destroy(obj);
    run(0.1);
    EXPECT_EQ(tw.count(), 0u);
}

TEST_F(TweenFixture, ClosedPathComesBackToWhereItBegan) {
    t.setPosition({1, 1, 0});
    // The starting point and the three waypoints form a square of side 1, and closing adds the
    // fourth side. Half the time covers two sides, which is the corner (2, 2).
    tw.movePath(t, {{2, 1, 0}, {2, 2, 0}, {1, 2, 0}}, 2.0f, true);
    run(1.0);
    EXPECT_NEAR(t.position().x, 2.0f, 0.05);
    EXPECT_NEAR(t.position().y, 2.0f, 0.05);
    run(1.1);
    EXPECT_NEAR(t.position().x, 1.0f, 1e-4);
    EXPECT_NEAR(t.position().y, 1.0f, 1e-4);
}

TEST_F(TweenFixture, TweensFollowScaledTime) {
    eng.time().setTimeScale(0);
    tw.moveX(t, 1, 0.5f);
    run(1.0);
    EXPECT_FLOAT_EQ(t.position().x, 0);
    eng.time().setTimeScale(1);
    run(0.6);
    EXPECT_FLOAT_EQ(t.position().x, 1);
}
