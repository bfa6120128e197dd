// Games the player paused or continued however they paid play again to the same score: the
// check proves the score, not the purse, and a screen that paused the game pauses it again.
#include "game/ReplayRecorder.h"
#include "game/ReplaySimulation.h"
#include "harness/PausingScreens.h"
#include "harness/RecordedGame.h"
#include "harness/SceneHarness.h"

#include "app/ReplayPlayback.h"
#include "progress/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
using online::ContinuePayment;
using online::ReplayEventKind;

int eventsOf(const online::Replay& r, ReplayEventKind kind) {
    return static_cast<int>(std::count_if(r.events.begin(), r.events.end(), [kind](const auto& e) { return e.kind == kind; }));
}

// To the recording game's score and its very state at the end.
template <typename Game>
void expectPlaysAgain(const Game& game) {
    const auto decoded = online::decodeReplay(online::encodeReplay(game.replay));
    ASSERT_TRUE(decoded) << decoded.error;
    const ReplayOutcome bare = simulateReplay(*decoded.replay);
    EXPECT_TRUE(bare.finished);
    EXPECT_EQ(bare.score, game.score);
    EXPECT_EQ(bare.stateHash, game.stateHash);
    // Played back in the full scene the same.
    const ReplayOutcome full = playReplay(*decoded.replay);
    EXPECT_EQ(full.score, game.score);
    EXPECT_EQ(full.stateHash, game.stateHash);
}

// ---- Pauses ----
// Focus lost as the window's loop has it: no frames while away, a held button let go.
void loseFocus(GameControllerScript&, SceneHarness& h) {
    h.hold();
    h.engine().notifyApplicationPause(true);
    h.engine().input().reset();
}
void regainFocus(GameControllerScript&, SceneHarness& h) { h.engine().notifyApplicationPause(false); }

std::vector<PausingScreen> pauses() {
    std::vector<PausingScreen> all = pausingScreens();
    all.push_back({"FocusLost", loseFocus, regainFocus});
    return all;
}

struct PausedGameReplay : ::testing::TestWithParam<PausingScreen> {};
}  // namespace

// Paused twice: once with the ball waiting, once with it falling; then played on and lost.
TEST_P(PausedGameReplay, PlaysAgainToItsScore) {
    const PausingScreen& c = GetParam();
    const bool focus = c.name == "FocusLost";
    const auto game = recordPausedGame(c.open, c.close, focus ? 0.0 : 1.7);
    ASSERT_EQ(game.failure, "");
    if (!focus) {
        EXPECT_EQ(eventsOf(game.replay, ReplayEventKind::Pause), 2);
    }
    expectPlaysAgain(game);
}

// A video over the game held its clock: the check holds it in the same frames.
TEST(Replay, AGameWithAVideoWatchedInTheStorePlaysAgainToItsScore) {
    const auto game = recordGameWithAVideoInTheStore();
    ASSERT_EQ(game.failure, "");
    EXPECT_EQ(eventsOf(game.replay, ReplayEventKind::ClockHeld), 2);
    expectPlaysAgain(game);
}

INSTANTIATE_TEST_SUITE_P(Replay, PausedGameReplay, ::testing::ValuesIn(pauses()),
                         [](const auto& info) { return info.param.name; });

// ---- Continues ----
namespace {
struct ContinueCase {
    std::string name;
    const char* option;  // the dialog's button
    ContinuePayment paid;
    int continues;
    friend void PrintTo(const ContinueCase& c, std::ostream* os) { *os << c.name; }
};

// More continues than a new player's 500 gems or 5 continues pay for.
const ContinueCase CONTINUES[] = {
    {"TenForGems", "gemsContinue", ContinuePayment::Gems, 10},
    {"SixFromTheStock", "creditsContinue", ContinuePayment::Stock, 6},
    {"TwoForVideos", "videoAdContinue", ContinuePayment::Video, 2},
};

struct ContinuedGameReplay : ::testing::TestWithParam<ContinueCase> {};
}  // namespace

// The recording game is gone before the check, as on the server: the video listener is one
// per process.
TEST_P(ContinuedGameReplay, PlaysAgainToItsFinalScore) {
    const ContinueCase& c = GetParam();
    const auto game = recordPaidContinues(c.option, c.paid == ContinuePayment::Video, c.continues);
    ASSERT_EQ(game.failure, "");
    EXPECT_EQ(game.replay.continuesPaidWith(c.paid), c.continues);
    expectPlaysAgain(game);
}

INSTANTIATE_TEST_SUITE_P(Replay, ContinuedGameReplay, ::testing::ValuesIn(CONTINUES),
                         [](const auto& info) { return info.param.name; });
