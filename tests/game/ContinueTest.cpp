/*
 * Loses games in the scene harness and checks the continue offer that follows: a prompt counting
 * from ten to zero, a dialog that holds the count, and payment from gems or from the continue
 * stock. The fixture brings a free-play game to its loss, then reads the prompt and clicks the
 * dialog's buttons directly. Time passes only as the harness runs frames, so a test must run some
 * before it checks anything that takes time, such as the dialog closing. Gems and stock live in
 * the static Settings, which the tests set just before the step that depends on them.
 */
#include "harness/SceneHarness.h"

#include "game/ContinueController.h"
#include "progress/Settings.h"
#include "ui/ModalController.h"
#include "ui/ScreensOfGame.h"

#include <gtest/gtest.h>

namespace {
// Members initialise in declaration order: g needs h, and cc needs g, so they must stay in this
// order.
struct Continue : ::testing::Test {
    SceneHarness h;
    GameControllerScript& g = h.game();
    ContinueController& cc = *g.continueController();

    // Makes scoreFirst matching throws, then a wrong one, so the score at the loss equals
    // scoreFirst. A failed ASSERT here returns only from this helper; the calling test goes on.
    void loseAFreePlayGame(int scoreFirst = 1) {
        Settings::freePlayWheelName = "Circle";
        Settings::freePlayWheelColors = 3;
        g.restartInFreeplayMode();
        for (int i = 0; i < scoreFirst; ++i) h.throwBall(true);
        h.throwBall(false);
        ASSERT_TRUE(g.isGameOver);
        ASSERT_TRUE(g.isContinuePossible);
    }
    std::string prompt() const { return g.continueTextObject->transform().child(0)->gameObject().getComponent<engine::Text>()->text; }
    std::string promptAt(int n) const { return g.tr("CODE.CONTINUE.Q") + " " + std::to_string(n); }
    // Presses the prompt as the player does.
    void pressPrompt() { g.continueTextButton->getComponent<engine::Button>()->click(); }
    void choose(engine::GameObject* option) { option->getComponent<engine::Button>()->click(); }
    // Prompt texts with the game time each appeared, until the countdown is over.
    std::vector<std::pair<std::string, double>> watchCountdown(double maxSeconds) {
        // The first entry carries the time of this call, not the time its text appeared, so call
        // it right after the loss if the first gap is to measure a full second.
        std::vector<std::pair<std::string, double>> seen{{prompt(), h.engine().time().timePrecise()}};
        h.runUntil(
            [&] {
                if (prompt() != seen.back().first) seen.push_back({prompt(), h.engine().time().timePrecise()});
                return !g.isContinuePossible;
            },
            maxSeconds);
        // Added even when maxSeconds runs out first. A full count takes about 11 seconds, so a
        // stuck one shows up under the limit of 13 as a last gap that is too long.
        seen.push_back({"(over)", h.engine().time().timePrecise()});
        return seen;
    }
    void expectTenToZeroOneSecondApart(const std::vector<std::pair<std::string, double>>& seen) {
        // Eleven prompts, 10 down to 0, plus the "(over)" entry. This must be an ASSERT, since the
        // loop below indexes up to 10.
        ASSERT_EQ(seen.size(), 12u);
        for (int i = 0; i <= 10; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)].first, promptAt(10 - i));
        // Each gap may be off by 0.025 s, a frame and a half at 60 frames a second. The last gap
        // runs from the 0 prompt to the end of the offer.
        for (size_t i = 1; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i].second - seen[i - 1].second, 1.0, 1.5 / 60) << "after " << seen[i - 1].first;
    }
};
}  // namespace

TEST_F(Continue, AFreePlayLossCountsTenToZeroAndTheFinishedGameKeepsItsPlayButton) {
    loseAFreePlayGame();
    EXPECT_TRUE(g.continueTextObject->activeSelf());
    expectTenToZeroOneSecondApart(watchCountdown(13));
    EXPECT_FALSE(g.continueTextObject->activeSelf());
    EXPECT_TRUE(g.isGameOver);
    EXPECT_TRUE(g.playButton->activeSelf());
    EXPECT_EQ(Settings::currentGameMode, GameMode::FREEPLAY);
}

TEST_F(Continue, AStoryLossEndsInTheResultsStepOneSecondAfterZero) {
    ASSERT_TRUE(h.script("play story Hearts 3\n"));
    h.throwBall(true);
    h.throwBall(false);
    ASSERT_TRUE(g.isContinuePossible);
    const auto seen = watchCountdown(13);
    expectTenToZeroOneSecondApart(seen);
    // Read with no further frames run, so the game must have finished by the frame in which the
    // offer ended. The 1 is the single matching throw above.
    EXPECT_EQ(h.countLog("Story game finished with 1 points"), 1);
}

