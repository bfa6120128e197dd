// The game program as a person or a script runs it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "harness/TempFolder.h"

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
// What one run left behind: its exit code, or -1 when it did not exit normally, and all it wrote
// to stderr.
struct GameRun {
    int status;
    std::string err;
};

// Runs the game with arguments (no shell meaning in them: tests pass plain words only).
GameRun game(const std::string& args, const fs::path& dir) {
    fs::path errFile = dir / "stderr.txt";
    // Paths are quoted against spaces, but `args` goes in raw, so callers quote any path inside
    // it. Stderr goes to a file because std::system hands back only a status.
    std::string cmd = std::string("\"") + VANTRO_GAME_BINARY + "\" " + args + " 2>\"" + errFile.string() + "\" >/dev/null";
    int raw = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    // std::system gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512
    // until WEXITSTATUS unpacks it.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ss.str()};
}

struct CommandLine : ::testing::Test {
    TempFolder temp;
    // Refers into `temp`, so it must stay declared after it: members are initialised in
    // declaration order.
    const fs::path& dir = temp.path();
    std::string prefs() const { return "--prefs \"" + (dir / "prefs").string() + "\""; }
};
}  // namespace

TEST_F(CommandLine, HeadlessRunWritesAValidStateDump) {
    auto out = dir / "out.json";
    GameRun r = game("--headless --seconds 2 " + prefs() + " --dump-state \"" + out.string() + "\"", dir);
    // Stops here on failure, since parsing a dump that was never written would throw.
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(out);
    auto j = nlohmann::json::parse(in);
    // Two seconds at 60 frames each.
    EXPECT_EQ(j["frameCount"], 120);
    EXPECT_TRUE(j.contains("gamesPlayedValue"));
    EXPECT_TRUE(j["isGameOver"].get<bool>());
    EXPECT_TRUE(j["overlays"]["playButton"].get<bool>());
}

TEST_F(CommandLine, BadInputExitsWithStatusTwoAndSaysWhy) {
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--headless --dance", "unknown option --dance"},
        {"--headless --frames many", "--frames"},
        {"--headless --script /no/such/file.txt", "cannot read script"},
        {"--headless --date 2026-02-30", "--date"},
        {"--headless --screenshot nocolon", "--screenshot"},
    };
    // The checks below are EXPECTs, so one failing case still lets the others run.
    for (const auto& c : cases) {
        GameRun r = game(c.args + " " + prefs(), dir);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << " said: " << r.err;
    }
}

TEST_F(CommandLine, AScriptPlaysAndTheNextRunStartsFromTheStoredState) {
    auto script = dir / "run.txt";
    // The unnamed stream closes at the end of this statement, so the script is on disk before the
    // game starts.
    std::ofstream(script) << "play freeplay\nwait 1\ntap\nwait 3\n";
    auto out = dir / "first.json";
    GameRun r = game("--headless --script \"" + script.string() + "\" " + prefs() + " --dump-state \"" + out.string() + "\"", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    int played = nlohmann::json::parse(std::ifstream(out))["gamesPlayedValue"];
    EXPECT_GE(played, 1);
    auto second = dir / "second.json";
    // Same prefs folder but no script, so the count expected below can only come from what the
    // first run stored.
    r = game("--headless --frames 5 " + prefs() + " --dump-state \"" + second.string() + "\"", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(std::ifstream(second));
    EXPECT_EQ(j["gamesPlayedValue"], played);
    EXPECT_GE(j["gameRunCounter"].get<int>(), 2);
}

TEST_F(CommandLine, AutoplayPlaysGamesThatScoreAndEnd) {
    auto out = dir / "auto.json";
    // The fixed seed keeps the minimums below from depending on luck.
    GameRun r = game("--headless --autoplay --seconds 120 --seed 5 " + prefs() + " --dump-state \"" + out.string() + "\"", dir);
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = nlohmann::json::parse(std::ifstream(out));
    EXPECT_GE(j["gamesPlayedValue"].get<int>(), 3);
    EXPECT_GE(j["highScoreValue"].get<int>(), 5);
}
