/*
 * Plays the results screen of a story game against the harness clock: a score is recorded for a
 * stage, the screen opens, and the tests check its grade, rewards, sounds, timing and ways out.
 * The fixture's open() takes the reward baselines before the screen credits anything, so
 * expectations are written as differences from them. Settings and the scene live on between the
 * rows of a table, which is why the loops close the screen and reset what the next row counts. One
 * test uses two harnesses on one folder to check what is saved.
 */
#include "harness/Colors.h"
#include "harness/SceneHarness.h"
#include "harness/TempFolder.h"

#include "progress/Settings.h"
#include "themes/Constants.h"
#include "ui/ScreensOfGame.h"
#include "ui/WonStarsScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {
struct Results : ::testing::Test {
    SceneHarness h;
    GameControllerScript& g = h.game();
    WonStarsScreen& won = *gameResults(&g);
    int returns0 = 0;  // returns to the menus before the case
    int gems0 = 0, continues0 = 0;

    // Each test begins on the two-colour Hearts level unless it calls startStory again.
    Results() { startStory("Hearts", 2); }
    // As the stage menu leaves things before a story game ends.
    void startStory(const std::string& stage, int colors) {
        Settings::currentWheelName = stage;
        Settings::currentColorsNumber = colors;
        Settings::currentGameMode = GameMode::STORYMODE;
    }
    // The results of a finished story game, as the game over leaves them.
    void open(int score) {
        // The stars go into the record before the screen opens, because the screen's choice of
        // message can depend on whether this result completes the stage.
        Settings::setStarsForStage(Settings::currentWheelName, Settings::currentColorsNumber, score);
        // Read before the screen is shown, since showing it credits the rewards at once; read
        // later, the differences would come out as 0.
        gems0 = Settings::gemsValue;
        continues0 = Settings::bonusContinueCount;
        // Sounds of an earlier opening would otherwise be found first by soundAt and give times
        // before this one.
        h.sounds.clear();
        opened = h.engine().time().timePrecise();
        won.showWonMessageWithStars(score);
    }
    double opened = 0;
    // Seconds after opening at which a sound was first requested, or -1.
    double soundAt(const std::string& name) const {
        // Takes the first match, so a sound that repeats is timed by its first request. A sound
        // after opening gives 0 or more, so -1 cannot be mistaken for a time.
        for (auto& s : h.sounds)
            if (s.name == name) return s.time - opened;
        return -1;
    }
    // A return to the menus after a story game opens the stage's menu, which records its screen.
    int returnsToMenus() const { return h.countLog("MENU: STORY STAGEMENU_") - returns0; }
    // The result is dereferenced unchecked, so the name must be one that the screen knows.
    engine::GameObject& button(const char* name) const { return *won.getButton(name); }
    // Looks at whether the image is drawn, not at whether the object is active or takes presses;
    // those have to be checked separately.
    bool revealed(const char* name) const { return button(name).getComponent<engine::Image>()->enabled(); }
    void press(const char* name) const { button(name).getComponent<engine::Button>()->click(); }
    // Child 0 is the headline and child 1 the line of information below it, so the order of the
    // children in the scene matters here.
    std::string bottomLine(int i) const {
        return won.CongratulationsMsgBottom->transform().child(i)->gameObject().getComponent<engine::Text>()->text;
    }
    std::string bigMessage() const { return won.CongratulationsMsg->getComponent<engine::Text>()->text; }
    engine::Color starColor(engine::GameObject* star) const { return star->getComponent<engine::Image>()->color; }
};

}  // namespace

