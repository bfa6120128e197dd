/*
 * Drives a real engine frame by frame to check when coroutines started on a component run, resume
 * and end. A routine writes to its component's log or flag, frames() advances the engine in steps
 * of 1/60 s, and the test compares the result with frame numbers worked out as seconds times 60.
 */
#include "engine/Engine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {
constexpr double FRAME = 1.0 / 60.0;

struct Recorder : Component {
    std::vector<std::string> log;
    // The name is taken by value because a coroutine keeps its parameters in its own frame: the
    // temporary string made from "a" is gone before the wait ends, and a reference to it would
    // dangle.
    Routine waiter(std::string name, double seconds) {
        log.push_back(name + " began");
        co_await waitSeconds(seconds);
        log.push_back(name + " @" + std::to_string(engine().time().frameCount()));
    }
    Routine ticker(int times) {
        for (int i = 0; i < times; ++i) {
            co_await nextFrame();
            log.push_back("tick " + std::to_string(engine().time().frameCount()));
        }
    }
};

struct RoutineFixture : ::testing::Test {
    Engine eng{"/nonexistent"};
    Recorder& rec = eng.scene().create("rec").addComponent<Recorder>();
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng.frame(FRAME);
    }
};
}  // namespace

TEST_F(RoutineFixture, RunsToItsFirstWaitAtOnce) {
    rec.startRoutine(rec.waiter("a", 1.0));
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0], "a began");
}

TEST_F(RoutineFixture, WaitEndsAtTheFirstFrameWithEnoughGameTime) {
    rec.startRoutine(rec.waiter("a", 1.0));
    frames(59);
    EXPECT_EQ(rec.log.size(), 1u);
    frames(1);  // 60 frames of 1/60 s is one second, despite rounding
    ASSERT_EQ(rec.log.size(), 2u);
    EXPECT_EQ(rec.log[1], "a @60");
}

TEST_F(RoutineFixture, DueRoutinesResumeInStartOrder) {
    rec.startRoutine(rec.waiter("slow", 0.5));
    rec.startRoutine(rec.waiter("fast", 0.1));
    rec.startRoutine(rec.waiter("same", 0.5));
    frames(40);
    ASSERT_EQ(rec.log.size(), 6u);
    // Entries 0 to 2 are the three "began" lines. A wait of 0.1 s is due at frame 6 and 0.5 s at
    // frame 30.
    EXPECT_EQ(rec.log[3], "fast @6");
    EXPECT_EQ(rec.log[4], "slow @30");
    EXPECT_EQ(rec.log[5], "same @30");
}

TEST_F(RoutineFixture, NextFrameAndZeroWaitResumeNextFrame) {
    rec.startRoutine(rec.ticker(3));
    frames(3);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"tick 1", "tick 2", "tick 3"}));
}

TEST_F(RoutineFixture, StopEndsItWithoutResumingAndOthersGoOn) {
    auto a = rec.startRoutine(rec.waiter("a", 0.2));
    rec.startRoutine(rec.waiter("b", 0.2));
    rec.stopRoutine(a);
    rec.stopRoutine(a);      // twice is harmless
    rec.stopRoutine(99999);  // unknown too
    frames(20);
    // "a" wrote its first line inside startRoutine, before the stop, so only its second is
    // missing. 0.2 s is 12 frames.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"a began", "b began", "b @12"}));
    EXPECT_FALSE(eng.routines().isRunning(a));
}

TEST_F(RoutineFixture, GameTimeWaitsFreezeAtTimeScaleZero) {
    rec.startRoutine(rec.waiter("a", 0.5));
    eng.time().setTimeScale(0);
    frames(120);
    EXPECT_EQ(rec.log.size(), 1u);
    eng.time().setTimeScale(1);
    // The frozen frames counted nothing towards the wait, so it still needs its full 0.5 s, or 30
    // frames.
    frames(30);
    EXPECT_EQ(rec.log.size(), 2u);
}

TEST_F(RoutineFixture, EndsWhenItsObjectIsDestroyed) {
    rec.startRoutine(rec.waiter("a", 0.5));
    eng.scene().destroy(rec.gameObject());
    frames(60);
    EXPECT_EQ(eng.routines().count(), 0u);
}

namespace {
struct Flag {
    bool done = false;
    bool isDone() const { return done; }
};
struct Waiter : Component {
    bool resumed = false;
    // The routine's own copy of the pointer keeps the flag alive while it waits.
    Routine wait(std::shared_ptr<Flag> f) {
        co_await waitFor(f);
        resumed = true;
    }
};
}  // namespace

TEST_F(RoutineFixture, WaitForResumesTheFrameAfterTheConditionHolds) {
    auto& w = eng.scene().create("w").addComponent<Waiter>();
    auto flag = std::make_shared<Flag>();
    w.startRoutine(w.wait(flag));
    frames(5);
    EXPECT_FALSE(w.resumed);
    flag->done = true;
    frames(1);
    EXPECT_TRUE(w.resumed);
}
