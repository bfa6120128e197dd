/*
 * Checks what a throw is worth and what the score leads to: gems, sounds, levels, wheel speed, the
 * end of a game and a story win. Some tests throw real balls through the simulated scene, while
 * others write the score or speed directly and call the rule under test, which reaches high scores
 * without playing up to them. Gems and sounds are often compared with a count taken just before
 * the throw, so earlier events do not matter.
 */
#include "harness/SceneHarness.h"

#include "engine/Physics2D.h"
#include "progress/Settings.h"

#include <gtest/gtest.h>

namespace {
struct Game : ::testing::Test {
    SceneHarness h;
    GameControllerScript& g = h.game();
    // The settings must be written before the restart, which builds the game from them.
    void startFreePlay(const std::string& wheel = "Circle", int colours = 3) {
        Settings::freePlayWheelName = wheel;
        Settings::freePlayWheelColors = colours;
        g.restartInFreeplayMode();
    }
};
}  // namespace

TEST_F(Game, AMatchingThrowScoresOnceWithTwoGems) {
    startFreePlay();
    const int gems = Settings::gemsValue;
    h.throwBall(true);
    EXPECT_EQ(g.scoreValue, 1);
    EXPECT_EQ(Settings::gemsValue, gems + 2);
    EXPECT_EQ(h.countSound("ball_scored"), 1);
    EXPECT_FALSE(g.isGameOver);
}

TEST_F(Game, ABallTouchingTwoSegmentsCountsOnlyTheFirst) {
    startFreePlay();
    ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting(); }, 2));
    h.aim(true);
    h.tap();
    ASSERT_TRUE(h.runUntil([&] { return g.scoreValue == 1; }, 3));
    // Drag the counted ball across the other colours: nothing more happens.
    g.ball->transform().setPosition({2.4f, 0, -0.4f});
    // The steps give the physics time to report contacts at the new position, so an unchanged
    // score means the second segment was ignored and not merely unreached.
    h.step(3);
    g.ball->transform().setPosition({-2.4f, 0, -0.4f});
    h.step(3);
    EXPECT_EQ(g.scoreValue, 1);
    EXPECT_FALSE(g.isGameOver);
}

TEST_F(Game, AWrongColourEndsTheGameAndOffersAContinue) {
    startFreePlay();
    h.throwBall(true);
    h.throwBall(false);
    EXPECT_TRUE(g.isGameOver);
    EXPECT_TRUE(g.isContinuePossible);
    EXPECT_EQ(g.rotationAngle, 0);
    EXPECT_FALSE(g.ball->activeSelf());
    EXPECT_TRUE(g.playButton->activeSelf());
    EXPECT_EQ(h.countSound("game_over"), 1);
}

TEST_F(Game, LevelAndSpeedFollowTheScoreTable) {
    struct Row {
        int score, level;
        float speed;
    };
    // The level is the score divided by 5, rounded down, plus 1, so 19 gives 4 and 20 gives 5.
    // Speed moves in its own steps at 10, 20, 40, 60, 80, 100 and 120 points, and most of these
    // are tried from both sides.
    const Row rows[] = {{0, 1, 150},   {4, 1, 150},   {5, 2, 150},   {9, 2, 150},    {10, 3, 200},  {19, 4, 200},
                        {20, 5, 250},  {39, 8, 250},  {40, 9, 300},  {45, 10, 300},  {59, 12, 300}, {60, 13, 400},
                        {79, 16, 400}, {80, 17, 500}, {99, 20, 500}, {100, 21, 600}, {120, 25, 700}};
    for (const auto& r : rows) {
        g.scoreValue = r.score;
        g.setLevelDifficulties(false);
        EXPECT_EQ(g.levelValue, r.level) << "score " << r.score;
        EXPECT_EQ(g.rotationAngle, r.speed) << "score " << r.score;
        EXPECT_EQ(GameControllerScript::speedForScore(r.score), r.speed);
    }
}

