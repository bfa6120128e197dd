// Proven scores end to end: the real scene plays a game that raises the high score, its
// replay goes to the real vantro-server, which re-plays it and marks the score; the
// leaderboards show the mark, and the game behind it is downloaded and watched in the scene.
#include "LeaderBoardsScene.h"
#include "ServerProcess.h"

#include "app/AutoplayBot.h"
#include "harness/ClosedPort.h"
#include "harness/LayoutCheck.h"
#include "render/OffscreenRenderer.h"
#include "harness/TempFolder.h"
#include "online/ReplayOutbox.h"
#include "progress/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using testing_support::ServerProcess;

namespace {

// A game of taps only, as a player makes them (the bot taps when a point is there, then
// blind taps until one misses); over once the continue offer has run out.
int playAGame(LeaderBoardsScene& s) {
    EXPECT_TRUE(s.h.script("play freeplay\n"));
    AutoplayBot bot(s.h.engine(), 0.0);
    auto& g = s.g;
    for (int frame = 0; frame < 60 * 120 && !g.isGameOver && g.scoreValue < 3; ++frame) {
        bot.beforeFrame();
        s.h.step();
        bot.afterFrame();
    }
    for (int i = 0; i < 60 && !g.isGameOver; ++i) {
        s.h.tap();
        s.h.runUntil([&] { return g.isGameOver; }, 1.0);
    }
    EXPECT_TRUE(s.h.runUntil([&] { return g.isGameOver; }, 30));
    return g.scoreValue;
}

ReplayOutbox& outboxOf(LeaderBoardsScene& s) { return *s.lb.gameObject().getComponent<ReplayOutbox>(); }

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ProvenOnline, ANewBestIsProvenMarkedAndItsGameWatchedToTheSameScore) {
    ServerProcess server;
    ASSERT_TRUE(server.running()) << server.log();
    LeaderBoardsScene s(server.baseUrl(), ServerProcess::SALT);
    s.signUp("Ann", "secret-ann", "Annie");
    s.logIn("Ann", "secret-ann");
    s.closeScreen();

    const int played = playAGame(s);
    ASSERT_GE(played, 3);
    ASSERT_EQ(Settings::highScoreValue, played);
    s.settleNetwork();
    EXPECT_EQ(outboxOf(s).lastVerdict(), "proven") << server.log();
    EXPECT_EQ(outboxOf(s).waiting(), "") << "a replay answered for good is not kept";

    s.open();
    ASSERT_FALSE(s.rows().empty() && s.slotScore(1).empty());
    EXPECT_EQ(s.slotScore(1), std::to_string(played) + LeaderBoardsController::PROVEN_MARK);
    engine::GameObject* watch = LeaderBoardsScene::child(s.slot(1), 5);
    ASSERT_TRUE(s.shown(watch)) << "a proven podium score offers its game";

    const int gems = Settings::gemsValue, games = Settings::gamesPlayedValue;
    watch->getComponent<engine::Button>()->click();
    s.settleNetwork();
    ASSERT_TRUE(s.g.isWatchingReplay());
    s.h.run(1.0);
    EXPECT_FALSE(s.lb.isLeaderBoardsVisible());
    int lastScore = -1;
    for (int frame = 0; frame < 60 * 120 && s.g.isWatchingReplay(); ++frame) {
        lastScore = s.g.scoreValue;
        s.h.step();
    }
    EXPECT_FALSE(s.g.isWatchingReplay());
    EXPECT_EQ(lastScore, played) << "the watched game ends on the proven score";
    // The player's own state came back, and someone else's game was not sent as theirs.
    EXPECT_EQ(Settings::highScoreValue, played);
    EXPECT_EQ(Settings::gemsValue, gems);
    EXPECT_EQ(Settings::gamesPlayedValue, games);
    EXPECT_EQ(Settings::userAccountLogin, "Ann");
    s.settle();
    EXPECT_EQ(count(server.log(), "replay from 127.0.0.1"), 1u);
    EXPECT_TRUE(s.lb.isLeaderBoardsVisible()) << "the watch ends back on the leaderboards";
}

