// A game recorded as it is played plays again to the same end in a fresh headless game.
#include "app/ReplayPlayback.h"
#include "harness/RecordedGame.h"
#include "harness/SceneHarness.h"

#include "progress/Settings.h"

#include <gtest/gtest.h>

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
    // Pinned: a change of how the game plays changes this on purpose, and says so.
    EXPECT_EQ(out.stateHash, "0012ddf651ca77ff48dd387c") << "score " << out.score << " level " << out.level;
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
