// A scripted run loses a game, buys a continue for 100 gems through the named buttons and
// plays on with its score: in the scene harness and in the real headless game.
#include "harness/SceneHarness.h"
#include "harness/TempFolder.h"

#include "progress/Settings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
const std::string SCRIPT = std::string(VANTRO_TEST_SCRIPTS) + "/continue_for_gems.txt";

// The script's parts, split at its "# --- " marker lines.
std::vector<std::string> scriptParts() {
    std::ifstream in(SCRIPT);
    std::vector<std::string> parts(1);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# --- ", 0) == 0)
            parts.emplace_back();
        else
            parts.back() += line + "\n";
    }
    return parts;
}

struct Headless : ::testing::Test {
    TempFolder temp;
    const std::string dir = temp.str();
    // Runs the first `parts` parts of the script in the real game (fresh player state, the
    // harness's seed) until the script ends, and reads the state it leaves.
    nlohmann::ordered_json run(size_t parts, const std::string& name) {
        const auto all = scriptParts();
        const std::string script = dir + "/" + name + ".txt";
        {
            std::ofstream out(script);
            for (size_t i = 0; i < parts && i < all.size(); ++i) out << all[i];
        }
        const std::string state = dir + "/" + name + ".json";
        const std::string cmd = std::string("'") + VANTRO_GAME_BINARY + "' --headless --seed 7 --date 2025-03-12 --prefs '" + dir + "/" +
                                name + "' --script '" + script + "' --dump-state '" + state + "' >'" + dir + "/" + name + ".log' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(state);
        return nlohmann::ordered_json::parse(in, nullptr, false);
    }
};
}  // namespace

TEST(ContinueScript, ALostGameContinuedForGemsPlaysOnWithItsScore) {
    const auto parts = scriptParts();
    ASSERT_EQ(parts.size(), 3u) << "the script lost its markers";
    SceneHarness h;
    GameControllerScript& g = h.game();

    ASSERT_TRUE(h.script(parts[0]));
    ASSERT_TRUE(g.isGameOver && g.isContinuePossible) << "the taps did not lose the game";
    const int score = g.scoreValue;
    const int gems = Settings::gemsValue;
    const int played = Settings::gamesPlayedValue;

    ASSERT_TRUE(h.script(parts[1]));
    EXPECT_FALSE(g.isGameOver);
    EXPECT_FALSE(g.isContinuePossible);
    EXPECT_EQ(Settings::gemsValue, gems - 100);
    EXPECT_EQ(g.scoreValue, score);

    // Playing on: the next good throw adds to the old score.
    h.throwBall(true);
    EXPECT_EQ(g.scoreValue, score + 1);
    EXPECT_FALSE(g.isGameOver);
    EXPECT_EQ(Settings::gamesPlayedValue, played);
}

TEST_F(Headless, TheRealGamePlaysTheSameScript) {
    ASSERT_FALSE(dir.empty());
    const auto lost = run(1, "lost");
    ASSERT_FALSE(lost.is_discarded()) << "no state written";
    ASSERT_EQ(lost["isGameOver"], true);
    ASSERT_EQ(lost["isContinuePossible"], true) << "the taps did not lose the game";
    const int score = lost["scoreValue"];
    const int gems = lost["gemsValue"];

    // The same run, up to the continue: it is the same game, continued for 100 gems.
    const auto continued = run(2, "continued");
    ASSERT_FALSE(continued.is_discarded());
    EXPECT_EQ(continued["isGameOver"], false);
    EXPECT_EQ(continued["scoreValue"], score);
    EXPECT_EQ(continued["gemsValue"], gems - 100);
    EXPECT_EQ(continued["gamesPlayedValue"], lost["gamesPlayedValue"]);

    // The whole script: a game played on from that score (the last tap may score or lose).
    const auto whole = run(3, "whole");
    ASSERT_FALSE(whole.is_discarded());
    EXPECT_GE(whole["scoreValue"].get<int>(), score);
    EXPECT_GE(whole["gemsValue"].get<int>(), gems - 100);
    EXPECT_EQ(whole["gamesPlayedValue"], lost["gamesPlayedValue"]);
}