TEST(ProvenOnline, ASendThatFailedIsKeptAndGoesAfterTheNextLogin) {
    TempFolder prefs;
    ServerProcess server;
    ASSERT_TRUE(server.running()) << server.log();
    int played = 0;
    {
        // The account exists on this device, but the server cannot be reached.
        ClosedPort closed;
        LeaderBoardsScene s(closed.address(), ServerProcess::SALT, prefs.str());
        Settings::userAccountLogin = "Bob";
        Settings::userAccountPassword = "not-yet-known-to-any-server";
        played = playAGame(s);
        ASSERT_EQ(Settings::highScoreValue, played);
        s.settleNetwork();
        EXPECT_EQ(outboxOf(s).lastVerdict(), "");
        EXPECT_NE(outboxOf(s).waiting(), "");
    }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(prefs.str()) / ReplayOutbox::FILE_NAME));
    LeaderBoardsScene s(server.baseUrl(), ServerProcess::SALT, prefs.str());
    s.settleNetwork();
    EXPECT_EQ(Settings::highScoreValue, played);
    s.signUp("Bob", "secret-bob", "");
    s.logIn("Bob", "secret-bob");
    s.settleNetwork();
    EXPECT_EQ(outboxOf(s).lastVerdict(), "proven") << server.log() << [&] {
        std::string lines;
        for (auto& l : s.h.logLines) lines += l + "\n";
        return lines;
    }();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(prefs.str()) / ReplayOutbox::FILE_NAME));
}

// The leaderboards with the mark and a game being watched, looked at in a few languages:
// nothing leaves its box; with VANTRO_SHOTS_DIR set, pictures of both are written there.
class ProvenScreens : public ::testing::TestWithParam<std::string> {};

// Only faults of what these screens add count: the HUD under the leaderboards is drawn too,
// and its texts stand behind the panel by design.
void lookAt(LeaderBoardsScene& s, const std::string& screen, const std::string& lang) {
    for (const std::string& fault : layoutFaults(s.h, screen, lang)) {
        // "screen [lang] PATH: what": the fault's own element, and what it runs into.
        const size_t from = fault.find("] ") + 2, to = fault.find(": ", from);
        const std::string subject = fault.substr(from, to - from), what = fault.substr(to);
        const bool ourElement = subject.find("BestPlayersAcrossTabs") != std::string::npos || subject.find("LeaderBoardItem") != std::string::npos ||
                                subject.find("achievementInfoText") != std::string::npos;
        const bool withinTheScreen = what.find("overlaps") == std::string::npos || what.find("LeaderBoards/") != std::string::npos;
        if (ourElement && withinTheScreen) ADD_FAILURE() << fault;
    }
    if (const char* dir = std::getenv("VANTRO_SHOTS_DIR")) {
        render::OffscreenRenderer r;
        std::string error;
        EXPECT_TRUE(r.render(s.h.engine(), error) && r.savePng(std::string(dir) + "/" + screen + "-" + lang + ".png", error)) << error;
    }
}

TEST_P(ProvenScreens, TheMarkAndAWatchedGameLookFinished) {
    ServerProcess server;
    ASSERT_TRUE(server.running()) << server.log();
    LeaderBoardsScene s(server.baseUrl(), ServerProcess::SALT, ":memory:", GetParam());
    s.signUp("Ann", "secret-ann", "Annie");
    s.logIn("Ann", "secret-ann");
    s.closeScreen();
    playAGame(s);
    s.settleNetwork();
    ASSERT_EQ(outboxOf(s).lastVerdict(), "proven");
    s.open();
    lookAt(s, "leaderboards-proven", GetParam());
    LeaderBoardsScene::child(s.slot(1), 5)->getComponent<engine::Button>()->click();
    s.settleNetwork();
    s.h.run(2.5);
    ASSERT_TRUE(s.g.isWatchingReplay());
    lookAt(s, "replay-watched", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, ProvenScreens, ::testing::Values("en", "pl", "de"));

}  // namespace
