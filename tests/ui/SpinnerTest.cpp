/*
 * Checks the loading spinner over simulated time: showing it can pause the game, and after twenty
 * seconds an abort button appears that closes it. Each showing starts its own wait, and closing or
 * showing again drops the earlier one.
 */
#include "harness/SceneHarness.h"

#include "ui/SpinnerController.h"

#include <gtest/gtest.h>

namespace {
struct Spinner : ::testing::Test {
    SceneHarness h;
    GameControllerScript& g = h.game();
    SpinnerController& s = *g.mySpinner->getComponent<SpinnerController>();
    bool abortShown() const { return s.AbortBTN->activeSelf(); }
};
}  // namespace

TEST_F(Spinner, TheAbortButtonComesAfterTwentySecondsOfOneShowing) {
    g.ShowLoadingSpinner(true);
    EXPECT_TRUE(g.mySpinner->activeSelf());
    EXPECT_TRUE(g.isGamePaused);
    EXPECT_TRUE(g.isGamePausedTester());
    // 19.9 s and then 20.1 s in total put the limit between the two checks.
    h.run(19.9);
    EXPECT_FALSE(abortShown());
    h.run(0.2);
    EXPECT_TRUE(abortShown());

    s.AbortBTN->getComponent<engine::Button>()->click();
    // Closing takes time, so the spinner is checked after 0.6 s.
    h.run(0.6);
    EXPECT_FALSE(g.mySpinner->activeSelf());
    EXPECT_FALSE(abortShown());
    EXPECT_FALSE(g.isGamePaused);
}

TEST_F(Spinner, ClosedAfterNineteenSecondsTheWaitStartsAnewNextTime) {
    g.ShowLoadingSpinner(true);
    h.run(19);
    g.CloseLoadingSpinner();
    h.run(0.6);
    EXPECT_FALSE(g.mySpinner->activeSelf());
    h.run(5);
    EXPECT_FALSE(abortShown()) << "the pending wait went with the spinner";

    g.ShowLoadingSpinner(true);
    h.run(19.5);
    EXPECT_FALSE(abortShown());
    h.run(0.6);
    EXPECT_TRUE(abortShown());
}

TEST_F(Spinner, ShownTwiceTheTwentySecondsCountFromTheSecondShowing) {
    g.ShowLoadingSpinner(true);
    h.run(10);
    g.ShowLoadingSpinner(true);
    // By now 25 s have passed since the first showing, so a surviving first wait would have
    // revealed the button.
    h.run(15);
    EXPECT_FALSE(abortShown());
    h.run(5.1);
    EXPECT_TRUE(abortShown());
}

TEST_F(Spinner, ClosingAnInactiveSpinnerStillClearsThePause) {
    // The flag is set without a spinner, so closing cannot rely on one being visible.
    g.isGamePaused = true;
    g.CloseLoadingSpinner();
    EXPECT_FALSE(g.isGamePaused);
    EXPECT_FALSE(s.isSpinnerVisible());
}

TEST_F(Spinner, ItFadesInToItsDimmedAlpha) {
    g.ShowLoadingSpinner(false);
    auto* dimmer = g.mySpinner->getComponent<engine::Image>();
    h.step();
    EXPECT_LT(dimmer->color.a, SpinnerController::DIMMER_ALPHA);
    h.run(0.4);
    EXPECT_NEAR(dimmer->color.a, SpinnerController::DIMMER_ALPHA, 1e-4);
}
