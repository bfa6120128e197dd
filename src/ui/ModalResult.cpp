// The answers to the game's own dialogs, by dialog id. Every answer closes the dialog unless
// it shows the next question in its place.
#include "game/GameControllerScript.h"

#include "game/ContinueController.h"

#include "l10n/FormatText.h"
#include "progress/Settings.h"
#include "ui/ModalController.h"

// Tries the ids of the continue dialogs first, then menuAnswer, and closes on an id that neither
// knows. A branch that puts up another question must not close afterwards: both use the same
// dialog, and the close would take the new question away.
void GameControllerScript::ModalResult(const std::string& id, const std::string& btn, const std::string& param) {
    const bool yes = btn == "YES";
    auto close = [this] {
        if (modalDialog) modalDialog->CloseModalYesNo();
    };
    if (id == "SHOW_AD") {
        if (yes) {
            isContinuePaused = true;
            // The video offer closes the dialog or puts its own question in its place.
            showRewardedAdd("continues");
        } else if (param == "askforstore") {
            // No close here, as showGemOffer puts its own question in the dialog.
            showGemOffer();
        } else {
            close();
        }
    } else if (id == "EARNFROMADS") {
        if (yes) {
            // Closed before the video offer, which may put up a question that a later close would
            // remove.
            close();
            showRewardedAdd("continues");
        } else {
            showGemOffer();
        }
    } else if (id == "BUY_CONTINUE") {
        isContinuePaused = yes;
        // A changed messageID is the sign that another question has come up, and the close is then
        // skipped. After a no, or with the id still BUY_CONTINUE, the dialog closes.
        if (yes) buyContinue(param);
        // buyContinue may have asked to visit the store instead; that question stays.
        if (!(yes && modalDialog && modalDialog->messageID != "BUY_CONTINUE")) close();
    } else if (id == "VISIT_STORE") {
        isContinuePaused = yes;
        if (yes) showStore(0);
        close();
    } else if (menuAnswer(id, yes, param)) {
        // Answered by the home-screen and menu rows below.
    } else {
        close();
    }
}

// The returned method holds a plain pointer to this object and is stored in the dialog, so this
// object must still exist when a button is pressed.
std::function<void(const std::string&, const std::string&, const std::string&)> GameControllerScript::modalResultMethod() {
    return [this](const std::string& i, const std::string& b, const std::string& p) { ModalResult(i, b, p); };
}

void GameControllerScript::showGemOffer() {
    isContinuePaused = true;
    if (!modalDialog) return;
    auto method = modalResultMethod();
    // Holding exactly the price is enough for the purchase question; one gem less leads to the
    // store question. Both texts are filled with 1 and the price.
    if (Settings::gemsValue >= ContinueController::GEMS_PRICE)
        modalDialog->ShowModalYesNo("BUY_CONTINUE", ModalButtonsType::YESNO,
                                    formatText(tr("CODE.GAME.MODAL.BUYCONTINUES"), {1LL, static_cast<long long>(ContinueController::GEMS_PRICE)}), method, "");
    else
        modalDialog->ShowModalYesNo("VISIT_STORE", ModalButtonsType::YESNO,
                                    formatText(tr("CODE.GAME.MODAL.NOGEMSINFO"), {1LL, static_cast<long long>(ContinueController::GEMS_PRICE)}), method, "");
}

// Returns true for an id it has dealt with, including answers that leave a new question open, so
// that ModalResult doesn't close the dialog after it. False leaves the closing to the caller.
bool GameControllerScript::menuAnswer(const std::string& id, bool yes, const std::string& param) {
    auto close = [this] {
        if (modalDialog) modalDialog->CloseModalYesNo();
    };
    // A hook that was never set is skipped, since calling an empty std::function throws.
    auto hook = [](const std::function<void()>& h) {
        if (h) h();
    };
    if (id == "QUIT_APP") {
        if (yes) quitApplication();
        close();
    } else if (id == "UPDATEAVAILABLE") {
        if (yes) {
            hook(screenHooks.updateInAppStore);
            close();
        } else if (param == "exitapp") {
            // Turning down the update leads to the quit question in the same dialog, so this path
            // has no close.
            if (modalDialog) modalDialog->ShowModalYesNo("QUIT_APP", ModalButtonsType::YESNO, tr("CODE.MODAL.GAME.EXIT"), modalResultMethod(), "");
        } else {
            // The parameter is a flag in text form: "1" passes true, and any other value that gets
            // this far passes false.
            showLevelMenu(param == "1");
            close();
        }
    } else if (id == "GOTO_LEVELSELECTOR") {
        if (yes) abandonGameToMenus();
        close();
    } else if (id == "EARNGEMS") {
        // Both answers close, and do so before EarnOnAds runs, so that nothing it shows in the
        // dialog is closed again.
        close();
        if (!yes) return true;
        EarnOnAds("gems");
    } else if (id == "RATE_SHARE") {
        // NO is a choice of its own here, not a refusal: YES rates, NO shares, and either one
        // closes.
        hook(yes ? screenHooks.rateInAppStore : screenHooks.shareSocial);
        close();
    } else if (id == "RATE_PROMPT") {
        if (yes) {
            hook(screenHooks.rateInAppStore);
            close();
        } else {
            // A no moves on to the feedback question, which takes over the open dialog; only the
            // yes branch closes it.
            showMessageInfo(":-(", 0.5f);
            if (modalDialog)
                modalDialog->ShowModalYesNo("EMAIL_FEEDBACK", ModalButtonsType::YESNO, tr("CODE.MODAL.EMAILFEEDBACK"), modalResultMethod(), "");
        }
    } else if (id == "EMAIL_FEEDBACK") {
        if (yes) hook(screenHooks.emailFeedback);
        else showMessageInfo(":-(", 0.5f);
        close();
    } else {
        return false;
    }
    return true;
}
