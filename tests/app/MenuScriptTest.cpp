// The game program driven as a mouse player would: every press lands on the middle of a
// button and goes to whatever is drawn on top there.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "harness/TempFolder.h"

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
struct MenuRun : ::testing::Test {
    TempFolder temp;
    const fs::path& dir = temp.path();
    std::string err;
    nlohmann::json state;

    // Runs the script on a fresh player; false when the program failed.
    bool run(const std::string& script) {
        std::ofstream(dir / "run.txt") << script;
        const fs::path out = dir / "state.json", errFile = dir / "stderr.txt";
        const std::string cmd = std::string("\"") + VANTRO_GAME_BINARY + "\" --headless --seed 3 --prefs \"" + (dir / "prefs").string() +
                                "\" --script \"" + (dir / "run.txt").string() + "\" --dump-state \"" + out.string() + "\" 2>\"" +
                                errFile.string() + "\" >/dev/null";
        const int raw = std::system(cmd.c_str());
        std::stringstream ss;
        ss << std::ifstream(errFile).rdbuf();
        err = ss.str();
        if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) return false;
        state = nlohmann::json::parse(std::ifstream(out));
        return true;
    }
    // The screens recorded, in order.
    std::vector<std::string> screens() const {
        std::vector<std::string> out;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("ANDROID|", 0) == 0) out.push_back(line.substr(8));
        return out;
    }
    bool overlay(const char* name) const { return state["overlays"][name].get<bool>(); }
};

// Eight taps 1.2 s apart lose a game on one of them (the seed is fixed); the countdown
// then runs out.
const std::string LOSE = [] {
    std::string s;
    for (int i = 0; i < 8; ++i) s += "tap\nwait 1.2\n";
    return s + "wait 12\n";
}();
}  // namespace

TEST_F(MenuRun, FromTheHomeScreenToAStoryGameAndBackThroughEveryMenu) {
    const std::string script =
        "wait 1\n"
        "press playButton\nwait 1\n"
        "press Hearts\nwait 1\n"
        "press 2 colors\nwait 1\n" +
        LOSE +
        "press BackBTN\nwait 1\n"  // the results screen, back to the stage
        "back\nwait 1\n"           // the stage menu, back to the level menu
        "press FREEPLAY\nwait 1\n"
        "press FreePlayPlayBTN\nwait 1.5\n"
        "press FreePlayExitBTN\nwait 1\n"
        "press YesBTN\nwait 1.5\n";
    ASSERT_TRUE(run(script)) << err;
    EXPECT_EQ(err.find("script line"), std::string::npos) << "every press found its button:\n" << err;
    const std::vector<std::string> expected = {
        "MENU: SELECTING STAGE",      "MENU: STORY STAGEMENU_HEARTS", "START PLAYING STORY STAGEMENU_HEARTS: 2 colors",
        "RESULTS: 0 STARS",           "MENU: STORY STAGEMENU_HEARTS", "MENU: SELECTING STAGE",
        "MENU: FREEPLAY MENU WHEELS", "MENU: SELECTING STAGE"};
    EXPECT_EQ(screens(), expected) << err;
    EXPECT_EQ(state["currentGameMode"], "LEVELMENU");
    EXPECT_TRUE(state["isGameOver"].get<bool>());
    EXPECT_TRUE(overlay("levelMenu"));
    EXPECT_FALSE(overlay("stageMenu"));
    EXPECT_FALSE(overlay("freePlayHud"));
    EXPECT_FALSE(overlay("modalDialog"));
    EXPECT_EQ(state["gamesPlayedValue"], 2) << "the story game and the abandoned free-play game";
}

TEST_F(MenuRun, TheBackKeyLeadsFromAStageMenuToTheQuitQuestionAndYesEndsTheProgram) {
    const std::string script =
        "wait 1\npress playButton\nwait 1\npress Circle\nwait 1\n"
        "back\nwait 1\n"  // stage menu -> level menu
        "back\nwait 1\n"  // level menu closes: the home screen
        "back\nwait 1\n"  // asks to quit
        "press YesBTN\nwait 30\n";
    ASSERT_TRUE(run(script)) << err;
    const std::vector<std::string> expected = {"MENU: SELECTING STAGE", "MENU: STORY STAGEMENU_CIRCLE", "MENU: SELECTING STAGE"};
    EXPECT_EQ(screens(), expected) << err;
    EXPECT_LT(state["frameCount"].get<int>(), 60 * 20) << "the quit ended the run before the script did";
    EXPECT_TRUE(overlay("homeScreen"));
}

TEST_F(MenuRun, AScriptActsOnTheGameFromItsFirstLine) {
    ASSERT_TRUE(run("play freeplay\nwait 0.5\n")) << err;
    EXPECT_EQ(state["rotationAngle"], 150) << "the game's speed, not the home screen's";
    EXPECT_FALSE(state["isGameOver"].get<bool>());
}

// After Play! in the free-play menu, and after each screen opened while the ball falls, the
// game still reaches its end.
TEST_F(MenuRun, EveryWayBackIntoAFreePlayGameEndsInAGameOver) {
    struct Path {
        const char* name;
        std::string whileFalling;  // opened right after a tap, closed two seconds later
    };
    const Path paths[] = {
        {"Play! alone", ""},
        {"the back key's abandon question", "back\nwait 2\npress NoBTN\n"},
        {"the exit button's abandon question", "press FreePlayExitBTN\nwait 2\npress NoBTN\n"},
        {"the free-play menu", "press FreePlayMenuBTN\nwait 2\npress FreePlayMenuCloseBTN\n"},
        {"the leaderboards", "press LeaderBoardFreeplayBTN\nwait 2\nback\n"},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        fs::remove_all(dir / "prefs");
        std::string script = "wait 1\npress playButton\nwait 1\npress FREEPLAY\nwait 1\npress FreePlayPlayBTN\nwait 1.5\n";
        if (!p.whileFalling.empty()) script += "tap\nwait 0.05\n" + p.whileFalling + "wait 1.5\n";
        ASSERT_TRUE(run(script + LOSE)) << err;
        EXPECT_EQ(err.find("script line"), std::string::npos) << "every press found its button:\n" << err;
        EXPECT_EQ(state["currentGameMode"], "FREEPLAY");
        EXPECT_TRUE(state["isGameOver"].get<bool>()) << "the game went on to its end";
        EXPECT_FALSE(state["isContinuePossible"].get<bool>());
        EXPECT_FALSE(overlay("modalDialog"));
    }
}