TEST_F(Results, GradesStarsAwardsVoicesAndCountUpByScore) {
    struct Row {
        int score, stars, gems, continues;
        const char* key;
        const char* voice;
        double voiceAt;
        int ticks;  // "collect_single" while both counters run
    };
    // Ticks: 100 and 200 every 20 counts, 150 every 10, the small continue counts every step
    // (0 to n inclusive, so n + 1 of them).
    for (Row r : {Row{15, 1, 100, 1, "CODE.RESULTS.YOUWIN", "voice_youwin", 0.5, 5 + 2},
                  Row{29, 1, 100, 1, "CODE.RESULTS.YOUWIN", "voice_youwin", 0.5, 5 + 2},
                  Row{30, 2, 150, 2, "CODE.RESULTS.MARVELOUS", "voice_marvelous", 1.0, 15 + 3},
                  Row{50, 3, 200, 3, "CODE.RESULTS.PERFECT", "voice_perfect", 1.5, 10 + 4},
                  Row{63, 3, 200, 3, "CODE.RESULTS.PERFECT", "voice_perfect", 1.5, 10 + 4}}) {
        SCOPED_TRACE(r.score);
        open(r.score);
        EXPECT_EQ(bigMessage(), g.tr(r.key));
        EXPECT_EQ(Settings::gemsValue, gems0 + r.gems) << "awarded at once";
        EXPECT_EQ(Settings::bonusContinueCount, continues0 + r.continues);
        // Six seconds leave room for the stars, the voice and both counters to finish before the
        // final texts and the tick count are read.
        h.run(6);
        EXPECT_EQ(won.gemsResults->text, std::to_string(r.gems));
        EXPECT_EQ(won.creditsResults->text, std::to_string(r.continues));
        // Asked again after the count-up, because the counters must merely display the amounts;
        // adding them as they run would credit the reward twice.
        EXPECT_EQ(Settings::gemsValue, gems0 + r.gems) << "credited once";
        EXPECT_EQ(h.countSound("collect_single"), r.ticks);
        EXPECT_EQ(h.countSound("badluck"), 0);
        // The tolerance is two frames at 60 per second, about 0.033 s, since a sound can be
        // requested only when a frame is processed.
        EXPECT_NEAR(soundAt(r.voice), r.voiceAt, 2.0 / 60);
        engine::GameObject* stars[] = {won.star1, won.star2, won.star3};
        // Stars appear half a second apart and the voice follows half a second after the last one.
        // With two stars that is 0.0 and 0.5 for the stars and 1.0 for the voice.
        for (int i = 0; i < 3; ++i) {
            const bool earned = i < r.stars;
            EXPECT_EQ(sameColor(starColor(stars[i]), engine::Color::white()), earned) << "star " << i + 1;
            // Holds for the stars not earned too: whatever the animation does to the size, every
            // star must end at its normal scale.
            EXPECT_NEAR(stars[i]->transform().localScale().x, 1.0f, 1e-4f);
            if (earned)
                EXPECT_NEAR(soundAt("stars_" + std::to_string(i + 1)), 0.5 * i, 2.0 / 60);
            else
                EXPECT_EQ(soundAt("stars_" + std::to_string(i + 1)), -1);
        }
        EXPECT_TRUE(revealed("ReplayBTN"));
        EXPECT_FALSE(revealed("BackBTN"));
        EXPECT_FALSE(button("BackBTN").getComponent<engine::Button>()->interactable) << "a hidden button takes no press";
        for (const char* name : {"RateBTN", "LeaderBoardBTN", "ShareBTN", "StoreBTN", "PlayNextBTN"}) EXPECT_TRUE(revealed(name)) << name;
        EXPECT_EQ(bottomLine(0), g.tr("GUI.CONGRATULATIONS.UPPERCASE"));
        EXPECT_EQ(bottomLine(1), g.tr("CODE.RESULTS.CONGRATULATIONS.INFO"));
        EXPECT_EQ(h.countLog("RESULTS: " + std::to_string(r.stars) + " STARS"), 1);
        won.closeWonMessageAndShowMenu(false, true);
        // The first two rows both log one star, so without clearing the log the second would count
        // 2 lines.
        h.logLines.clear();
    }
}

TEST_F(Results, FourteenPointsConsoleAtOnceAndOffersTheWayBack) {
    // One point below the lowest score that earns a star.
    open(14);
    EXPECT_EQ(soundAt("badluck"), 0.0) << "at once";
    const std::string message = bigMessage();
    // Either of two consoling messages is accepted, and the one found here decides which voice is
    // expected below.
    const bool tryAgain = message == g.tr("CODE.RESULTS.TRYAGAIN");
    EXPECT_TRUE(tryAgain || message == g.tr("CODE.RESULTS.DONTWORRY")) << message;
    h.run(6);
    // The voice matches the message; it comes with the message, without delay.
    EXPECT_NEAR(soundAt(tryAgain ? "voice_tryagain" : "voice_dontworry"), 0.0, 2.0 / 60);
    EXPECT_EQ(Settings::gemsValue, gems0);
    EXPECT_EQ(Settings::bonusContinueCount, continues0);
    // The counter must show a plain 0 without running; the missing tick sound below confirms that.
    EXPECT_EQ(won.gemsResults->text, "0");
    EXPECT_EQ(h.countSound("collect_single"), 0);
    for (engine::GameObject* star : {won.star1, won.star2, won.star3}) {
        // A star not earned stays black at an alpha of 150/255, about 0.59.
        EXPECT_TRUE(sameColor(starColor(star), engine::Color{0, 0, 0, 150.0f / 255.0f}));
        EXPECT_FALSE(star->activeSelf() && sameColor(starColor(star), engine::Color::white()));
    }
    EXPECT_TRUE(revealed("BackBTN"));
    EXPECT_FALSE(revealed("ReplayBTN"));
    EXPECT_EQ(bottomLine(0), g.tr("GUI.TRYONEMORETIME.UPPERCASE"));
    EXPECT_EQ(bottomLine(1), g.tr("CODE.RESULTS.TRYONEMORETIME.INFO"));
    EXPECT_EQ(h.countLog("RESULTS: 0 STARS"), 1);
}

