// The back key: one layer in front closes per press; on the home screen it asks to quit, in
// a game it asks to abandon (or, in a story game worth a star, ends it with its stars).
#include "game/GameControllerScript.h"

#include "engine/Engine.h"
#include "game/ContinueController.h"
#include "game/Overlay.h"
#include "progress/Settings.h"
#include "ui/ModalController.h"
#include "ui/StoreController.h"
#include "ui/WonStarsScreen.h"

namespace {
constexpr int STARS_FROM_SCORE = 15;

bool active(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

// Calls a screen's hook; false when the screen has not attached it.
template <class Hook, class... Args>
bool call(const Hook& hook, Args... args) {
    if (!hook) return false;
    hook(args...);
    return true;
}
}  // namespace

void GameControllerScript::handleBackKey() {
    auto& e = engine();
    if (!e.input().backDown()) return;
    // The same press must not also release a ball.
    nextFire = e.time().time() + exitSpeedRate;
    // An overlay of a screen that has not attached its own back step asks the general hook.
    auto foreign = [this](bool handled) {
        if (!handled && backKeyHook) backKeyHook();
    };
    if (modalDialog && modalDialog->isModalVisible()) {
        modalDialog->closeOrClickNO();
    } else if (::StoreController* store = storeController(); store && store->isStoreVisible()) {
        store->hideStore(true);
    } else if (isOverlayShown(infoCreditsSetting)) {
        foreign(call(screenHooks.hideInfoCreditsPanel, true));
    } else if (ContinueController* cc = continueController(); cc && cc->isContinueVisible()) {
        cc->hideContinue(true);
    } else if (isOverlayShown(LeaderBoardsGUI)) {
        foreign(call(screenHooks.leaderBoardsBackKey));
    } else if (isOverlayShown(freePlaySelector)) {
        hideFreePlayMenu();
    } else if (active(LevelSelector)) {
        hideLevelMenu(true);
    } else if (WonStarsScreen* results = wonStarsScreen(); results && active(HUDWonGame)) {
        results->closeWonMessageAndShowMenu(true, false);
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
    } else if (modalDialog) {
        modalDialog->ShowModalYesNo("GOTO_LEVELSELECTOR", ModalButtonsType::YESNO, tr("CODE.MODAL.PLAYMODE.ABANDON"), modalResultMethod(), "");
    }
}

bool GameControllerScript::isUpdateKnownToBeAvailable() {
    return Settings::wasVersionChecked && Settings::isUpdateAvailable && !Settings::userHasUpdatedTheApp;
}

void GameControllerScript::askToQuit() {
    if (!modalDialog) return;
    if (isUpdateKnownToBeAvailable())
        modalDialog->ShowModalYesNo("UPDATEAVAILABLE", ModalButtonsType::YESNO, tr("CODE.VERSIONCHECK.NEWAVAILABLE"), modalResultMethod(), "exitapp");
    else
        modalDialog->ShowModalYesNo("QUIT_APP", ModalButtonsType::YESNO, tr("CODE.MODAL.GAME.EXIT"), modalResultMethod(), "");
}

void GameControllerScript::exitFreePlay() {
    if (modalDialog)
        modalDialog->ShowModalYesNo("GOTO_LEVELSELECTOR", ModalButtonsType::YESNO, tr("CODE.MODAL.PLAYMODE.ABANDON"), modalResultMethod(), "");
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
