// A game whose scene has no screens at all: every question, menu, panel and link it asks
// for is simply not there, and what the game keeps for itself still happens.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/GameControllerScript.h"
#include "progress/Settings.h"

#include <gtest/gtest.h>

namespace {
// The scene holds a single object with the controller on it, so each lookup of a screen comes back
// empty. The controller pointer is filled in by the scene builder and is usable only once the
// scene has been loaded.
struct NoScreens : ::testing::Test {
    engine::Engine e;
    GameControllerScript* g = nullptr;
    NoScreens() {
        // Settings are static and outlive a test, so each one starts from a reset.
        Settings::reset();
        engine::Log::setQuiet(true);
        // Link commands can then run without opening a browser, and the override below keeps the
        // outcome independent of the machine's network.
        e.platform().setUrlOpeningEnabled(false);
        e.platform().setNetworkReachableOverride(true);
        e.registerScene("bare", [this](engine::Scene& s) { g = &s.create("GameController").addComponent<GameControllerScript>(); });
        e.loadScene("bare");
        e.frame(1.0 / 60.0);
    }
    ~NoScreens() override {
        // The destructor body runs before the engine member is destroyed, so the engine can still
        // be called here.
        e.scene().beginLoad("");
        engine::Log::reset();
    }
};
}  // namespace

TEST_F(NoScreens, QuestionsMenusPanelsAndLinksAreNotThereAndNothingPauses) {
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->modalObject(), nullptr);
    g->askToQuit();
    g->exitFreePlay();
    g->askForAD("");
    g->showGemOffer();
    g->showRewardedAdd("continues");
    for (const char* command :
         {"storeBTN", GameControllerScript::EARN_GEMS_COMMAND, "sharerateBTN", "settingsBTN", "infoBTN", "leaderBoards"})
        g->gameMenuClick(command);
    g->CloseModalYesNo();
    g->ShowLoadingSpinner(true);
    g->CloseLoadingSpinner();
    g->showFreePlayMenu();
    g->hideFreePlayMenu();
    // Each question is answered with YES although no dialog ever asked it.
    for (const char* id : {"QUIT_APP", "RATE_SHARE", "RATE_PROMPT", "EMAIL_FEEDBACK", "UPDATEAVAILABLE", "VISIT_STORE"})
        g->ModalResult(id, "YES", "");
    e.frame(1.0 / 60.0);
    EXPECT_FALSE(g->isGamePaused);
    EXPECT_FALSE(g->isGamePausedTester());
}

TEST_F(NoScreens, AStoryGameKeepsItsStarsWithoutTheStageMenu) {
    // Mode, wheel and colour count together choose where the score is stored, so they are set
    // before saving. A score of 31 is kept as the high score and earns two stars.
    Settings::currentGameMode = GameMode::STORYMODE;
    Settings::currentWheelName = "Hearts";
    Settings::currentColorsNumber = 3;
    g->saveStars(31);
    StageProgress& hearts = *Settings::getStageProgressForName("Hearts");
    EXPECT_EQ(*hearts.highScoreFor(3), 31);
    EXPECT_EQ(*hearts.starsFor(3), 2);
}