TEST_F(Continue, TheOpenDialogHoldsTheCountdownAndClosingResumesIt) {
    loseAFreePlayGame();
    ASSERT_TRUE(h.runUntil([&] { return prompt() == promptAt(7); }, 5));
    pressPrompt();
    EXPECT_TRUE(cc.isContinueVisible());
    EXPECT_TRUE(g.isContinuePaused);
    EXPECT_TRUE(g.isGamePaused);
    EXPECT_EQ(h.countSound("menu_open"), 1);
    // Longer than the 7 seconds left until zero, so a count that ran on behind the dialog would
    // show.
    h.run(8);
    EXPECT_EQ(prompt(), promptAt(7));
    EXPECT_TRUE(g.continueDialog->activeSelf());
    h.back();
    h.run(0.4);
    EXPECT_FALSE(cc.isContinueVisible());
    EXPECT_FALSE(g.continueDialog->activeSelf());
    EXPECT_FALSE(g.isContinuePaused);
    EXPECT_FALSE(g.isGamePaused);
    // With the 0.4 s already run, the 6 must come within 2 seconds of closing.
    ASSERT_TRUE(h.runUntil([&] { return prompt() == promptAt(6); }, 1.6));
    // Six steps from 6 to 0 and one more to the end make 7 seconds; the rest is slack.
    EXPECT_TRUE(h.runUntil([&] { return !g.isContinuePossible; }, 7.1));
}

TEST_F(Continue, ExactlyOneHundredGemsBuyAContinueThatKeepsTheGame) {
    loseAFreePlayGame(2);
    Settings::gemsValue = 100;
    const int played = Settings::gamesPlayedValue;
    pressPrompt();
    h.step();
    EXPECT_FALSE(cc.gemsContinueDisabled->activeSelf());
    EXPECT_TRUE(cc.gemsContinue->transform().find("ContinueCostInfo")->gameObject().activeSelf());
    choose(cc.gemsContinue);
    // Checked before another frame runs: the click itself takes the gems and revives the game.
    EXPECT_EQ(Settings::gemsValue, 0);
    EXPECT_EQ(g.gemsText->text, "0");
    EXPECT_FALSE(g.isGameOver);
    EXPECT_EQ(g.scoreValue, 2);
    EXPECT_EQ(Settings::gamesPlayedValue, played);
    h.run(0.4);
    EXPECT_FALSE(cc.isContinueVisible());
    EXPECT_FALSE(g.continueTextObject->activeSelf());
    h.throwBall(true);
    EXPECT_EQ(g.scoreValue, 3);
    EXPECT_FALSE(g.isGameOver);
}

TEST_F(Continue, NinetyNineGemsLeaveTheGemsOptionDisabledAndChoosingItChangesNothing) {
    loseAFreePlayGame();
    Settings::gemsValue = 99;
    pressPrompt();
    h.step();
    EXPECT_TRUE(cc.gemsContinueDisabled->activeSelf());
    EXPECT_FALSE(cc.gemsContinue->transform().find("ContinueCostInfo")->gameObject().activeSelf());
    // One gem arrives while the dialog is open (from the store): the option opens at once.
    Settings::gemsValue = 100;
    // The dialog picks up a changed gem count on the next frame, not when the value is set.
    h.step();
    EXPECT_FALSE(cc.gemsContinueDisabled->activeSelf());
    // No frame runs between this and the click, so the option still looks open. The refusal must
    // come from a check of the gems at the moment of choosing.
    Settings::gemsValue = 99;
    choose(cc.gemsContinue);
    EXPECT_EQ(Settings::gemsValue, 99);
    EXPECT_TRUE(g.isGameOver);
    h.run(0.4);
    EXPECT_FALSE(cc.isContinueVisible());
    EXPECT_TRUE(g.isContinuePossible) << "the countdown goes on";
}

TEST_F(Continue, TheLastContinueOfTheStockIsUsedAndTheOptionIsDisabledNextTime) {
    Settings::bonusContinueCount = 1;
    loseAFreePlayGame();
    pressPrompt();
    h.step();
    EXPECT_FALSE(cc.creditsContinueDisabled->activeSelf());
    choose(cc.creditsContinue);
    EXPECT_EQ(Settings::bonusContinueCount, 0);
    EXPECT_FALSE(g.isGameOver);
    h.run(0.4);
    h.throwBall(false);
    ASSERT_TRUE(g.isContinuePossible);
    pressPrompt();
    h.step();
    EXPECT_TRUE(cc.creditsContinueDisabled->activeSelf());
    // The click goes straight to the button under the disabled overlay; an empty stock must stay
    // at 0 and not drop to -1.
    choose(cc.creditsContinue);
    EXPECT_EQ(Settings::bonusContinueCount, 0);
    EXPECT_TRUE(g.isGameOver);
}

