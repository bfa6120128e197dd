#include "harness/SceneHarness.h"

#include "engine/Physics2D.h"
#include "progress/Settings.h"
#include "ui/ModalController.h"
#include "ui/ScreensOfGame.h"

#include <gtest/gtest.h>
#include <set>

namespace {
float gravityOfBall(GameControllerScript& g) { return g.ball->getComponent<engine::Rigidbody2D>()->gravityScale(); }

struct FreePlayGame : ::testing::Test {
    SceneHarness h;
    GameControllerScript& g = h.game();
    FreePlayGame() {
        Settings::freePlayWheelName = "Circle";
        Settings::freePlayWheelColors = 3;
        g.restartInFreeplayMode();
        h.runUntil([&] { return h.ballWaiting(); }, 2);
    }
};
}  // namespace

TEST_F(FreePlayGame, ATapReleasesTheWaitingBallAndLocksTapsForHalfASecond) {
    ASSERT_TRUE(h.ballWaiting());
    h.tap();
    EXPECT_EQ(gravityOfBall(g), 2.0f);
    EXPECT_EQ(h.countSound("ball_dropped"), 1);
    EXPECT_NEAR(g.nextFire, h.engine().time().time() + 0.5f, 1e-3);
}

TEST_F(FreePlayGame, ATapThatFoundNoBallStillStartsTheLock) {
    h.aim(true);
    h.tap();
    ASSERT_TRUE(h.runUntil([&] { return g.scoreValue == 1; }, 3));
    // The next ball waits 0.3 s after the score, after the first tap's lock is over: a tap
    // in between finds no ball.
    ASSERT_TRUE(h.runUntil([&] { return h.engine().time().time() > g.nextFire; }, 1));
    ASSERT_FALSE(h.ballWaiting());
    h.tap();  // finds no ball, but is accepted
    const float emptyTapAt = h.engine().time().time();
    EXPECT_NEAR(g.nextFire, emptyTapAt + 0.5f, 1e-3);
    // The next ball waits before that lock is over: a tap then does nothing.
    ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting(); }, 1));
    ASSERT_LT(h.engine().time().time(), emptyTapAt + 0.5f);
    h.aim(true);
    h.tap();
    EXPECT_TRUE(h.ballWaiting());
    h.run(0.5);
    h.tap();
    EXPECT_FALSE(h.ballWaiting());
}

TEST_F(FreePlayGame, TheBackKeyLocksTapsForHalfASecond) {
    h.back();
    // In a running game the press asks whether to abandon it; the answer comes at once.
    ASSERT_TRUE(gameDialog(&g)->isModalVisible());
    ASSERT_EQ(gameDialog(&g)->messageID, "GOTO_LEVELSELECTOR");
    gameDialog(&g)->buttonClicked("NO");
    EXPECT_NEAR(g.nextFire, h.engine().time().time() + 0.5f, 1e-3);
    h.tap();
    EXPECT_TRUE(h.ballWaiting());
    h.run(0.5);
    h.tap();
    EXPECT_FALSE(h.ballWaiting());
}

TEST_F(FreePlayGame, AHeldPointerReleasesEachNewBallAtMostEveryHalfSecond) {
    h.aim(true);
    h.hold();
    std::vector<float> releases;
    bool wasWaiting = h.ballWaiting();
    for (int i = 0; i < 60 * 4 && !g.isGameOver; ++i) {
        if (h.ballWaiting()) h.aim(true);
        h.step();
        bool waiting = h.ballWaiting();
        if (wasWaiting && !waiting && g.ball->activeInHierarchy()) releases.push_back(h.engine().time().time());
        wasWaiting = waiting;
    }
    h.release();
    ASSERT_GE(releases.size(), 3u);
    for (size_t i = 1; i < releases.size(); ++i) EXPECT_GE(releases[i] - releases[i - 1], 0.5f - 1e-3f);
    EXPECT_FALSE(g.isGameOver);
}

TEST_F(FreePlayGame, ATapOverTheSelectedHudButtonReleasesNothing) {
    // A button under the tap point that the player has just pressed.
    auto& canvas = *h.scene().find("Canvas");
    auto& obj = h.scene().create("hudButton", &canvas);
    auto& rect = obj.addComponent<engine::RectTransform>();
    rect.setSizeDelta({300, 300});
    rect.setAnchoredPosition({0, 0});
    obj.addComponent<engine::Image>();
    obj.addComponent<engine::Button>();
    h.engine().events().setSelected(&obj);
    h.tap();
    EXPECT_TRUE(h.ballWaiting());
    // Pressing the button selects it again, so a tap on it never throws.
    h.run(0.6);
    h.tap();
    EXPECT_TRUE(h.ballWaiting());
    // With the button gone the same tap releases the ball.
    obj.setActive(false);
    h.run(0.6);
    h.tap();
    EXPECT_FALSE(h.ballWaiting());
}

TEST_F(FreePlayGame, SpaceDropsTheBallWhereverTheIdleMouseRests) {
    // The pointer rests over a selected HUD button; the key's tap is no tap at the pointer.
    auto& canvas = *h.scene().find("Canvas");
    auto& obj = h.scene().create("hudButton", &canvas);
    obj.addComponent<engine::RectTransform>().setSizeDelta({300, 300});
    obj.addComponent<engine::Image>();
    obj.addComponent<engine::Button>();
    h.engine().events().setSelected(&obj);
    const auto& screen = h.engine().screen();
    h.engine().input().movePointer({screen.width * 0.5f, screen.height * 0.5f});
    ASSERT_TRUE(h.engine().events().isPointerOverUI(h.engine().input().pointerPosition()));
    h.engine().input().pressSpace();
    h.step();
    EXPECT_FALSE(h.ballWaiting());
}

TEST(BallColours, ByColourCount) {
    struct Case {
        int colours;
        std::set<std::string> tags;
    };
    const Case cases[] = {
        {2, {"RedBall", "WhiteBall"}},
        {3, {"RedBall", "GreenBall", "YellowBall"}},
        {4, {"RedBall", "GreenBall", "YellowBall", "BlueBall"}},
        {5, {"RedBall", "GreenBall", "YellowBall", "BlueBall", "WhiteBall"}},
    };
    for (const auto& c : cases) {
        SceneHarness h;
        auto& g = h.game();
        Settings::freePlayWheelName = "Gear";
        Settings::freePlayWheelColors = c.colours;
        g.restartInFreeplayMode();
        std::set<std::string> seen;
        for (int i = 0; i < 60; ++i) {
            h.runUntil([&] { return h.ballWaiting(); }, 2);
            seen.insert(g.ball->tag());
            g.spawnBall();  // draw again without a throw
        }
        EXPECT_EQ(seen, c.tags) << c.colours << " colours";
        EXPECT_EQ(g.getCurrentWheelCollidersCount(), c.colours);
    }
}
