#include "app/scene/GameScene.h"

#include "game/VideoAdListener.h"

#include "app/GameServices.h"
#include "app/scene/FreePlayMenu.h"
#include "app/scene/HomeScreen.h"
#include "app/scene/InfoPanel.h"
#include "app/scene/LeaderBoards.h"
#include "app/scene/LevelMenu.h"
#include "app/scene/ModalDialog.h"
#include "app/scene/ResultsScreen.h"
#include "app/scene/SceneScreens.h"
#include "app/scene/Spinner.h"
#include "app/scene/StageMenu.h"
#include "app/scene/Store.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "game/GameControllerScript.h"
#include "game/scene/ContinueDialog.h"
#include "game/scene/GameWorld.h"
#include "progress/VantroUtils.h"
#include "ui/FiguresHiddenWhileShown.h"
#include "ui/HiddenWhileShown.h"
#include "ui/WonStarsScreen.h"

namespace {
// Sharing for the results screen.
void wireLinks(GameControllerScript& c) {
    if (auto* results = c.HUDWonGame ? c.HUDWonGame->getComponent<WonStarsScreen>() : nullptr) {
        results->shareSocialHook = [](const std::string& title, const std::string& descr) {
            VantroUtils::shareSocial(title, descr, "", "", nullptr);
        };
    }
}

// What of the game would show through the dimmed backdrops of the results screen and the
// continue dialog: the running game's figures and messages, the prompt, the side buttons.
void hideUnderScreens(GameControllerScript& c) {
    auto hide = [](engine::GameObject* o, std::vector<const engine::GameObject*> screens) {
        if (o) o->addComponent<HiddenWhileShown>().screens = std::move(screens);
    };
    for (engine::GameObject* o : {c.HUDStoryMode, c.scoreText ? &c.scoreText->gameObject() : nullptr,
                                  c.lastScoreText ? &c.lastScoreText->gameObject() : nullptr, c.playButton})
        hide(o, {c.HUDWonGame});
    for (engine::GameObject* o : {c.levelUpText, c.achievementInfoImage, c.continueTextObject}) hide(o, {c.HUDWonGame, c.continueDialog});
    if (c.freePlaySelector)
        for (int i = 0; i < 3 && i < c.freePlaySelector->transform().childCount(); ++i)
            hide(&c.freePlaySelector->transform().child(i)->gameObject(), {c.continueDialog});
}

// The results' stars and captions stand where the seasonal figures fly.
void hideFiguresUnderResults(engine::Scene& scene, GameControllerScript& c) {
    auto& figures = scene.create("SeasonalFiguresUnderResults").addComponent<FiguresHiddenWhileShown>();
    figures.screens = {c.HUDWonGame};
    figures.figures = {&c.ChristmasSantaAnim, &c.prefabChristmasSnowAnim, &c.prefabHalloweenBatAnim};
}
}  // namespace

GameControllerScript& buildGameScene(engine::Scene& scene, GameServices& services) {
    if (services.seed) {
        scene.engine().random().seed(*services.seed);
        scene.engine().tweens().seed(*services.seed);
    }
    auto [camera, c] = buildCameraAndController(scene);
    c.translator = services.translator.get();
    c.serverHost = services.serverAddress();
    SceneScreens::of(c);

    // Kept across scenes; the copy a reloaded game scene makes destroys itself.
    auto& ads = scene.create("VideoAdListener");
    ads.addComponent<VideoAdListener>().testMode = services.videoTestMode;

    auto& canvas = buildGameWorld(scene, camera, c);
    // The menus, over the HUD and under the results screen and the dialogs.
    buildHomeScreen(scene, canvas, c);
    buildFreePlayMenu(scene, canvas, c);
    buildLevelMenu(scene, canvas, c);
    buildStageMenu(scene, canvas, c);
    // Drawn over them in this order: the results screen, the continue dialog, the
    // leaderboards, the store (opened from both), the info and settings panel, the question,
    // the spinner.
    buildResultsScreen(scene, canvas, c);
    buildContinueDialog(scene, canvas, c);
    buildLeaderBoards(scene, canvas, c, {services.serverAddress(), services.hashSalt});
    buildStore(scene, canvas, c);
    buildInfoPanel(scene, canvas, c);
    buildModalDialog(scene, canvas, c);
    buildSpinner(scene, canvas, c);
    wireLinks(c);
    hideUnderScreens(c);
    hideFiguresUnderResults(scene, c);
    return c;
}