TEST_F(Results, TheTimelineOfAFailedAndOfAWonResult) {
    // The results panel fades in 0.7 s after the message; then the buttons follow (at once
    // after a failed game, 0.8 s later after a won one, one every 0.09 s) and the bottom line
    // (0.5 s after a failed game, 2 s after a won one).
    struct Row {
        int score;
        double message, firstButton, bottom;
    };
    // The sums follow the stages described above. For 14 points they give 0, 0.79 and 1.2 s; for
    // 15 points the message waits 0.5 s for the single star, giving 0.5, 2.09 and 3.2 s.
    for (Row r : {Row{14, 0.0, 0.7 + 0.09, 0.7 + 0.5}, Row{15, 0.5, 0.5 + 0.7 + 0.8 + 0.09, 0.5 + 0.7 + 2.0}}) {
        SCOPED_TRACE(r.score);
        open(r.score);
        double firstButton = -1, bottom = -1, message = -1;
        // The condition doubles as a probe: it notes the time at which each part is first seen and
        // stops once the button and the bottom line are there. A part that does not appear within
        // six seconds keeps -1 and fails the comparison.
        h.runUntil(
            [&] {
                const double t = h.engine().time().timePrecise() - opened;
                if (message < 0 && won.CongratulationsMsg->activeSelf()) message = t;
                // Either button is accepted because a failed game reveals BackBTN and a won one
                // ReplayBTN.
                if (firstButton < 0 && won.ButtonsPanel->activeSelf() && (revealed("BackBTN") || revealed("ReplayBTN"))) firstButton = t;
                if (bottom < 0 && won.CongratulationsMsgBottom->activeSelf()) bottom = t;
                return bottom >= 0 && firstButton >= 0;
            },
            6);
        const double frame = 2.0 / 60;
        EXPECT_NEAR(message, r.message, frame);
        // The button and the bottom line come after several waits in a row, each of which can end
        // a frame late, so they get three times the tolerance.
        EXPECT_NEAR(firstButton, r.firstButton, 3 * frame);
        EXPECT_NEAR(bottom, r.bottom, 3 * frame);
        h.run(3);
        won.closeWonMessageAndShowMenu(false, true);
    }
}

TEST_F(Results, TheBackKeyDuringTheCountUpOfAFailedGameReplaysTheSameLevel) {
    startStory("Pizza", 3);
    Settings::unlockColors("Pizza", 3);
    // Nine points earn no star, so the back key means playing again; after a win it would lead to
    // the menus.
    open(9);
    h.run(1.0);  // the counters and buttons are on their way
    const int played = Settings::gamesPlayedValue;
    h.back();
    EXPECT_FALSE(g.HUDWonGame->activeSelf());
    // A finished game has isGameOver set, so false shows that a new one is running.
    EXPECT_FALSE(g.isGameOver) << "the same level restarted";
    EXPECT_EQ(Settings::gamesPlayedValue, played + 1);
    EXPECT_EQ(Settings::currentGameMode, GameMode::STORYMODE);
    EXPECT_EQ(Settings::getWheelNameInCurrentMode(), "Pizza");
    EXPECT_EQ(Settings::getColorsForWheelInCurrentMode(), 3);
    // The wheel must have been rebuilt for the three colours of this level, not for the fixture's
    // two.
    EXPECT_EQ(g.getCurrentWheelCollidersCount(), 3);
    EXPECT_EQ(returnsToMenus(), 0);
    h.run(3);  // the routines of the closed screen end quietly
    EXPECT_FALSE(g.HUDWonGame->activeSelf());
}

