// A game recorded as it is played plays again to the same end in a fresh headless game.
#include "app/ReplayPlayback.h"
#include "game/ReplaySimulation.h"
#include "harness/RecordedGame.h"
#include "harness/SceneHarness.h"

#include "progress/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
struct Recorded {
    online::Replay replay;
    int score = 0;
    bool gotReplay = false;
};

Recorded recordScriptedGame() {
    Recorded r;
    SceneHarness h;
    h.game().highScoreReplayHook = [&](const online::Replay& replay) {
        r.replay = replay;
        r.gotReplay = true;
    };
    // Taps that score a few and then lose: a new high score.
    h.script("play freeplay\nwait 0.7\ntap\nwait 0.7\ntap\nwait 0.9\ntap\nwait 0.7\ntap\nwait 0.8\ntap\nwait 2\n");
    r.score = h.game().scoreValue;
    return r;
}
}  // namespace

TEST(Replay, ARecordedGamePlaysAgainToTheSameScoreAndState) {
    const Recorded rec = recordScriptedGame();
    ASSERT_TRUE(rec.gotReplay) << "the game raised no high score";
    ASSERT_GT(rec.score, 0);
    EXPECT_EQ(rec.replay.score, rec.score);
    EXPECT_LT(online::encodeReplay(rec.replay).size(), 1024u);
    auto decoded = online::decodeReplay(online::encodeReplay(rec.replay));
    ASSERT_TRUE(decoded) << decoded.error;

    const ReplayOutcome first = playReplay(*decoded.replay);
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(first.score, rec.score);
    EXPECT_TRUE(first.gameOver);
    const ReplayOutcome again = playReplay(*decoded.replay);
    EXPECT_EQ(again.score, first.score);
    EXPECT_EQ(again.level, first.level);
    EXPECT_EQ(again.stateHash, first.stateHash);
}

TEST(Replay, ALongBotGamePlaysAgainToItsScoreWithAPinnedStateHash) {
    const online::Replay replay = recordBotGame(20);
    ASSERT_GE(replay.score, 20);
    EXPECT_LT(online::encodeReplay(replay).size(), 4096u);
    const ReplayOutcome out = playReplay(replay);
    EXPECT_EQ(out.score, replay.score);
    EXPECT_EQ(out.level, replay.level);
    // Pinned: a change of how the game plays changes this on purpose, and says so. Last:
    // a ball reaching two segments in one step is met by the one under its middle first.
    EXPECT_EQ(out.stateHash, "6e91c6e7c6afafed9073e1b2") << "score " << out.score << " level " << out.level;
    EXPECT_EQ(playReplay(replay).stateHash, out.stateHash);
}

TEST(Replay, OneTapMovedByAFrameEndsElsewhere) {
    const Recorded rec = recordScriptedGame();
    ASSERT_TRUE(rec.gotReplay);
    online::Replay moved = rec.replay;
    for (auto& e : moved.events) {
        if (e.kind == online::ReplayEventKind::PointerDown) {
            e.frame += 1;
            break;
        }
    }
    const ReplayOutcome original = playReplay(rec.replay);
    const ReplayOutcome shifted = playReplay(moved);
    EXPECT_NE(shifted.stateHash, original.stateHash);
}

TEST(Replay, PlaybackStopsWhenItsBudgetRunsOut) {
    const Recorded rec = recordScriptedGame();
    const ReplayOutcome out = playReplay(rec.replay, "", [] { return false; });
    EXPECT_FALSE(out.finished);
}

// The server plays replays without a single screen, and without the game's pictures and sounds.
TEST(Replay, TheScreenFreeSimulationEndsWhereTheFullSceneEnds) {
    const Recorded rec = recordScriptedGame();
    ASSERT_TRUE(rec.gotReplay);
    const online::Replay bot = recordBotGame(20);
    for (const online::Replay* replay : {&rec.replay, &bot}) {
        const ReplayOutcome full = playReplay(*replay);
        const ReplayOutcome bare = simulateReplay(*replay);
        ASSERT_TRUE(bare.finished);
        EXPECT_EQ(bare.score, replay->score);
        EXPECT_EQ(bare.level, replay->level);
        EXPECT_EQ(bare.stateHash, full.stateHash);
        const ReplayOutcome noAssets = simulateReplay(*replay, "/nonexistent-assets-folder");
        EXPECT_EQ(noAssets.score, replay->score);
        EXPECT_EQ(noAssets.stateHash, bare.stateHash);
    }
}

