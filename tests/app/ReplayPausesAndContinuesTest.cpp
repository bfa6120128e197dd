// Games the player paused or continued however they paid play again to the same score: the
// check proves the score, not the purse, and a screen that paused the game pauses it again.
#include "game/ReplayRecorder.h"
#include "game/ReplaySimulation.h"
#include "harness/RecordedGame.h"
#include "harness/SceneHarness.h"
#include "harness/ScriptedVideoService.h"

#include "app/ReplayPlayback.h"
#include "progress/Settings.h"
#include "ui/ScreensOfGame.h"
#include "ui/StoreController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {
using online::ContinuePayment;
using online::ReplayEventKind;

online::Replay replayOf(GameControllerScript& g) {
    return g.replayRecorder ? g.replayRecorder->snapshot(g.scoreValue, g.levelValue) : online::Replay{};
}

int eventsOf(const online::Replay& r, ReplayEventKind kind) {
    return static_cast<int>(std::count_if(r.events.begin(), r.events.end(), [kind](const auto& e) { return e.kind == kind; }));
}

void expectPlaysAgain(const online::Replay& replay, int score) {
    const auto decoded = online::decodeReplay(online::encodeReplay(replay));
    ASSERT_TRUE(decoded) << decoded.error;
    const ReplayOutcome bare = simulateReplay(*decoded.replay);
    EXPECT_TRUE(bare.finished);
    EXPECT_EQ(bare.score, score);
    // Watched in the full scene the same.
    EXPECT_EQ(playReplay(*decoded.replay).score, score);
}

// ---- Pauses ----
struct PauseCase {
    std::string name;
    std::function<void(GameControllerScript&, SceneHarness&)> open, close;
    friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }
};

// Focus lost as the window's loop has it: no frames while away, a held button let go.
void loseFocus(GameControllerScript&, SceneHarness& h) {
    h.hold();
    h.engine().notifyApplicationPause(true);
    h.engine().input().reset();
}
void regainFocus(GameControllerScript&, SceneHarness& h) { h.engine().notifyApplicationPause(false); }

const PauseCase PAUSES[] = {
    {"Store", [](GameControllerScript& g, SceneHarness&) { g.showStore(0); },
     [](GameControllerScript& g, SceneHarness&) { gameStore(&g)->hideStore(true); }},
    {"FreePlayMenu", [](GameControllerScript& g, SceneHarness&) { g.showFreePlayMenu(); },
     [](GameControllerScript& g, SceneHarness&) { g.hideFreePlayMenu(); }},
    {"InfoPanel", [](GameControllerScript& g, SceneHarness&) { g.screens().showInfoCreditsPanel(1); },
     [](GameControllerScript& g, SceneHarness&) { g.screens().hideInfoCreditsPanel(true); }},
    {"FocusLost", loseFocus, regainFocus},
};

struct PausedGame : ::testing::TestWithParam<PauseCase> {};
}  // namespace

// Paused twice: once with the ball waiting, once with it falling; then played on and lost.
TEST_P(PausedGame, PlaysAgainToItsScore) {
    const PauseCase& c = GetParam();
    SceneHarness h;
    auto& g = h.game();
    ASSERT_TRUE(h.script("play freeplay\n"));
    ASSERT_TRUE(playWell(h, 3));
    c.open(g, h);
    h.run(c.name == "FocusLost" ? 0.0 : 1.7);
    c.close(g, h);
    ASSERT_TRUE(h.runUntil([&] { return !g.isGamePaused; }, 2));
    ASSERT_TRUE(playWell(h, 11));
    // The next throw, paused in its fall (the wheel holds its size at this level).
    ASSERT_TRUE(throwWell(h));
    h.step(6);
    c.open(g, h);
    h.run(c.name == "FocusLost" ? 0.0 : 1.1);
    c.close(g, h);
    ASSERT_TRUE(h.runUntil([&] { return !g.isGamePaused; }, 2));
    ASSERT_TRUE(h.runUntil([&] { return g.scoreValue == 12; }, 2)) << "the held ball landed where it was thrown";
    ASSERT_TRUE(playWell(h, g.scoreValue + 2));
    ASSERT_TRUE(loseByTapping(h));
    const online::Replay replay = replayOf(g);
    if (c.name != "FocusLost") EXPECT_EQ(eventsOf(replay, ReplayEventKind::Pause), 2);
    expectPlaysAgain(replay, g.scoreValue);
}

INSTANTIATE_TEST_SUITE_P(Replay, PausedGame, ::testing::ValuesIn(PAUSES),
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
    {"SixForGems", "gemsContinue", ContinuePayment::Gems, 6},
    {"SixFromTheStock", "creditsContinue", ContinuePayment::Stock, 6},
    {"TwoForVideos", "videoAdContinue", ContinuePayment::Video, 2},
};

struct ContinuedGameReplay : ::testing::TestWithParam<ContinueCase> {};
}  // namespace

TEST_P(ContinuedGameReplay, PlaysAgainToItsFinalScore) {
    const ContinueCase& c = GetParam();
    online::Replay replay;
    int score = 0;
    {
        // The recording game is gone before the check, as on the server: the video listener
        // is one per process.
        auto videos = std::make_shared<ScriptedVideoService>();
        SceneHarness::Config config;
        config.videos = [videos](engine::Engine&) { return videos; };
        SceneHarness h(config);
        h.engine().platform().setNetworkReachableOverride(true);
        auto& g = h.game();
        ASSERT_TRUE(h.script("play freeplay\n"));
        Settings::gemsValue = 2000;
        Settings::bonusContinueCount = c.paid == ContinuePayment::Stock ? 9 : 0;
        videos->ready = c.paid == ContinuePayment::Video;
        for (int i = 0; i < c.continues; ++i) {
            ASSERT_TRUE(playWell(h, g.scoreValue + 1)) << "continue " << i;
            ASSERT_TRUE(loseByTapping(h)) << "continue " << i;
            h.run(0.5);
            ASSERT_TRUE(h.script(std::string("press continueTextButton\nwait 0.6\npress ") + c.option + "\n")) << i;
            if (c.paid == ContinuePayment::Video) {
                h.run(1.3);  // watching
                ASSERT_TRUE(videos->isShowing());
                videos->close(engine::ShowResult::Finished);
            }
            h.run(1.5);
            ASSERT_FALSE(g.isGameOver) << "continue " << i << " not granted";
        }
        ASSERT_TRUE(playWell(h, g.scoreValue + 2));
        ASSERT_TRUE(loseByTapping(h));
        h.run(14);  // the last continue offer runs out
        replay = replayOf(g);
        score = g.scoreValue;
    }
    EXPECT_EQ(replay.continuesPaidWith(c.paid), c.continues);
    expectPlaysAgain(replay, score);
}

INSTANTIATE_TEST_SUITE_P(Replay, ContinuedGameReplay, ::testing::ValuesIn(CONTINUES),
                         [](const auto& info) { return info.param.name; });