TEST_F(Results, ClosingChoosesBetweenReplayingAndTheWayBack) {
    struct Row {
        int score;
        const char* control;  // a button, or "back key"
        bool replays, returnsToMenus;
    };
    // The back key appears with both outcomes: at 14 points it replays the level, at 20 it returns
    // to the menus. The buttons are pressed only after results that reveal them, BackBTN after a
    // failure and ReplayBTN after a win.
    for (Row r : {Row{14, "back key", true, false}, Row{14, "BackBTN", false, true}, Row{20, "back key", false, true},
                  Row{20, "PlayNextBTN", false, true}, Row{20, "ReplayBTN", true, false}, Row{50, "ReplayBTN", true, false}}) {
        SCOPED_TRACE(std::to_string(r.score) + " " + r.control);
        // Each case is a new story game, started as the stage menu starts one.
        if (g.StageMenuSelector) g.StageMenuSelector->setActive(false);
        startStory("Hearts", 2);
        // Set by hand because no game is actually played; a replay then shows as the flag turning
        // false.
        g.isGameOver = true;
        // The log keeps the returns of earlier rows, so each row counts from where it starts.
        returns0 = h.countLog("MENU: STORY STAGEMENU_");
        open(r.score);
        h.run(5);
        const int played = Settings::gamesPlayedValue;
        if (std::string(r.control) == "back key")
            h.back();
        else
            press(r.control);
        h.step(2);
        EXPECT_FALSE(g.HUDWonGame->activeSelf());
        EXPECT_EQ(Settings::gamesPlayedValue, played + (r.replays ? 1 : 0)) << "one start at most";
        EXPECT_EQ(!g.isGameOver, r.replays);
        EXPECT_EQ(returnsToMenus(), r.returnsToMenus ? 1 : 0);
        // A replay has left a game running; it is ended here so that the next row begins from a
        // finished one.
        if (!g.isGameOver) {
            g.GameOver(false, false, true);
            h.step();
        }
    }
}

TEST_F(Results, AStarOnTwoColorsOpensTheNextLevelWhenTheStageMenuComesBack) {
    open(15);
    h.run(5);
    // Fifteen points are the least that earn a star, and this one star is all that the next level
    // depends on.
    EXPECT_EQ(Settings::getStageProgressForName("Hearts")->stars2Colors, 1);
    press("PlayNextBTN");
    h.step(2);
    ASSERT_EQ(returnsToMenus(), 1);
    // The stage menu offers the 3-colour level for free once the 2-colour one holds a star;
    // the results screen itself opens nothing.
    EXPECT_FALSE(Settings::getStageProgressForName("Hearts")->unlocked3colors);
    // The full reward is still there, so nothing was charged on the way back to the menu.
    EXPECT_EQ(Settings::gemsValue, gems0 + 100);
    EXPECT_EQ(g.gemsText->text, std::to_string(Settings::gemsValue)) << "the HUD follows";
    EXPECT_EQ(g.continueText->text, std::to_string(Settings::bonusContinueCount));
}

// Stands outside the fixture because it needs two harnesses, one after the other, on the same save
// folder.
TEST(ResultsSaving, RewardsAreSavedOnceWithTheResult) {
    TempFolder temp;
    const std::string folder = temp.str();
    int gems = 0, continues = 0;
    {
        // The inner block ends this harness before the second one opens the folder, as if the game
        // had been closed and started again.
        SceneHarness saved(SceneHarness::Config{folder});
        GameControllerScript& g = saved.game();
        // The score of 31 used below earns two stars, which means 150 gems and 2 continues.
        gems = Settings::gemsValue + 150;
        continues = Settings::bonusContinueCount + 2;
        Settings::currentWheelName = "Gear";
        Settings::currentColorsNumber = 2;
        Settings::currentGameMode = GameMode::STORYMODE;
        Settings::setStarsForStage("Gear", 2, 31);
        gameResults(&g)->showWonMessageWithStars(31);
        saved.run(5);
        gameResults(&g)->closeWonMessageAndShowMenu(true, false);
        saved.run(1);
        EXPECT_EQ(Settings::gemsValue, gems) << "credited once";
        EXPECT_EQ(Settings::bonusContinueCount, continues);
        // The stored value is read directly, with -1 as the default, so a missing key cannot pass
        // for a correct balance.
        EXPECT_EQ(Settings::prefs()->getInt("gemsValue", -1), gems) << "written without waiting for a pause";
        EXPECT_EQ(Settings::prefs()->getInt("bonusContinueCount", -1), continues);
    }
    SceneHarness again(SceneHarness::Config{folder});
    EXPECT_EQ(Settings::gemsValue, gems);
    EXPECT_EQ(Settings::bonusContinueCount, continues);
    EXPECT_EQ(Settings::getStageProgressForName("Gear")->stars2Colors, 2);
}

