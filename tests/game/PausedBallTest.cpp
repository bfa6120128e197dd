// A ball dropped just before a screen pauses the game falls through the wheel uncounted; the
// game must go on when the screen closes, whichever screen it was.
#include "harness/SceneHarness.h"

#include "progress/Settings.h"
#include "ui/ModalController.h"
#include "ui/StoreController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
struct PauseCase {
    std::string name;
    std::function<void(GameControllerScript&, SceneHarness&)> open, close;
};

void answerNo(GameControllerScript& g) {
    engine::Transform* no = g.modalDialog->gameObject().transform().find("NoBTN");
    ASSERT_NE(no, nullptr);
    no->gameObject().getComponent<engine::Button>()->click();
}

const PauseCase CASES[] = {
    {"AbandonQuestion", [](GameControllerScript&, SceneHarness& h) { h.back(); },
     [](GameControllerScript& g, SceneHarness&) {
         ASSERT_EQ(g.modalDialog->messageID, "GOTO_LEVELSELECTOR");
         answerNo(g);
     }},
    {"Store", [](GameControllerScript& g, SceneHarness&) { g.showStore(0); },
     [](GameControllerScript& g, SceneHarness&) { g.storeController()->hideStore(true); }},
    {"FreePlayMenu", [](GameControllerScript& g, SceneHarness&) { g.showFreePlayMenu(); },
     [](GameControllerScript& g, SceneHarness&) { g.hideFreePlayMenu(); }},
    {"InfoPanel", [](GameControllerScript& g, SceneHarness&) { g.screenHooks.showInfoCreditsPanel(1); },
     [](GameControllerScript& g, SceneHarness&) { g.screenHooks.hideInfoCreditsPanel(true); }},
};

struct BallFallsWhilePaused : ::testing::TestWithParam<PauseCase> {
    SceneHarness h;
    GameControllerScript& g = h.game();
};
}  // namespace

TEST_P(BallFallsWhilePaused, AndTheGameGoesOnWithANewBallWhenTheScreenCloses) {
    const PauseCase& c = GetParam();
    Settings::freePlayWheelName = "Circle";
    Settings::freePlayWheelColors = 3;
    g.restartInFreeplayMode();
    ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting(); }, 2));
    h.aim(true);
    h.tap();
    c.open(g, h);
    ASSERT_TRUE(g.isGamePaused);
    h.run(2.0);  // the ball has fallen through the wheel meanwhile
    EXPECT_EQ(g.scoreValue, 0) << "contacts are ignored while paused";
    c.close(g, h);
    ASSERT_TRUE(h.runUntil([&] { return !g.isGamePaused; }, 2));
    ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting(); }, 1)) << "no ball after " << c.name;
    EXPECT_FALSE(g.isGameOver);
    h.throwBall(true);
    EXPECT_EQ(g.scoreValue, 1);
    h.throwBall(false);
    EXPECT_TRUE(g.isGameOver);
}

INSTANTIATE_TEST_SUITE_P(Screens, BallFallsWhilePaused, ::testing::ValuesIn(CASES), [](const auto& info) { return info.param.name; });
