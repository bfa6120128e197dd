// The server's check of a claimed score, with the game's own screen-free simulation behind it.
#include "game/ReplaySimulation.h"
#include "harness/RecordedGame.h"
#include "progress/AppConfig.h"
#include "server/ReplayVerifier.h"

#include <gtest/gtest.h>

#include <atomic>

using server::ReplayVerdict;

namespace {
// Adapts the game's simulation to the form the verifier calls. keepGoing is handed through so that
// the verifier can stop a run midway, and finished travels with the score so that a run cut short
// is not taken for one played to its end.
server::ReplayRun play(const online::Replay& r, const std::function<bool()>& keepGoing) {
    const ReplayOutcome o = simulateReplay(r, "", keepGoing);
    return {o.finished, o.score, o.level};
}

class ReplayVerifierTest : public ::testing::Test {
protected:
    // One bot game is recorded for the whole suite and shared by its tests. They see it through a
    // const reference, so a test that alters the game works on its own copy.
    static void SetUpTestSuite() { recorded_ = new online::Replay(recordBotGame(12)); }
    static void TearDownTestSuite() { delete recorded_; }
    static const online::Replay& recorded() { return *recorded_; }
    // Only the running app's version is playable here, which is why the recording passes and
    // "99.0.0" below does not.
    server::ReplayVerifierConfig config() const {
        server::ReplayVerifierConfig c;
        c.playableVersions = {AppConfig::APP_VERSION};
        return c;
    }
    static online::Replay* recorded_;
};
online::Replay* ReplayVerifierTest::recorded_ = nullptr;
}  // namespace

TEST_F(ReplayVerifierTest, ARecordedGameProvesItsScoreAndNothingElse) {
    ASSERT_GE(recorded().score, 12);
    server::ReplayVerifier v(play, config());
    const std::string bytes = online::encodeReplay(recorded());
    const auto proven = v.check(bytes, recorded().score);
    EXPECT_EQ(proven.verdict, ReplayVerdict::Proven) << proven.reason;

    // The bytes are the same genuine game, so only the claim differs: a game that ends on 12 and
    // is claimed as 13 is refused, and the check still reports 12.
    const auto above = v.check(bytes, recorded().score + 1);
    EXPECT_EQ(above.verdict, ReplayVerdict::Refused);
    EXPECT_EQ(above.replayedScore, recorded().score);
}

TEST_F(ReplayVerifierTest, TheSameGameWithOneTapMovedByAFrameIsRefused) {
    server::ReplayVerifier v(play, config());
    // Later taps move too: the game after a moved throw is not the game that was played.
    online::Replay moved = recorded();
    for (auto& e : moved.events) {
        // Taps up to frame 60 are left alone. The break keeps the edit to a single event, while
        // the claim stays the untouched game's score.
        if (e.kind == online::ReplayEventKind::PointerDown && e.frame > 60) {
            e.frame += 1;
            break;
        }
    }
    const auto check = v.check(online::encodeReplay(moved), recorded().score);
    EXPECT_EQ(check.verdict, ReplayVerdict::Refused) << "replayed to " << check.replayedScore;
}

TEST_F(ReplayVerifierTest, UnknownVersionsAreKeptUnverifiableAndBadBytesRefusedWithAReason) {
    server::ReplayVerifier v(play, config());
    online::Replay future = recorded();
    future.gameVersion = "99.0.0";
    // The claim matches the replay's own score, so the version alone decides the verdict.
    EXPECT_EQ(v.check(online::encodeReplay(future), future.score).verdict, ReplayVerdict::Unverifiable);
    // Three ways to be unreadable: no replay at all, one cut off after 20 bytes, and one a single
    // byte over the size limit.
    for (const std::string& bad : {std::string("garbage"), online::encodeReplay(recorded()).substr(0, 20),
                                   std::string(online::MAX_REPLAY_BYTES + 1, 'V')}) {
        const auto c = v.check(bad, 1);
        EXPECT_EQ(c.verdict, ReplayVerdict::Refused);
        EXPECT_FALSE(c.reason.empty());
    }
}

TEST_F(ReplayVerifierTest, AReplayOverItsCpuBudgetIsRefused) {
    auto c = config();
    // The same bytes and claim are proven under the default budget, so zero seconds is the only
    // cause of this refusal.
    c.cpuSecondsPerReplay = 0;
    server::ReplayVerifier v(play, c);
    const auto check = v.check(online::encodeReplay(recorded()), recorded().score);
    EXPECT_EQ(check.verdict, ReplayVerdict::Refused);
    EXPECT_NE(check.reason.find("budget"), std::string::npos);
}

TEST(ReplayVerifierPool, ChecksRunOffTheCallerAndAFullQueueTurnsWorkAway) {
    std::atomic<int> ran{0};
    std::mutex gate;
    gate.lock();  // the one worker waits here until the queue has been filled
    server::ReplayVerifierConfig c;
    c.queueLimit = 2;
    c.playableVersions = {"t"};
    server::ReplayVerifier v(
        [&](const online::Replay& r, const std::function<bool()>&) {
            std::lock_guard wait(gate);
            ++ran;
            return server::ReplayRun{true, r.score, 1};
        },
        c);
    online::Replay r;
    r.gameVersion = "t";
    r.score = 3;
    r.addStep(1.0 / 60);
    const std::string bytes = online::encodeReplay(r);
    std::atomic<int> proven{0};
    auto done = [&](server::ReplayCheck check) { proven += check.verdict == ReplayVerdict::Proven; };
    int accepted = 0;
    for (int i = 0; i < 6; ++i) accepted += v.submit(bytes, 3, done);
    EXPECT_GE(accepted, 2);
    EXPECT_LE(accepted, 3);  // two queued, at most one already taken by the worker
    // Must come before drain(), which would otherwise wait for a worker that is stuck on the gate.
    // The checks above are EXPECTs for the same reason: an early return would leave the gate
    // locked.
    gate.unlock();
    v.drain();
    EXPECT_EQ(ran.load(), accepted);
    EXPECT_EQ(proven.load(), accepted);
}
