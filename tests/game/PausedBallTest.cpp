// A ball dropped just before a screen pauses the game: contacts are ignored while paused, so
// it waits in the air and falls on when the screen closes, whichever screen it was; one that
// slipped through uncounted anyway is replaced.
#include "harness/DialogAnswers.h"
#include "harness/PausingScreens.h"
#include "harness/SceneHarness.h"

#include "progress/Settings.h"
#include "ui/ModalController.h"
#include "ui/ScreensOfGame.h"
#include "ui/StoreController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using PauseCase = PausingScreen;

void answerNo(GameControllerScript& g) { answerDialog(*gameDialog(&g), "NO"); }

// The abandon question, then every pausing screen.
const std::vector<PauseCase> CASES = [] {
    std::vector<PauseCase> cases = {{"AbandonQuestion", [](GameControllerScript&, SceneHarness& h) { h.back(); },
                                     [](GameControllerScript& g, SceneHarness&) {
                                         ASSERT_EQ(gameDialog(&g)->messageID, "GOTO_LEVELSELECTOR");
                                         answerNo(g);
                                     }}};
    cases.insert(cases.end(), pausingScreens().begin(), pausingScreens().end());
    return cases;
}();

struct BallFallsWhilePaused : ::testing::TestWithParam<PauseCase> {
    SceneHarness h;
    GameControllerScript& g = h.game();
};
}  // namespace

TEST_P(BallFallsWhilePaused, WaitsInTheAirAndTheGameGoesOnWhenTheScreenCloses) {
    const PauseCase& c = GetParam();
    Settings::freePlayWheelName = "Circle";
    Settings::freePlayWheelColors = 3;
    g.restartInFreeplayMode();
    ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting(); }, 2));
    h.aim(true);
    h.tap();
    c.open(g, h);
    ASSERT_TRUE(g.isGamePaused);
    h.step();  // held from the first frame of the pause on
    const float heldAt = g.ball->transform().position().y;
    h.run(2.0);
    EXPECT_EQ(g.scoreValue, 0);
    EXPECT_NEAR(g.ball->transform().position().y, heldAt, 1e-3) << "the ball waits in the air";
    c.close(g, h);
    ASSERT_TRUE(h.runUntil([&] { return !g.isGamePaused; }, 2));
    ASSERT_TRUE(h.runUntil([&] { return g.scoreValue == 1; }, 2)) << "the ball fell on and landed where it was aimed";
    ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting(); }, 1)) << "no ball after " << c.name;
    EXPECT_FALSE(g.isGameOver);
    h.throwBall(true);
    EXPECT_EQ(g.scoreValue, 2);
    h.throwBall(false);
    EXPECT_TRUE(g.isGameOver);
}

TEST(BallLostWhilePaused, IsReplacedWhenTheGameGoesOn) {
    SceneHarness h;
    GameControllerScript& g = h.game();
    g.restartInFreeplayMode();
    ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting(); }, 2));
    h.tap();
    h.back();
    ASSERT_EQ(gameDialog(&g)->messageID, "GOTO_LEVELSELECTOR");
    g.ball->setActive(false);  // as the wheel's centre does with a ball whose contact was missed
    answerNo(g);
    ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting(); }, 2)) << "a new ball, not a game without one";
    EXPECT_EQ(g.scoreValue, 0);
    EXPECT_FALSE(g.isGameOver);
}

INSTANTIATE_TEST_SUITE_P(Screens, BallFallsWhilePaused, ::testing::ValuesIn(CASES), [](const auto& info) { return info.param.name; });