TEST_F(Continue, AContinuedGameLostAgainCountsFromTenAgain) {
    loseAFreePlayGame();
    ASSERT_TRUE(h.runUntil([&] { return prompt() == promptAt(4); }, 8));
    pressPrompt();
    h.step();
    // The gems are not set in this test, so it relies on the starting state holding at least the
    // 100 a continue costs.
    choose(cc.gemsContinue);
    h.run(0.4);
    h.throwBall(false);
    ASSERT_TRUE(g.isContinuePossible);
    EXPECT_EQ(prompt(), promptAt(10));
    expectTenToZeroOneSecondApart(watchCountdown(13));
}

TEST_F(Continue, AContinuedGameLostWithinASecondRunsOneCountdown) {
    loseAFreePlayGame();
    // Pressed as the prompt reaches 4: the countdown's next step is a second away.
    ASSERT_TRUE(h.runUntil([&] { return prompt() == promptAt(4); }, 8));
    const double pressedAt = h.engine().time().timePrecise();
    pressPrompt();
    h.step();
    choose(cc.gemsContinue);
    // Thrown without waiting for the dialog to finish closing, to lose again inside the old
    // countdown's current second.
    h.throwBall(false);
    ASSERT_LT(h.engine().time().timePrecise() - pressedAt, 1.0) << "lost again before the old countdown's next step";
    ASSERT_TRUE(g.isContinuePossible);
    // A leftover first countdown would add steps between those of the new one and break the
    // one-second gaps.
    expectTenToZeroOneSecondApart(watchCountdown(13));
}

TEST_F(Continue, TheHintsToTheStockPackShowFromEightHundredGems) {
    struct Row {
        int gems;
        bool hints;
    };
    // An empty stock keeps the disabled overlay up in both rows; the hints are its first two
    // children.
    Settings::bonusContinueCount = 0;
    loseAFreePlayGame();
    for (Row r : {Row{799, false}, Row{800, true}}) {
        Settings::gemsValue = r.gems;
        cc.showContinue();
        EXPECT_TRUE(cc.creditsContinueDisabled->activeSelf());
        EXPECT_EQ(cc.creditsContinueDisabled->transform().child(0)->gameObject().activeSelf(), r.hints) << r.gems;
        EXPECT_EQ(cc.creditsContinueDisabled->transform().child(1)->gameObject().activeSelf(), r.hints) << r.gems;
        cc.showContinue();  // a second press closes it
        h.run(0.4);
        EXPECT_FALSE(cc.isContinueVisible());
    }
}

TEST_F(Continue, BuyingAContinueIntoTheStock) {
    struct Row {
        int gems;
        std::string price;
        int gemsAfter, stockAfter;
        bool asksForStore;
    };
    // Exactly the price buys one, one gem short buys nothing and opens the store question, and
    // "fornothing" adds one to the stock with no gems at all.
    const Row rows[] = {{100, "", 0, 1, false}, {99, "", 99, 0, true}, {0, "fornothing", 0, 1, false}};
    for (const Row& r : rows) {
        Settings::gemsValue = r.gems;
        Settings::bonusContinueCount = 0;
        // The 99-gem row leaves its question open, which would otherwise count against the row
        // after it.
        gameDialog(&g)->CloseModalYesNo();
        h.sounds.clear();
        g.buyContinue(r.price);
        EXPECT_EQ(Settings::gemsValue, r.gemsAfter) << r.gems;
        EXPECT_EQ(Settings::bonusContinueCount, r.stockAfter) << r.gems;
        EXPECT_EQ(gameDialog(&g)->isModalVisible(), r.asksForStore) << r.gems;
        EXPECT_EQ(h.countSound(r.asksForStore ? "voice_nogems" : "buy_sound"), 1) << r.gems;
        if (r.asksForStore) {
            EXPECT_EQ(gameDialog(&g)->messageID, "VISIT_STORE");
        } else {
            h.step(15);
            EXPECT_EQ(g.levelUpText->getComponent<engine::Text>()->text, g.tr("CODE.GAME.INFO.GOODLUCK"));
        }
    }
}
