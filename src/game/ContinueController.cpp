/*
 * Offers a lost game's player a way to go on and takes the payment. showContinue works out which
 * options can be paid and covers the rest, update uncovers them when gems or continues arrive, and
 * OnContinueWith charges the player and restarts the game. Closing fades the backdrop first, and
 * deactivateContinue then releases the pause, so game and countdown stay held until the fade ends.
 */
#include "game/ContinueController.h"

#include "engine/Engine.h"
#include "engine/Lookup.h"
#include "engine/TweenShortcuts.h"
#include "game/GameControllerScript.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "protocol/Replay.h"

void ContinueController::showCostInfo(engine::GameObject* option, bool on) {
    if (!option) return;
    if (engine::Transform* info = option->transform().find("ContinueCostInfo")) info->gameObject().setActive(on);
}

// A covered option takes no press and no focus: its cover stands for it.
void ContinueController::blockCoveredOptions() {
    // Runs after the covers have been set, as it reads their state. An option without a cover
    // object stays enabled, and a missing option is skipped.
    for (auto [option, cover] : {std::pair{creditsContinue, creditsContinueDisabled}, std::pair{gemsContinue, gemsContinueDisabled},
                                 std::pair{videoAdContinue, videoAdContinueDisabled}})
        if (auto* b = option ? option->getComponent<engine::Button>() : nullptr) b->setEnabled(!(cover && cover->activeSelf()));
}

void ContinueController::setContinueVisible(bool visible) {
    isContinueVisibleVal = visible;
    if (gameController) gameController->isGamePaused = visible;
}

void ContinueController::showContinue() {
    setActive(iosCancelButton, false);
    // A second call while the dialog is shown closes it.
    if (isContinueVisibleVal) {
        hideContinue(false);
        return;
    }
    const bool noStock = Settings::bonusContinueCount <= 0;
    setActive(creditsContinueDisabled, noStock);
    const bool hints = Settings::gemsValue >= HINT_GEMS;
    setActive(engine::childAt(creditsContinueDisabled, 0), hints);
    setActive(engine::childAt(creditsContinueDisabled, 1), hints);
    // The notice that no continue is left shares their place.
    setActive(engine::childAt(creditsContinueDisabled, 2), !hints);
    setActive(gemsContinueDisabled, Settings::gemsValue < GEMS_PRICE);
    setActive(videoAdContinueDisabled, !(gameController && gameController->isRewardedVideoReady()));
    // The cover gives one of two reasons: no network, or a network but no video ready. The network
    // state is refreshed first so that the right one shows.
    if (videoAdContinueDisabled && videoAdContinueDisabled->activeSelf()) {
        VantroUtils::NetworkCheck();
        setActive(engine::childAt(videoAdContinueDisabled, 0), !Settings::isNetworkAvailable);
        setActive(engine::childAt(videoAdContinueDisabled, 1), Settings::isNetworkAvailable);
    } else {
        setActive(engine::childAt(videoAdContinueDisabled, 0), false);
        setActive(engine::childAt(videoAdContinueDisabled, 1), false);
    }
    showCostInfo(creditsContinue, !noStock);
    showCostInfo(gemsContinue, Settings::gemsValue >= GEMS_PRICE);
    showCostInfo(videoAdContinue, !(videoAdContinueDisabled && videoAdContinueDisabled->activeSelf()));
    blockCoveredOptions();

    engine::GameObject* self = &gameObject();
    if (auto* backdrop = self->getComponent<engine::Image>()) {
        // A fade-out may still be running, and its completion would deactivate the dialog just
        // being opened.
        engine().tweens().killTarget(backdrop, false);
        backdrop->color.a = 0;
        engine::fade(engine().tweens(), *backdrop, BACKDROP_ALPHA, 0.5f)->onStart([self] { self->setActive(true); });
    } else {
        self->setActive(true);
    }
    if (gameController) {
        gameController->playAudio("game", "menu_open", 1.0f);
        gameController->isContinuePaused = true;
    }
    setContinueVisible(true);
}

// The dialog still counts as visible during the fade, so a further call in that time simply starts
// the fade again. Without a backdrop it closes at once.
void ContinueController::hideContinue(bool) {
    if (!isContinueVisibleVal) return;
    auto* backdrop = gameObject().getComponent<engine::Image>();
    if (!backdrop) {
        deactivateContinue();
        return;
    }
    engine().tweens().killTarget(backdrop, false);
    engine::fade(engine().tweens(), *backdrop, 0.0f, 0.3f)->onComplete([this] { deactivateContinue(); });
}

void ContinueController::deactivateContinue() {
    // Has to come before setContinueVisible clears the flag it tests, so that a dialog not shown
    // leaves the countdown alone.
    if (isContinueVisibleVal && gameController) gameController->isContinuePaused = false;
    setContinueVisible(false);
    gameObject().setActive(false);
}

// Checks the price again before charging: 250 gems become 150, while 99 buy nothing and the dialog
// just closes. Results are saved and the payment kind is set before the restart. The video option
// only asks for the video here and charges nothing.
void ContinueController::OnContinueWith(const std::string& how) {
    GameControllerScript* g = gameController;
    if (g && how == "gems") {
        if (Settings::gemsValue >= GEMS_PRICE) {
            Settings::gemsValue -= GEMS_PRICE;
            g->updateGemsText();
            Settings::saveUserResults();
            g->continuePayment = static_cast<int>(online::ContinuePayment::Gems);
            g->restartNowHere(true);
        }
    } else if (g && how == "credits") {
        if (Settings::bonusContinueCount > 0) {
            g->continueAddDel(-1);
            Settings::saveUserResults();
            g->continuePayment = static_cast<int>(online::ContinuePayment::Stock);
            g->restartNowHere(true);
        }
    } else if (g && how == "videoad") {
        g->showRewardedAdd("continueForAd");
    }
    hideContinue(false);
}

void ContinueController::OnBuyClick(const std::string& gemsorcredits) {
    if (!gameController) return;
    // The pack of ten continues is sold on the free-play tab; the stages tab sells nothing.
    gameController->showStore(gemsorcredits == "gems" ? 0 : gemsorcredits == "credits" ? 2 : -1);
}

// Only takes covers away, for example after a purchase in the store; showContinue alone puts them
// on. The video's cover keeps the state it had on opening.
void ContinueController::update() {
    if (creditsContinueDisabled && creditsContinueDisabled->activeSelf() && Settings::bonusContinueCount > 0)
        creditsContinueDisabled->setActive(false);
    showCostInfo(creditsContinue, !(creditsContinueDisabled && creditsContinueDisabled->activeSelf()));
    if (gemsContinueDisabled && gemsContinueDisabled->activeSelf() && Settings::gemsValue >= GEMS_PRICE)
        gemsContinueDisabled->setActive(false);
    showCostInfo(gemsContinue, !(gemsContinueDisabled && gemsContinueDisabled->activeSelf()));
    blockCoveredOptions();
    // Set again on each frame, so the countdown stays held even if other code lets it go.
    // deactivateContinue must therefore also deactivate the object, or this line would undo its
    // release.
    if (gameController) gameController->isContinuePaused = true;
}
