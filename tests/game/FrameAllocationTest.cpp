// A running game frame allocates nothing: not while the ball waits, not while it falls
// through the wheel's segments, not while the wheel scales (its segment shapes are remade).
// Heap allocations are counted for the whole program, so this suite has a binary of its own.
#include "common/AllocationCounter.h"

#include "harness/SceneHarness.h"

#include "engine/Physics2D.h"
#include "progress/Settings.h"
#include "themes/WheelCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
struct RunningGame : ::testing::Test {
    SceneHarness h;
    GameControllerScript& g = h.game();
    RunningGame() {
        Settings::freePlayWheelName = "Gear";
        Settings::freePlayWheelColors = 4;
        Settings::gamesPlayedValue = 10;  // past the tutorial, whose messages start tweens
        g.restartInFreeplayMode();
        h.run(4);  // slide-ins done, the first ball waiting
    }
    // A fresh throw that falls through the wheel without ending the game.
    void dropBall() {
        g.isGameOver = false;
        g.ball->setActive(true);
        g.ball->setTag("DoNotTriggerAgain");
        g.ball->transform().setPosition({0, 7, -0.4f});
        g.ball->getComponent<engine::Rigidbody2D>()->setGravityScale(2);
    }
    long long allocationsOver(int frames) {
        const long long before = g_allocations.load();
        h.step(frames);
        return g_allocations.load() - before;
    }
    // The frames of one fall, until the centre takes the ball: the frame that ends it may
    // bring the next ball, a spawn rather than a fall, and is not counted.
    long long allocationsWhileFalling() {
        long long allocations = 0;
        falls = 0;
        lowest = g.ball->transform().position().y;
        for (int i = 0; i < 120; ++i) {
            const float y = g.ball->transform().position().y;
            const long long during = allocationsOver(1);
            if (!g.ball->activeSelf() || g.ball->transform().position().y > y) break;
            allocations += during;
            ++falls;
            lowest = std::min(lowest, g.ball->transform().position().y);
        }
        return allocations;
    }
    // The inner edge of the band's top: a ball below it has fallen through the segments.
    float belowTheBand() const {
        const WheelDescription* d = WheelCatalog::find("Gear", 4);
        return g.myCircle->position().y + d->innerRadius * std::fabs(g.myCircle->lossyScale().y);
    }
    int falls = 0;     // frames counted in the last fall
    float lowest = 0;  // the lowest the ball came in them, world y
};
}  // namespace

TEST_F(RunningGame, NoFrameAllocatesWhileTheBallWaits) {
    ASSERT_TRUE(h.ballWaiting());
    h.step(60);  // anything made once on first use is made
    EXPECT_EQ(allocationsOver(120), 0);
    EXPECT_TRUE(h.ballWaiting());
}

TEST_F(RunningGame, NoFrameAllocatesWhileTheBallFallsThroughTheSegments) {
    dropBall();
    allocationsWhileFalling();  // the first fall may size what it keeps
    long long allocations = 0;
    for (int throwNo = 0; throwNo < 4; ++throwNo) {
        dropBall();
        allocations += allocationsWhileFalling();
        EXPECT_GT(falls, 20);
        EXPECT_LT(lowest, belowTheBand()) << "the ball fell through a segment into the wheel's centre";
        h.step(2);  // the next ball
    }
    EXPECT_EQ(allocations, 0);
}

TEST_F(RunningGame, NoFrameAllocatesWhileTheWheelScales) {
    g.startWheelScaling();
    dropBall();
    allocationsWhileFalling();
    h.step(90);
    EXPECT_EQ(allocationsOver(120), 0) << "scaling with the ball waiting";
    dropBall();
    EXPECT_EQ(allocationsWhileFalling(), 0) << "scaling with the ball falling";
    EXPECT_GT(falls, 20);
    EXPECT_LT(lowest, belowTheBand());
    EXPECT_GT(g.myCircle->localScale().x, 1.01f) << "the wheel is scaling";
}
