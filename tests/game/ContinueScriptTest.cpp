#include "harness/SceneHarness.h"

#include "progress/Settings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {
// The script's parts, split at its "# --- " marker lines.
std::vector<std::string> scriptParts(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> parts(1);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# --- ", 0) == 0) parts.emplace_back();
        else parts.back() += line + "\n";
    }
    return parts;
}
}  // namespace

TEST(ContinueScript, ALostGameContinuedForGemsPlaysOnWithItsScore) {
    const auto parts = scriptParts(std::string(VANTRO_TEST_SCRIPTS) + "/continue_for_gems.txt");
    ASSERT_EQ(parts.size(), 3u) << "the script lost its markers";
    SceneHarness h;
    GameControllerScript& g = h.game();

    ASSERT_TRUE(h.script(parts[0]));
    ASSERT_TRUE(g.isGameOver && g.isContinuePossible) << "the taps did not lose the game";
    const int score = g.scoreValue;
    const int gems = Settings::gemsValue;
    const int played = Settings::gamesPlayedValue;
    EXPECT_GT(score, 0);

    ASSERT_TRUE(h.script(parts[1]));
    EXPECT_FALSE(g.isGameOver);
    EXPECT_EQ(Settings::gemsValue, gems - 100);
    EXPECT_EQ(g.scoreValue, score);

    ASSERT_TRUE(h.script(parts[2]));
    EXPECT_FALSE(g.isGameOver) << "the continued game is lost again";
    EXPECT_GT(g.scoreValue, score);
    EXPECT_EQ(Settings::gamesPlayedValue, played);
}

TEST(ContinueScript, TheHeadlessGamePlaysTheSameRun) {
    char folder[] = "/tmp/vantro-continue-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    // The same file, in the real game with the harness's seed.
    const std::string cmd = std::string("'") + VANTRO_GAME_BINARY + "' --headless --seed 7 --seconds 22 --prefs '" + dir +
                            "/prefs' --script '" + VANTRO_TEST_SCRIPTS + "/continue_for_gems.txt' --dump-state '" + dir + "/state.json' >'" + dir + "/log.txt' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream state(dir + "/state.json");
    const auto j = nlohmann::ordered_json::parse(state, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << "no state written";
    // Lost at 3 points (6 gems for the points, 12 for the new best), 100 gems paid, one more point.
    EXPECT_EQ(j["controller"]["scoreValue"], 4);
    EXPECT_EQ(j["controller"]["isGameOver"], false);
    EXPECT_EQ(j["gemsValue"], 500 + 6 + 12 - 100 + 2);
    EXPECT_EQ(j["gamesPlayedValue"], 1);
    std::filesystem::remove_all(dir);
}