// The menus run for a while before a player starts: nothing of that reaches the game.
TEST(Replay, AGameStartedAfterTimeInTheMenusPlaysAgainToItsScore) {
    online::Replay replay;
    bool got = false;
    int score = 0;
    {
        SceneHarness h;
        h.game().highScoreReplayHook = [&](const online::Replay& r) {
            replay = r;
            got = true;
        };
        h.script("wait 7.3\nplay freeplay\n");
        playThenLose(h, 4);
        score = h.game().scoreValue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(simulateReplay(replay).score, score);
}

// A lost game the player continues for gems is one replay, continue and all, and plays again
// to its final score: the check does not know the player's gems, only that they paid (a new
// player's gems pay for a few continues).
TEST(Replay, AGameContinuedForGemsPlaysAgainToItsFinalScore) {
    const ContinuedGame game = recordContinuedGame();
    ASSERT_TRUE(game.continued) << "the continue was not taken";
    ASSERT_GT(game.replay.score, game.scoreAtTheLoss);
    EXPECT_NE(std::count_if(game.replay.events.begin(), game.replay.events.end(),
                            [](const online::ReplayEvent& e) { return e.kind == online::ReplayEventKind::Continue; }),
              0);
    EXPECT_EQ(simulateReplay(game.replay).score, game.replay.score);
    EXPECT_EQ(playReplay(game.replay).score, game.replay.score);
}

// A game played on a seasonal day (snow, bats and their sounds around the wheel) plays again
// to its score on the day every replay is checked on.
TEST(Replay, AGamePlayedOnAHolidayPlaysAgainToItsScore) {
    for (const char* day : {"2025-12-24", "2025-10-31"}) {
        online::Replay replay;
        bool got = false;
        int score = 0;
        {
            SceneHarness::Config config;
            config.date = day;
            SceneHarness h(config);
            h.game().highScoreReplayHook = [&](const online::Replay& r) {
                replay = r;
                got = true;
            };
            ASSERT_TRUE(h.script("play freeplay\n"));
            playThenLose(h, 8);
            score = h.game().scoreValue;
        }
        ASSERT_TRUE(got) << day;
        EXPECT_EQ(replay.score, score) << day;
        EXPECT_EQ(simulateReplay(replay).score, score) << day;
    }
}

// A story stage's game starts as the stage menu starts it and plays again to its score.
TEST(Replay, AStoryGamePlaysAgainToItsScore) {
    online::Replay replay;
    int score = 0;
    {
        SceneHarness h;
        h.game().highScoreReplayHook = [&](const online::Replay& r) { replay = r; };
        ASSERT_TRUE(h.script("play story Hearts 3\n"));
        playThenLose(h, 6);
        score = h.game().scoreValue;
    }
    ASSERT_GT(score, 0);
    EXPECT_EQ(replay.mode, static_cast<int>(GameMode::STORYMODE));
    EXPECT_EQ(replay.stage, "Hearts");
    EXPECT_EQ(replay.score, score);
    EXPECT_EQ(simulateReplay(replay).score, score);
}

// Real games to the end by taps alone: a story stage won at 50 points and a long free-play
// game, each checked as the server checks it.
TEST(Replay, GamesWonAndPlayedLongByTapsAlonePlayAgainToTheirScores) {
    SkilledGameSetup story;
    story.stage = "Hearts";
    story.colors = 3;
    SkilledGameSetup freePlay;
    freePlay.targetScore = 70;
    for (const SkilledGameSetup& setup : {story, freePlay}) {
        const online::Replay replay = recordSkilledGame(setup);
        ASSERT_EQ(replay.score, setup.targetScore) << setup.stage;
        const ReplayOutcome out = simulateReplay(replay);
        ASSERT_TRUE(out.finished);
        EXPECT_EQ(out.score, replay.score) << setup.stage;
        EXPECT_EQ(out.level, replay.level) << setup.stage;
    }
}
