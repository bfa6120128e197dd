/*
 * Drives a simulated scene forward in time and reads back the text, colour and active state of
 * what the game shows: the big message, the info bar, the story progress and the tutorial. Timing
 * is checked by runs that end just before and just after an expected moment, and successive runs
 * add up. Tests on the fixture share one scene from start to end, while the HudRows tables build a
 * new harness for each row so nothing shown in one row reaches the next. The wheel settings are
 * static, so they are written before a free play game is restarted.
 */
#include "harness/SceneHarness.h"

#include "game/HudPlaces.h"
#include "progress/Settings.h"
#include "themes/Constants.h"

#include <gtest/gtest.h>

namespace {
struct Hud : ::testing::Test {
    SceneHarness h;
    GameControllerScript& g = h.game();
    // Members are initialised in declaration order: the harness, then the game taken from it, then
    // the text taken from the game. Reordering them would read a reference before it is bound.
    engine::Text& big = *g.levelUpText->getComponent<engine::Text>();

    void startFreePlay() {
        Settings::freePlayWheelName = "Circle";
        Settings::freePlayWheelColors = 3;
        g.restartInFreeplayMode();
    }
    // The child index under HUDStars is the star number used in the tables below, 0 to 5, and gold
    // means an exact match with the theme colour.
    bool starGold(int i) const {
        return g.HUDStars->transform().child(i)->gameObject().getComponent<engine::Image>()->color == Constants::goldStarColor;
    }
};
}  // namespace

TEST_F(Hud, TheBigMessageIsOnFromPointTwoSecondsUntilItHasFlownOut) {
    g.showNewLevelInfo("HELLO", 2.0f);
    EXPECT_EQ(big.text, "HELLO");
    h.run(0.15);
    EXPECT_FALSE(g.levelUpText->activeSelf());
    h.run(0.1);
    // This is 0.15 + 0.1 = 0.25 s after the call, just past the 0.2 s at which the message comes
    // on.
    EXPECT_TRUE(g.levelUpText->activeSelf());
    h.run(2.2);  // 2.45 s
    EXPECT_TRUE(g.levelUpText->activeSelf());
    h.run(0.1);  // 2.55 s
    EXPECT_FALSE(g.levelUpText->activeSelf());
    EXPECT_NEAR(g.levelUpText->transform().position().y, HudPlaces::MESSAGE_REST_Y, 1e-4) << "back at its resting place";
}

TEST(HudRows, ALevelUpMessageWaitsForNoMessageStillShowing) {
    struct Row {
        bool messageShowing;
        bool levelUpShown;
    };
    for (Row r : {Row{false, true}, Row{true, false}}) {
        SceneHarness local;
        GameControllerScript& lg = local.game();
        Settings::freePlayWheelName = "Circle";
        Settings::freePlayWheelColors = 3;
        lg.restartInFreeplayMode();
        local.run(3);  // the tutorial's first message has flown out
        // Four points at level 1 put the game one matching throw away from level 2, so the throw
        // below must cause a level change. The current and last level are set alike so that no
        // change is pending beforehand.
        lg.scoreValue = 4;
        lg.levelValue = 1;
        lg.lastLevelValue = 1;
        ASSERT_TRUE(local.runUntil([&] { return local.ballWaiting(); }, 3));
        if (r.messageShowing) {
            lg.showNewLevelInfo("STILL HERE", 2.0f);
            local.run(0.3);
        } else {
            // Emptied so that the text read after the throw can only have been written since this
            // point.
            lg.levelUpText->getComponent<engine::Text>()->text = "";
            ASSERT_FALSE(lg.levelUpText->activeSelf());
        }
        local.throwBall(true);
        ASSERT_EQ(lg.levelValue, 2);
        const std::string text = lg.levelUpText->getComponent<engine::Text>()->text;
        EXPECT_EQ(text == lg.tr("GUI.LEVELUP"), r.levelUpShown) << "with a message showing: " << r.messageShowing;
    }
}

