// The answers to the game's own dialogs, by dialog id. Every answer closes the dialog unless
// it shows the next question in its place.
#include "game/GameControllerScript.h"

#include "game/ContinueController.h"

#include "l10n/FormatText.h"
#include "progress/Settings.h"

// Only the exact text "YES" is a yes; any other answer counts as no. Ids not matched here go to
// menuAnswer, and when that returns false the dialog is just closed.
void GameControllerScript::ModalResult(const std::string& id, const std::string& btn, const std::string& param) {
    const bool yes = btn == "YES";
    auto close = [this] { screens().closeDialog(); };
    if (id == "SHOW_AD") {
        if (yes) {
            isContinuePaused = true;
            // The video offer closes the dialog or puts its own question in its place.
            showRewardedAdd("continues");
        } else if (param == "askforstore") {
            // No close() here: showGemOffer has just put its question in this dialog's place, and
            // closing would take that one away.
            showGemOffer();
        } else {
            close();
        }
    } else if (id == "EARNFROMADS") {
        if (yes) {
            // Closes before asking for the video, so a question that showRewardedAdd puts up is
            // not closed right after it appears.
            close();
            showRewardedAdd("continues");
        } else {
            showGemOffer();
        }
    } else if (id == "BUY_CONTINUE") {
        // showGemOffer set this flag to true, so a no has to clear it again.
        isContinuePaused = yes;
        if (yes) buyContinue(param);
        // buyContinue may have asked to visit the store instead; that question stays.
        if (!(yes && screens().dialogObject() && screens().dialogId() != "BUY_CONTINUE")) close();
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

// The returned function holds a bare `this`: the controller must outlive every dialog that keeps
// it.
std::function<void(const std::string&, const std::string&, const std::string&)> GameControllerScript::modalResultMethod() {
    return [this](const std::string& i, const std::string& b, const std::string& p) { ModalResult(i, b, p); };
}

// Gems equal to the price are enough for the purchase question; one fewer leads to the store
// question. Either answer comes back through ModalResult.
void GameControllerScript::showGemOffer() {
    isContinuePaused = true;
    auto method = modalResultMethod();
    const long long price = ContinueController::GEMS_PRICE;
    if (Settings::gemsValue >= ContinueController::GEMS_PRICE)
        screens().showDialog("BUY_CONTINUE", ModalButtonsType::YESNO, formatText(tr("CODE.GAME.MODAL.BUYCONTINUES"), {1LL, price}), method,
                             "");
    else
        screens().showDialog("VISIT_STORE", ModalButtonsType::YESNO, formatText(tr("CODE.GAME.MODAL.NOGEMSINFO"), {1LL, price}), method,
                             "");
}

// Returns true when the id is one of its own, whatever the answer did, so ModalResult leaves the
// dialog alone. False means nothing was touched.
bool GameControllerScript::menuAnswer(const std::string& id, bool yes, const std::string& param) {
    auto close = [this] { screens().closeDialog(); };
    if (id == "QUIT_APP") {
        if (yes) quitApplication();
        close();
    } else if (id == "UPDATEAVAILABLE") {
        if (yes) {
            screens().updateInAppStore();
            close();
        } else if (param == "exitapp") {
            // The quit question replaces this one, so this branch must not close.
            screens().showDialog("QUIT_APP", ModalButtonsType::YESNO, tr("CODE.MODAL.GAME.EXIT"), modalResultMethod(), "");
        } else {
            // A parameter of "1" passes true, any other passes false.
            showLevelMenu(param == "1");
            close();
        }
    } else if (id == "GOTO_LEVELSELECTOR") {
        if (yes) abandonGameToMenus();
        close();
    } else if (id == "EARNGEMS") {
        // Closed ahead of EarnOnAds, so nothing it shows is dismissed here; a no still returns
        // true, as the id was handled.
        close();
        if (!yes) return true;
        EarnOnAds("gems");
    } else if (id == "RATE_SHARE") {
        if (yes)
            screens().rateInAppStore();
        else
            screens().shareSocial();
        close();
    } else if (id == "RATE_PROMPT") {
        if (yes) {
            screens().rateInAppStore();
            close();
        } else {
            // The feedback question takes over the dialog, hence no close() on this path.
            showMessageInfo(":-(", 0.5f);
            screens().showDialog("EMAIL_FEEDBACK", ModalButtonsType::YESNO, tr("CODE.MODAL.EMAILFEEDBACK"), modalResultMethod(), "");
        }
    } else if (id == "EMAIL_FEEDBACK") {
        if (yes)
            screens().emailFeedback();
        else
            showMessageInfo(":-(", 0.5f);
        close();
    } else {
        return false;
    }
    return true;
}
