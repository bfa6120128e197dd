// The back key and the way back to the menus. The menu screens attach themselves here; a
// screen that is not there counts as closed.
#include "game/GameControllerScript.h"

#include "engine/Engine.h"
#include "game/ContinueController.h"
#include "game/Overlay.h"
#include "progress/VantroUtils.h"
#include "ui/ModalController.h"
#include "ui/StoreController.h"
#include "ui/WonStarsScreen.h"
#include "progress/Settings.h"

void GameControllerScript::handleBackKey() {
    auto& e = engine();
    if (!e.input().backDown()) return;
    // The same press must not also release a ball.
    nextFire = e.time().time() + exitSpeedRate;
    if (modalDialog && modalDialog->isModalVisible()) {
        modalDialog->closeOrClickNO();
        return;
    }
    if (::StoreController* store = storeController(); store && store->isStoreVisible()) {
        store->hideStore(true);
        return;
    }
    // The info panel stands in front of the continue dialog; it answers through the hook.
    if (isOverlayShown(infoCreditsSetting) && backKeyHook && backKeyHook()) return;
    if (ContinueController* cc = continueController(); cc && cc->isContinueVisible()) {
        cc->hideContinue(true);
        return;
    }
    // The results screen, unless the leaderboards or a menu stand in front of it: after a
    // failed game it replays the level, after a won one it goes back to the stage menu.
    const bool menuInFront = isOverlayShown(LeaderBoardsGUI) || isOverlayShown(freePlaySelector) ||
                             (LevelSelector && LevelSelector->activeInHierarchy());
    if (WonStarsScreen* results = wonStarsScreen(); results && !menuInFront && HUDWonGame->activeInHierarchy()) {
        results->closeWonMessageAndShowMenu(true, false);
        return;
    }
    if (backKeyHook && backKeyHook()) return;
}

engine::Routine GameControllerScript::waitAndExitToHomeScreenWithMenu(float waitFor, bool showAds) {
    co_await engine::waitSeconds(waitFor);
    hideAchievement(achievementInfoImage);
    if (menuHooks.showMenusAfterGame) menuHooks.showMenusAfterGame(showAds);
    if (lastScoreText) lastScoreText->gameObject().setActive(false);
    if (HUDStoryMode) HUDStoryMode->setActive(false);
}

void GameControllerScript::hideLevelMenu(bool playSound) {
    if (menuHooks.hideLevelMenu) menuHooks.hideLevelMenu(playSound);
}

void GameControllerScript::hideStageMenu(bool playSound) {
    if (menuHooks.hideStageMenu) menuHooks.hideStageMenu(playSound);
}

void GameControllerScript::loadFreePlayModeLikeSettings() {
    if (menuHooks.loadFreePlayModeLikeSettings) {
        menuHooks.loadFreePlayModeLikeSettings();
        return;
    }
    // Without the free-play menu the chosen wheel is loaded as it would load it.
    if (!Settings::freePlayWheelName.empty()) loadWheelTheme(Settings::getColorsForWheelInCurrentMode(), Settings::freePlayWheelName);
}

void GameControllerScript::saveStars(int score) {
    Settings::setStarsForStage(Settings::getWheelNameInCurrentMode(), Settings::getColorsForWheelInCurrentMode(), score);
}

engine::GameObject* GameControllerScript::modalObject() const {
    if (modalDialog) return &modalDialog->gameObject();
    return menuHooks.modalObject ? menuHooks.modalObject() : nullptr;
}

void GameControllerScript::CloseModalYesNo() {
    if (modalDialog) {
        if (modalDialog->isModalVisible()) modalDialog->CloseModalYesNo();
    } else if (menuHooks.closeModal) {
        menuHooks.closeModal();
    }
}

ContinueController* GameControllerScript::continueController() const {
    return continueDialog ? continueDialog->getComponent<ContinueController>() : nullptr;
}

::StoreController* GameControllerScript::storeController() const {
    return StoreController ? StoreController->getComponent<::StoreController>() : nullptr;
}

WonStarsScreen* GameControllerScript::wonStarsScreen() const {
    return HUDWonGame ? HUDWonGame->getComponent<WonStarsScreen>() : nullptr;
}

void GameControllerScript::showStore(int tab) {
    if (storeHook) {
        storeHook(tab);
        return;
    }
    if (::StoreController* store = storeController()) store->showStore(tab);
}

void GameControllerScript::showRewardedAdd(const std::string& rewardType) {
    if (rewardedVideoHook) {
        rewardedVideoHook(rewardType);
        return;
    }
    // No video service: what a device without one answers. Offline the question is the
    // network's; online no video is ever ready.
    VantroUtils::NetworkCheck();
    if (!Settings::isNetworkAvailable) {
        InternetForAdsIsNotAvailable("EARNFROMADS", "");
        return;
    }
    CloseModalYesNo();
    if (rewardType == "continues") InternetForAdsIsNotAvailable("EARNFROMADS", tr("GAME.MODAL.ADNOTAVAILABLE.TRYAGAIN"));
    else if (rewardType == "gems") InternetForAdsIsNotAvailable("EARNGEMS", tr("GAME.MODAL.ADNOTAVAILABLE.TRYAGAIN"));
}