TEST_F(Hud, TheStoryProgressAndItsStarsFollowTheScore) {
    ASSERT_TRUE(h.script("play story Hearts 3\n"));
    h.run(1.5);
    ASSERT_TRUE(g.HUDStoryMode->activeSelf());
    struct Row {
        int score;
        const char* text;
        std::vector<int> gold;
    };
    // The percentage is the score out of 50, so 14 gives 28 and 15 gives 30. Gold spreads outwards
    // from the middle pair: stars 2 and 3 at 15 points, 1 to 4 by 49, and all six at 50.
    const Row rows[] = {{14, "28%", {}}, {15, "30%", {2, 3}}, {49, "98%", {1, 2, 3, 4}}, {50, "100%", {0, 1, 2, 3, 4, 5}}};
    for (const Row& r : rows) {
        // The table jumps from 15 to 49 and never passes 30, so that step is made by hand before
        // the row that also expects stars 1 and 4 to be gold.
        if (r.score == 49) g.updatePercentageForStoryMode(30);
        g.scoreValue = r.score;
        g.updateScoreText();
        EXPECT_EQ(g.percentageInStoryText->text, r.text);
        EXPECT_EQ(g.percentageInStory->value(), r.score * 100 / 50);
        for (int i = 0; i < 6; ++i) {
            const bool gold = std::find(r.gold.begin(), r.gold.end(), i) != r.gold.end();
            EXPECT_EQ(starGold(i), gold) << "star " << i << " at " << r.score;
        }
        const bool highlighted = g.percentageInStoryText->color == Constants::colorForHighlightenBTN;
        EXPECT_EQ(highlighted, r.score == 50) << r.score;
    }
    EXPECT_TRUE(h.engine().tweens().exists("1000Star0")) << "an earned star is punched";
}

TEST_F(Hud, ScoringInFreePlayMovesOnlyTheStorySlider) {
    startFreePlay();
    // A marker text shows whether the score update writes the label. With 15 of 50 points the
    // slider still moves to 30, but star 2, gold at that score in a story game, must stay as it
    // was.
    g.percentageInStoryText->text = "untouched";
    g.scoreValue = 15;
    g.updateScoreText();
    EXPECT_EQ(g.percentageInStory->value(), 30);
    EXPECT_EQ(g.percentageInStoryText->text, "untouched");
    EXPECT_FALSE(starGold(2));
}

TEST(HudRows, TheHighScoreVoiceSpeaksOncePerThirtySecondsExceptInPolish) {
    struct Row {
        const char* lang;
        int voices;
    };
    for (Row r : {Row{"en", 1}, Row{"pl", 2}, Row{"PL", 2}}) {
        SceneHarness local;
        GameControllerScript& lg = local.game();
        Settings::currentLangCode = r.lang;
        // Waiting 31 s keeps the first call clear of a thirty-second window counted from the
        // start. The second call comes 10 s after the first, inside its window, so English counts
        // one voice and Polish, in either letter case, two.
        local.run(31);
        lg.showAchievementInfo("best!", 1);
        local.run(10);
        lg.showAchievementInfo("best again!", 1);
        // The voice may trail its message, as the next test shows with a one-second delay, so the
        // count is taken only after this wait.
        local.run(2);
        EXPECT_EQ(local.countSound("voice_highscore"), r.voices) << r.lang;
        EXPECT_EQ(lg.levelUpText->getComponent<engine::Text>()->text, lg.tr("CODE.GAME.INFO.NEWHIGHSCORE"));
    }
}

TEST_F(Hud, AnAchievementsVoiceComesASecondLater) {
    // The number picks the kind of achievement: 2 brings the games-played voice and heading, where
    // 1 brought the high-score ones above.
    g.showAchievementInfo("games!", 2);
    h.run(0.95);
    EXPECT_EQ(h.countSound("voice_gamesplayed"), 0);
    h.run(0.1);
    EXPECT_EQ(h.countSound("voice_gamesplayed"), 1);
    EXPECT_EQ(big.text, g.tr("CODE.GAME.INFO.PLAY"));
    EXPECT_EQ(g.achievementInfoImage->getComponent<engine::Image>()->color, engine::Color::rgba8(228, 182, 33, 255));
}

