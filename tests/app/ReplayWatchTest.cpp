// Watching a replay in the game's own scene: it plays to the recorded score on a fresh
// player's state, and the player's own state, records and replays are left as they were.
#include "game/GameControllerScript.h"
#include "game/ReplayRecorder.h"
#include "harness/PausingScreens.h"
#include "harness/RecordedGame.h"
#include "harness/SceneHarness.h"

#include "progress/Settings.h"

#include <gtest/gtest.h>

namespace {

const online::Replay& recorded() {
    static const online::Replay replay = recordBotGame(12);
    return replay;
}

const ContinuedGame& continuedGame() {
    static const ContinuedGame game = recordContinuedGame();
    return game;
}

const PaidContinues& videoContinues() {
    static const PaidContinues game = recordPaidContinues("videoAdContinue", true, 2);
    return game;
}

const PausedGame& pausedGame() {
    static const PausedGame game = recordPausedGame(theStore().open, theStore().close, 1.7);
    return game;
}

struct Watching : ::testing::Test {
    SceneHarness h;
    int hookCalls = 0;
    // Recorded before the test's scene: the recording's own scenes start from a fresh state.
    static void SetUpTestSuite() {
        recorded();
        continuedGame();
        videoContinues();
        pausedGame();
    }
    void SetUp() override {
        ASSERT_NE(Settings::prefs(), nullptr);
        Settings::highScoreValue = 40;
        Settings::gemsValue = 123;
        Settings::gamesPlayedValue = 17;
        Settings::userAccountLogin = "Ann";
        h.game().highScoreReplayHook = [this](const online::Replay&) { ++hookCalls; };
        h.run(0.5);
    }
    /// Frames until the watch ends; the score it showed last while it ran.
    int watchToTheEnd() {
        int last = -1;
        for (int frame = 0; frame < 60 * 300 && h.game().isWatchingReplay(); ++frame) {
            last = h.game().scoreValue;
            h.step();
        }
        return last;
    }
    void expectThePlayersOwnState() {
        EXPECT_EQ(Settings::prefs(), &h.prefs()) << "the player's store is attached again";
        EXPECT_EQ(Settings::highScoreValue, 40);
        EXPECT_EQ(Settings::gemsValue, 123);
        EXPECT_EQ(Settings::gamesPlayedValue, 17);
        EXPECT_EQ(Settings::userAccountLogin, "Ann");
        EXPECT_EQ(hookCalls, 0) << "someone else's game is never the player's new best";
    }
};

TEST_F(Watching, AWatchedReplayEndsOnItsScoreAndLeavesThePlayersStateAlone) {
    ASSERT_GE(recorded().score, 12);
    h.game().watchReplay(recorded());
    EXPECT_TRUE(h.game().isWatchingReplay());
    EXPECT_EQ(watchToTheEnd(), recorded().score);
    EXPECT_FALSE(h.game().isWatchingReplay());
    expectThePlayersOwnState();
    // The player's next game is their own again: recorded, and counted.
    ASSERT_TRUE(h.script("play freeplay\nwait 1\n"));
    EXPECT_EQ(Settings::gamesPlayedValue, 18);
    ASSERT_TRUE(h.game().replayRecorder);
    EXPECT_TRUE(h.game().replayRecorder->recording());
}

TEST_F(Watching, AContinuedGameIsWatchedToItsFinalScore) {
    const ContinuedGame& game = continuedGame();
    ASSERT_TRUE(game.continued);
    h.game().watchReplay(game.replay);
    EXPECT_EQ(watchToTheEnd(), game.replay.score);
    expectThePlayersOwnState();
}

TEST_F(Watching, TheBackKeyStopsItEarlyAndTapsDoNotReachIt) {
    h.game().watchReplay(recorded());
    h.run(1.0);
    ASSERT_TRUE(h.game().isWatchingReplay());
    h.tap();  // the player's own tap: not in the watched game
    h.run(0.5);
    EXPECT_TRUE(h.game().isWatchingReplay());
    h.back();
    h.step();
    EXPECT_FALSE(h.game().isWatchingReplay());
    h.run(1.0);
    expectThePlayersOwnState();
}

TEST_F(Watching, NoReplayIsWatchedWhileAGameRuns) {
    ASSERT_TRUE(h.script("play freeplay\nwait 1\n"));
    ASSERT_FALSE(h.game().isGameOver);
    h.game().watchReplay(recorded());
    EXPECT_FALSE(h.game().isWatchingReplay());
    EXPECT_EQ(h.countLog("not watched while a game runs"), 1);
}

}  // namespace

// Continues paid by videos are watched as videos watched to the end (the player's own video
// service and network answer come back after).
TEST_F(Watching, AGameContinuedByVideosIsWatchedToItsScore) {
    ASSERT_EQ(videoContinues().failure, "");
    const auto* playersVideos = h.engine().rewardedVideos();
    const auto playersNetwork = h.engine().platform().networkReachableOverride();
    h.game().watchReplay(videoContinues().replay);
    EXPECT_EQ(watchToTheEnd(), videoContinues().replay.score);
    EXPECT_EQ(h.engine().rewardedVideos(), playersVideos);
    EXPECT_EQ(h.engine().platform().networkReachableOverride(), playersNetwork);
    expectThePlayersOwnState();
}

// A game paused by the store pauses again where it was paused.
TEST_F(Watching, AGamePausedByTheStoreIsWatchedToItsScore) {
    ASSERT_EQ(pausedGame().failure, "");
    h.game().watchReplay(pausedGame().replay);
    EXPECT_EQ(watchToTheEnd(), pausedGame().replay.score);
    expectThePlayersOwnState();
}