TEST_F(Game, SpeedUpMessageOnlyForRealChanges) {
    engine::Text* big = g.levelUpText->getComponent<engine::Text>();
    struct Case {
        float from, to;
        bool fromContinue;
        bool shown;
    };
    // Only a rise outside a continue is announced. The same rise from 150 to 200 stays silent
    // after a continue, as do a drop, a stop and an unchanged speed.
    const Case cases[] = {
        {150, 200, false, true}, {150, 200, true, false}, {200, 150, false, false}, {200, 0, false, false}, {200, 200, false, false}};
    for (const auto& c : cases) {
        g.rotationAngle = c.from;
        big->text = "";
        g.setRotationValue(c.to, c.fromContinue);
        EXPECT_EQ(!big->text.empty(), c.shown) << c.from << " -> " << c.to;
        EXPECT_EQ(g.speedValueText->text, std::to_string(static_cast<int>(c.to)));
    }
}

TEST_F(Game, TheFifthPointIsALevelUpWithTwentyGemsAndNoScoreEffect) {
    startFreePlay();
    for (int i = 0; i < 4; ++i) h.throwBall(true);
    ASSERT_EQ(g.scoreValue, 4);
    // Both counts are taken after four throws. The fifth must add 2 gems for the hit and 20 for
    // the level, and play the level sound in place of the scoring one.
    const int scoredSounds = h.countSound("ball_scored");
    const int gems = Settings::gemsValue;
    h.throwBall(true);
    EXPECT_EQ(g.scoreValue, 5);
    EXPECT_EQ(g.levelValue, 2);
    EXPECT_EQ(Settings::gemsValue, gems + 2 + 20);
    EXPECT_EQ(h.countSound("level_up"), 1);
    EXPECT_EQ(h.countSound("ball_scored"), scoredSounds);
    EXPECT_NE(g.achievementInfoText->text, "");
}

TEST_F(Game, APlanetsLevelUpSoundsLikeAnExplosion) {
    startFreePlay("Planets", 2);
    // With four points and both levels at 1, the direct call below makes the fifth point and so a
    // level up, without a ball having to fall.
    g.scoreValue = 4;
    g.lastLevelValue = 1;
    g.levelValue = 1;
    g.increaseScore("RedBall");
    EXPECT_EQ(h.countSound("unlock_explosion"), 1);
}

TEST_F(Game, AStoryGameIsWonAtFiftyAndTheResultsComeASecondLater) {
    std::string error;
    ASSERT_TRUE(h.script("play story Hearts 3\n"));
    ASSERT_EQ(Settings::currentGameMode, GameMode::STORYMODE);
    g.scoreValue = 49;
    h.throwBall(true);
    EXPECT_EQ(g.scoreValue, 50);
    // The win is looked for one frame after the fiftieth point. The stars are already stored by
    // then, while the results are logged between 0.95 and 1.05 s later.
    h.step();
    EXPECT_TRUE(g.isGameOver);
    EXPECT_FALSE(g.isContinuePossible);
    EXPECT_EQ(h.countSound("game_over"), 0);
    EXPECT_EQ(*Settings::getStageProgressForName("Hearts")->starsFor(3), 3);
    h.run(0.95);
    EXPECT_EQ(h.countLog("Story game finished"), 0);
    h.run(0.1);
    EXPECT_EQ(h.countLog("Story game finished with 50 points"), 1);
}

TEST_F(Game, HighScoreGiftAndMilestonesAsTables) {
    struct Gift {
        int score, gems;
    };
    // The gift is four gems a point and stops growing at 40, so 3 points give 12, and 10, 12 and
    // 300 all give 40.
    for (auto [score, gems] : {Gift{1, 4}, Gift{3, 12}, Gift{10, 40}, Gift{12, 40}, Gift{300, 40}})
        EXPECT_EQ(GameControllerScript::highScoreGift(score), gems) << score;
    struct Mile {
        int games, gems;
    };
    // Only exact milestones pay, so 9 and 10001 give nothing. The gift is two gems per game
    // played, such as 50 for 25 games, except at 10000, where it is twenty per game.
    for (auto [games, gems] : {Mile{9, 0}, Mile{10, 20}, Mile{25, 50}, Mile{50, 100}, Mile{100, 200}, Mile{250, 500}, Mile{500, 1000},
                               Mile{1000, 2000}, Mile{5000, 10000}, Mile{10000, 200000}, Mile{10001, 0}})
        EXPECT_EQ(GameControllerScript::gamesPlayedMilestoneGift(games), gems) << games;
}
