// The back key: one layer in front closes per press; on the home screen it asks to quit, in
// a game it asks to abandon (or, in a story game worth a star, ends it with its stars).
#include "game/GameControllerScript.h"

#include "engine/Engine.h"
#include "game/ContinueController.h"
#include "game/Overlay.h"
#include "progress/Settings.h"

namespace {
constexpr int STARS_FROM_SCORE = 15;

bool active(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
}  // namespace

void GameControllerScript::handleBackKey() {
    auto& e = engine();
    if (!e.input().backDown()) return;
    // The same press must not also release a ball.
    nextFire = e.time().time() + exitSpeedRate;
    GameScreens& s = screens();
    if (s.isDialogVisible()) {
        s.dialogBackKey();
    } else if (s.isStoreVisible()) {
        s.hideStore(true);
    } else if (isOverlayShown(infoCreditsSetting)) {
        s.hideInfoCreditsPanel(true);
    } else if (ContinueController* cc = continueController(); cc && cc->isContinueVisible()) {
        cc->hideContinue(true);
    } else if (isOverlayShown(LeaderBoardsGUI)) {
        s.leaderBoardsBackKey();
    } else if (isOverlayShown(freePlaySelector)) {
        hideFreePlayMenu();
    } else if (active(LevelSelector)) {
        hideLevelMenu(true);
    } else if (active(HUDWonGame) && s.closeResults()) {
        // The results screen went back to the menus.
    } else if (active(StageMenuSelector)) {
        hideStageMenu(false);
        showLevelMenu(true);
    } else if (isGameOver && !isContinuePossible) {
        askToQuit();
    } else if (Settings::currentGameMode == GameMode::STORYMODE && scoreValue >= STARS_FROM_SCORE) {
        if (isGameOver) {
            // Lost and counting down: the game's records were taken when it ended.
            if (continueRoutine) stopRoutine(continueRoutine);
            continueRoutine = 0;
            showContinue(false);
        } else {
            GameOver(false, false, true);
        }
        onPlayButtonClick(false);
    } else {
        s.showDialog("GOTO_LEVELSELECTOR", ModalButtonsType::YESNO, tr("CODE.MODAL.PLAYMODE.ABANDON"), modalResultMethod(), "");
    }
}

bool GameControllerScript::isUpdateKnownToBeAvailable() {
    return Settings::wasVersionChecked && Settings::isUpdateAvailable && !Settings::userHasUpdatedTheApp;
}

void GameControllerScript::askToQuit() {
    if (isUpdateKnownToBeAvailable())
        screens().showDialog("UPDATEAVAILABLE", ModalButtonsType::YESNO, tr("CODE.VERSIONCHECK.NEWAVAILABLE"), modalResultMethod(),
                             "exitapp");
    else
        screens().showDialog("QUIT_APP", ModalButtonsType::YESNO, tr("CODE.MODAL.GAME.EXIT"), modalResultMethod(), "");
}

void GameControllerScript::exitFreePlay() {
    screens().showDialog("GOTO_LEVELSELECTOR", ModalButtonsType::YESNO, tr("CODE.MODAL.PLAYMODE.ABANDON"), modalResultMethod(), "");
}

void GameControllerScript::abandonGameToMenus() {
    showContinue(false);
    isContinuePossible = false;
    isContinuePaused = false;
    // The countdown must not reach its end step and open the results or restart.
    if (continueRoutine) stopRoutine(continueRoutine);
    continueRoutine = 0;
    if (isGameOver) {
        // Lost or finished already: its records and gifts were taken then, so only the way
        // back to the menus is left (a second game over would pay the gifts twice).
        startRoutine(waitAndExitToHomeScreenWithMenu(0, true));
    } else {
        GameOver(false, false, false);
    }
    if (HUDStats) HUDStats->setActive(false);
    if (HUDStoryMode) HUDStoryMode->setActive(false);
}

void GameControllerScript::quitApplication() { engine().platform().requestQuit(); }