TEST_F(Results, CompletingAStageOpensItsFreePlayWheelAndBackground) {
    struct Row {
        const char* stage;
        bool opensFreePlay;
    };
    // Completing Leaves opens its own free-play items but not free play itself; completing Vantro
    // opens free play.
    for (Row r : {Row{"Leaves", false}, Row{"Vantro", true}}) {
        SCOPED_TRACE(r.stage);
        // Cleared for each row, so that the check below sees the effect of this stage alone.
        Settings::freePlayProgress.isFreePlayUnlocked = false;
        startStory(r.stage, 5);
        // Three of the four levels get stars, leaving five colours as the missing one; the stage
        // must not count as completed yet.
        for (int colors : {2, 3, 4}) Settings::setStarsForStage(r.stage, colors, 20);
        EXPECT_FALSE(Settings::isStageCompleted(r.stage));
        open(16);  // the last missing level
        ASSERT_TRUE(Settings::isStageCompleted(r.stage));
        if (std::string(r.stage) == "Leaves") {
            EXPECT_TRUE(Settings::isFreePlayItemUnlocked("Leaves", false));
            EXPECT_TRUE(Settings::isFreePlayItemUnlocked("Leaves", true));
        }
        EXPECT_EQ(Settings::isStageUnlocked("FREEPLAY"), r.opensFreePlay);
        h.run(5);
        EXPECT_EQ(bottomLine(0), g.tr("CODE.RESULTS.STAGECOMPLETE"));
        EXPECT_EQ(bottomLine(1), g.tr("CODE.RESULTS.STAGECOMPLETE.INFO"));
        EXPECT_FALSE(won.BirthdayFireworks->activeSelf());
        won.closeWonMessageAndShowMenu(false, true);
    }
}

TEST_F(Results, BirthdayStagesGreetInPolishWithFireworksAndElsewhereInCapitals) {
    struct Row {
        const char* stage;
        const char* lang;
        bool fireworks, personal;
    };
    // Birthday shows fireworks in both languages tried, Boyslife only in Polish. The code "PL"
    // checks that capitals make no difference.
    for (Row r : {Row{"Birthday", "pl", true, true}, Row{"Birthday", "en", true, false}, Row{"Boyslife", "PL", true, true},
                  Row{"Boyslife", "de", false, false}}) {
        SCOPED_TRACE(std::string(r.stage) + " " + r.lang);
        Settings::currentLangCode = r.lang;
        startStory(r.stage, 2);
        // The other three levels get their stars first, so the result on two colours completes the
        // stage.
        for (int colors : {3, 4, 5}) Settings::setStarsForStage(r.stage, colors, 50);
        open(50);
        h.run(5);
        EXPECT_EQ(won.BirthdayFireworks->activeSelf(), r.fireworks);
        const auto& greeting = std::string(r.stage) == "Birthday" ? won.birthdayGreeting : won.boyslifeGreeting;
        if (r.personal) {
            EXPECT_EQ(bigMessage(), greeting.greeting);
            EXPECT_EQ(bottomLine(0), greeting.ageLine);
            EXPECT_EQ(bottomLine(1), greeting.wishLine);
        } else {
            // Changing the language code alone does not change the loaded texts, so the German row
            // expects the English line as well.
            EXPECT_EQ(bigMessage(), "PARTY IN FREE PLAY!") << "the English table is loaded";
            EXPECT_EQ(bottomLine(0), g.tr("CODE.RESULTS.STAGECOMPLETE"));
        }
        won.closeWonMessageAndShowMenu(false, true);
        // Closing must put the fireworks out, or they would still burn for a next result that has
        // none.
        EXPECT_FALSE(won.BirthdayFireworks->activeSelf());
    }
}

TEST_F(Results, TheStoreButtonOpensTheStoreOverTheScreenOnTheGemsTab) {
    open(30);
    h.run(5);
    press("StoreBTN");
    EXPECT_TRUE(g.StoreController->activeSelf());
    EXPECT_TRUE(g.isGamePaused);
    // The results stay open underneath, so two layers are up when the back key comes.
    EXPECT_TRUE(g.HUDWonGame->activeSelf());
    h.back();  // the store goes first
    h.run(1);
    EXPECT_FALSE(g.StoreController->activeSelf());
    EXPECT_TRUE(g.HUDWonGame->activeSelf());
}