TEST(HudRows, TheInfoBarRestsForItsTimeAndSlidesOut) {
    struct Row {
        float timeVisible, rests;
    };
    // A time of -1 falls back to a rest of 2 s, while 5 is used as given.
    for (Row r : {Row{-1, 2}, Row{5, 5}}) {
        SceneHarness local;
        GameControllerScript& lg = local.game();
        lg.showMessageInfo("note", r.timeVisible);
        local.run(1.25);
        EXPECT_FALSE(lg.achievementInfoImage->activeSelf());
        local.run(0.1);
        EXPECT_TRUE(lg.achievementInfoImage->activeSelf());
        // In at 1.3 s, out from 2.1 + rest, gone 0.8 s later.
        local.run(2.1 + r.rests + 0.8 - 1.35 - 0.05);
        // For a rest of 2 s the bar is gone at 2.1 + 2 + 0.8 = 4.9 s. The runs so far end at 4.85
        // s, and the next one crosses to 4.95 s. For a rest of 5 s the same two checks fall at
        // 7.85 s and 7.95 s.
        EXPECT_TRUE(lg.achievementInfoImage->activeSelf()) << r.timeVisible;
        local.run(0.1);
        EXPECT_FALSE(lg.achievementInfoImage->activeSelf()) << r.timeVisible;
        EXPECT_EQ(lg.achievementInfoImage->getComponent<engine::Image>()->color, engine::Color::rgba8(33, 131, 228, 255));
    }
}

TEST(HudRows, TheTutorialRunsInTheFirstTwoGamesOnly) {
    struct Row {
        int playedBefore;
        bool tutorial;
    };
    for (Row r : {Row{0, true}, Row{1, true}, Row{2, false}}) {
        SceneHarness local;
        GameControllerScript& lg = local.game();
        // The number of earlier games must be in place before the restart, since it decides
        // whether the tutorial starts. The rows sit on both sides of the limit: 1 still teaches, 2
        // no longer does.
        Settings::gamesPlayedValue = r.playedBefore;
        Settings::freePlayWheelName = "Circle";
        Settings::freePlayWheelColors = 3;
        lg.restartInFreeplayMode();
        local.step();
        EXPECT_EQ(lg.levelUpText->getComponent<engine::Text>()->text == lg.tr("CODE.GAME.TUTORIAL1"), r.tutorial) << r.playedBefore;
        EXPECT_EQ(lg.achievementInfoText->text == lg.tr("CODE.GAME.TUTORIAL1INF"), r.tutorial) << r.playedBefore;
    }
}

TEST_F(Hud, AFirstGameLostWithinFourSecondsShowsOnlyTheFirstTutorialStep) {
    startFreePlay();
    h.throwBall(false);
    ASSERT_TRUE(g.isGameOver);
    // Twelve seconds outlast the 4.1 s and 10.1 s at which the next test finds the second and
    // third steps, so their absence means the loss stopped the tutorial.
    h.run(12);
    EXPECT_NE(big.text, g.tr("CODE.GAME.TUTORIAL2"));
    EXPECT_NE(g.achievementInfoText->text, g.tr("CODE.GAME.TUTORIAL3"));
}

TEST_F(Hud, AKeptGameShowsEveryTutorialStep) {
    startFreePlay();
    g.isGamePaused = true;  // the game stands still while the tutorial talks
    // The waits add up to 4.1, 10.1 and 22.1 s after the start, each chosen to land while the step
    // checked after it is still the latest text in its place.
    h.run(4.1);
    EXPECT_EQ(big.text, g.tr("CODE.GAME.TUTORIAL2"));
    h.run(6);
    EXPECT_EQ(g.achievementInfoText->text, g.tr("CODE.GAME.TUTORIAL3"));
    h.run(12);
    EXPECT_EQ(g.achievementInfoText->text, g.tr("CODE.GAME.TUTORIAL5"));
}
