// The player's account: the "logupd" sent whenever the screen opens, the login and
// registration panel, "signup", and the colours that tell the player what a field lacks.
// The password is kept only as its digest, and neither ever reaches the log.
#include "online/LeaderBoardsController.h"
#include "online/ReplayOutbox.h"

#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Lookup.h"
#include "engine/TweenShortcuts.h"
#include "game/GameControllerScript.h"
#include "l10n/FormatText.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "protocol/Crypt.h"
#include "protocol/ServerMessages.h"
#include "protocol/UserNames.h"
#include "themes/Constants.h"
#include "ui/ModalController.h"
#include "ui/ScreensOfGame.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr float PANEL_SECONDS = 0.5f, PANEL_DELAY = 0.1f;

using engine::rectOf;

size_t characters(const std::string& s) { return online::characterCount(s); }

std::string trimmedBlanks(const std::string& s) {
    // Only spaces are trimmed, not tabs. For "  Ann Lee " the first kept index is 2 and the last
    // 8, so 7 characters remain. Text of blanks alone returns early, because substr throws when
    // its start lies past the end.
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 can be where char is signed.
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

std::string statusOf(const online::ServerReply& reply) {
    // A status that is absent or not a string becomes "", which matches none of the cases the
    // callers test for.
    auto it = reply.json.find("status");
    return it != reply.json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// What a failed request leaves in the log: the transport's error, or the server's "error".
void logFailure(const engine::HttpRequest& request, const char* transportPrefix, const char* replyPrefix) {
    // The transport's error comes first. Otherwise only the bare body "error" is logged, so the
    // contents of other replies stay out of the log.
    if (!request.error().empty())
        VantroUtils::MyLogger(transportPrefix + request.error());
    else if (request.text() == "error")
        VantroUtils::MyLogger(std::string(replyPrefix) + request.text());
}
}  // namespace

engine::InputField* LeaderBoardsController::field(engine::GameObject* panel, const std::string& name) const {
    // Looked up by name at each call and null when the panel, the object or its input field is not
    // there, so callers check the result before using it.
    engine::GameObject* o = panel ? VantroUtils::Find(panel, name, true) : nullptr;
    return o ? o->getComponent<engine::InputField>() : nullptr;
}

engine::Toggle* LeaderBoardsController::toggle(engine::GameObject* panel, const std::string& name) const {
    engine::GameObject* o = panel ? VantroUtils::Find(panel, name, true) : nullptr;
    return o ? o->getComponent<engine::Toggle>() : nullptr;
}

void LeaderBoardsController::colorPlaceholder(engine::GameObject* panel, const std::string& fieldName, engine::Color color) {
    // A gap anywhere in the chain from panel to field to placeholder to text makes this do
    // nothing, so callers need no checks of their own.
    engine::GameObject* f = panel ? VantroUtils::Find(panel, fieldName, true) : nullptr;
    engine::GameObject* placeholder = f ? VantroUtils::Find(f, "Placeholder", true) : nullptr;
    if (auto* t = placeholder ? placeholder->getComponent<engine::Text>() : nullptr) t->color = color;
}

std::string LeaderBoardsController::accountUrl(const nlohmann::ordered_json& message) const {
    return online::buildRequestUrl(serverHost, online::ACCOUNT_ENDPOINT, message, applicationId);
}

// The panel is active from the press that opens it until its closing slide ends, so it also counts
// as open while it moves.
bool LeaderBoardsController::isLoginPanelOpen() const { return LoginRegisterPanel && LoginRegisterPanel->activeSelf(); }

// ---- Login ----

void LeaderBoardsController::CheckCurrentPlayer() {
    // Refreshed first, because the login form may have written a new name and digest to Settings
    // just before calling this.
    playerProfile.UpdateLocalProfile();
    // A login of "?" or "" means there is no account to check: no request goes out, but the board
    // and the user strip are still brought up to date.
    if (playerProfile.login == "?" || playerProfile.login.empty()) {
        playerProfile.isLoggedIn = false;
        UpdateCurrentLeaderBoard(false);
        UpdateUserInfoAcrossTabs();
        return;
    }
    if (!sendsTotals()) {
        // The server would drop totals without a valid hash while still saying "ok": send
        // nothing, and the strip tells the player why.
        VantroUtils::MyLogger("online: no integrity salt in this build; totals are not sent");
        playerProfile.isLoggedIn = false;
        // An open panel means the player has just tried to log in, so the attempt is answered with
        // a message; a check made with the panel closed stays quiet.
        if (isLoginPanelOpen()) {
            HideLoginRegisterPanel();
            showMessageInfo("CODE.LEADERBOARD.SCORESNOTSENT");
        }
        UpdateCurrentLeaderBoard(false);
        UpdateUserInfoAcrossTabs();
        return;
    }
    startRoutine(TryToLoginPlayer(accountUrl(online::logupdMessage(playerProfile, applicationId, hashSalt))));
}

// The URL is taken by value because the routine goes on after the caller's temporary string is
// gone; a reference would dangle after the co_await.
engine::Routine LeaderBoardsController::TryToLoginPlayer(std::string urlToBackend) {
    showLoadingSpinner();
    auto request = send(urlToBackend, online::ACCOUNT_REPLY_LIMIT);
    co_await engine::waitFor(request);
    const online::ServerReply reply = online::acceptReply(request->error(), request->text(), online::ReplyPacking::Packed);
    logFailure(*request, " login error: ", " login reply error: ");
    // Closed before the reply is sorted out, so the early co_return below cannot leave the spinner
    // turning.
    closeLoadingSpinner();
    if (!reply.hasReply()) {
        // The login panel is left open with what was typed, so the player can try again.
        playerProfile.isLoggedIn = false;
    } else if (!reply.isJson()) {
        VantroUtils::MyLogger(" login reply is not JSON");
        // Ends here with the login state, the board and the user strip as they were before the
        // request.
        co_return;
    } else {
        // A status other than "ok" or "nouser" changes no login state but still reaches the
        // refresh at the end.
        const std::string status = statusOf(reply);
        if (status == "ok") {
            playerProfile.isLoggedIn = true;
            // A replay a failed send left behind gets its next chance now.
            if (auto* outbox = gameObject().getComponent<ReplayOutbox>()) outbox->retry();
            // Has to come before the refresh at the end, which would otherwise still find the
            // boards filled from before the login.
            leaderBoards.EmptyAllLeaderboards();
            if (isLoginPanelOpen()) {
                HideLoginRegisterPanel();
                showMessageInfo("CODE.LEADERBOARD.LOGGEDIN");
            }
        } else if (status == "nouser") {
            playerProfile.isLoggedIn = false;
            // The same test as for "ok": only a player who is waiting at the panel is told about
            // the result.
            if (isLoginPanelOpen()) {
                HideLoginRegisterPanel();
                showMessageInfo("CODE.LEADERBOARD.BADLOGINDATA");
            }
        }
    }
    UpdateCurrentLeaderBoard(false);
    UpdateUserInfoAcrossTabs();
}

void LeaderBoardsController::OnLoginRegisterButtonClick() {
    // Colours left by an earlier attempt are taken back first, so that only the faults of this one
    // are marked.
    for (const char* name : {"UserName", "Password"}) colorPlaceholder(LoginPanel, name, Constants::PlaceHolderColorForText);
    for (const char* name : {"ConfirmPassword", "Email"}) colorPlaceholder(RegisterPanel, name, Constants::PlaceHolderColorForText);
    engine::GameObject* legal = RegisterPanel ? VantroUtils::Find(RegisterPanel, "Legal", true) : nullptr;
    engine::GameObject* legalLabel = legal ? VantroUtils::Find(legal, "Label", true) : nullptr;
    if (auto* t = legalLabel ? legalLabel->getComponent<engine::Text>() : nullptr) t->color = Constants::colorWhite;

    // The panel has one button for both jobs; the toggle decides, and registering reads the name
    // and password from the same two fields.
    if (engine::Toggle* reg = toggle(LoginPanel, "RegisterToggle"); reg && reg->isOn()) {
        RegisterNewPlayer();
        return;
    }
    engine::InputField* user = field(LoginPanel, "UserName");
    engine::InputField* pass = field(LoginPanel, "Password");
    if (user && pass && !user->text().empty() && characters(pass->text()) >= MIN_PASSWORD_LENGTH) {
        // Both go into Settings before the check, since CheckCurrentPlayer takes no arguments and
        // works from the refreshed profile. The length is tested on the typed password, because a
        // digest has the same length whatever was typed.
        Settings::userAccountLogin = user->text();
        Settings::userAccountPassword = online::GetSha256HashOnly(pass->text());
        CheckCurrentPlayer();
    } else {
        // Both fields are marked whichever of them failed the test.
        colorPlaceholder(LoginPanel, "UserName", Constants::ErrorColorForText);
        colorPlaceholder(LoginPanel, "Password", Constants::ErrorColorForText);
    }
}

// ---- Registration ----

void LeaderBoardsController::RegisterNewPlayer() {
    // The checks below run in order and stop at the first failure, each with its own dialog:
    // incomplete or unequal entries, a short password, an unusable name, then a newsletter without
    // an email. Nothing is sent until all of them pass.
    engine::InputField* user = field(LoginPanel, "UserName");
    engine::InputField* pass = field(LoginPanel, "Password");
    engine::InputField* confirm = field(RegisterPanel, "ConfirmPassword");
    engine::InputField* publicName = field(RegisterPanel, "PublicName");
    engine::InputField* email = field(RegisterPanel, "Email");
    engine::Toggle* newsletter = toggle(RegisterPanel, "Newsletter");
    engine::Toggle* legal = toggle(RegisterPanel, "Legal");
    // May be null, in which case the colours alone show what is wrong.
    ModalController* dialog = gameDialog(gameController);
    auto method = [this](const std::string& i, const std::string& b, const std::string& p) { ModalResult(i, b, p); };

    // The null tests stand first, so the short-circuit keeps the later terms from using a null
    // field. Past this check user, pass, confirm and legal are known to exist; publicName, email
    // and newsletter may still be null and are tested where they are used.
    const bool missing = !user || !pass || !confirm || user->text().empty() || pass->text().empty() || confirm->text().empty() ||
                         pass->text() != confirm->text() || !legal || !legal->isOn();
    if (missing) {
        for (const char* name : {"UserName", "Password"}) colorPlaceholder(LoginPanel, name, Constants::ErrorColorForText);
        colorPlaceholder(RegisterPanel, "ConfirmPassword", Constants::ErrorColorForText);
        engine::GameObject* label = legal ? VantroUtils::Find(&legal->gameObject(), "Label", true) : nullptr;
        if (auto* t = label ? label->getComponent<engine::Text>() : nullptr) t->color = Constants::ErrorColorForText;
        if (dialog)
            dialog->ShowModalYesNo(DATA_MISSING_ID, ModalButtonsType::OK,
                                   tr("CODE.LEADERBOARD.ACCOUNTFIELDS1") + " " + tr("CODE.LEADERBOARD.ACCOUNTFIELDS2"), method, "");
        return;
    }
    // The same rule as logging in: an account with a shorter password could never log in.
    if (characters(pass->text()) < MIN_PASSWORD_LENGTH) {
        colorPlaceholder(LoginPanel, "Password", Constants::ErrorColorForText);
        colorPlaceholder(RegisterPanel, "ConfirmPassword", Constants::ErrorColorForText);
        // The lines above colour only the placeholders; this colours the typed text, and through
        // it the confirmation's as well.
        OnPasswordValueChange();
        if (dialog)
            dialog->ShowModalYesNo(DATA_MISSING_ID, ModalButtonsType::OK,
                                   formatText(tr("CODE.LEADERBOARD.PASSWORDSHORT"), {static_cast<long long>(MIN_PASSWORD_LENGTH)}), method,
                                   "");
        return;
    }
    // The name the account is made with is the one the field then shows: in NFC, no blanks
    // around it. A name that would lose characters is refused rather than changed.
    const std::string typed = trimmedBlanks(user->text());
    // Cleaning may change how the name is written but not its key: if the keys of the typed and
    // the cleaned name differ, the name is refused. Blanks are trimmed before the comparison, so
    // they alone never cause a refusal.
    const std::string name = online::cleanName(typed);
    if (!online::isAcceptableNewUserName(name) || online::userNameKey(name) != online::userNameKey(typed)) {
        colorPlaceholder(LoginPanel, "UserName", Constants::ErrorColorForText);
        if (dialog) dialog->ShowModalYesNo(DATA_MISSING_ID, ModalButtonsType::OK, tr("CODE.LEADERBOARD.BADUSERNAME"), method, "");
        return;
    }
    if (name != user->text()) user->setText(name);
    const bool wantsNews = newsletter && newsletter->isOn();
    const std::string mail = email ? email->text() : std::string();
    // The email is required only for the newsletter; without it an empty address goes through.
    if (wantsNews && mail.empty()) {
        colorPlaceholder(RegisterPanel, "Email", Constants::ErrorColorForText);
        if (dialog) dialog->ShowModalYesNo(DATA_MISSING_ID, ModalButtonsType::OK, tr("CODE.LEADERBOARD.ACCOUNTEMAIL"), method, "");
        return;
    }
    // The values follow the member order of SignupForm. The first four are all strings, so
    // swapping two would still compile and send them under the wrong names. The password is still
    // plain here; signupMessage turns it into its digest.
    online::SignupForm form{name, pass->text(), publicName ? publicName->text() : std::string(), mail, wantsNews};
    startRoutine(TryToCreatePlayerAccount(accountUrl(online::signupMessage(form, applicationId))));
}

engine::Routine LeaderBoardsController::TryToCreatePlayerAccount(std::string urlToBackend) {
    showLoadingSpinner();
    auto request = send(urlToBackend, online::ACCOUNT_REPLY_LIMIT);
    co_await engine::waitFor(request);
    const online::ServerReply reply = online::acceptReply(request->error(), request->text(), online::ReplyPacking::Packed);
    logFailure(*request, " create account error: ", "create account reply error: ");
    closeLoadingSpinner();
    // Without a JSON reply the player gets no message, and the login state and boards stay
    // untouched.
    if (!reply.isJson()) co_return;
    const std::string status = statusOf(reply);
    if (status == "ok") {
        // A new account does not log the player in; that takes a login with the new name and
        // password, so the toggle below goes back to logging in.
        playerProfile.isLoggedIn = false;
        leaderBoards.EmptyAllLeaderboards();
        if (RegisterPanel && RegisterPanel->activeSelf())
            if (engine::Toggle* reg = toggle(LoginPanel, "RegisterToggle")) reg->setIsOn(false);
        showMessageInfo("CODE.LEADERBOARD.ACCOUNTCREATED");
    } else if (lower(status).find("error") != std::string::npos) {
        // A refusal is any status containing "error" in whatever case, so "Error: name" counts.
        // Other statuses show no message and only refresh the board and strip.
        playerProfile.isLoggedIn = false;
        VantroUtils::MyLogger("create account refused: " + status);
        showMessageInfo("CODE.LEADERBOARD.BADDATA");
    }
    UpdateCurrentLeaderBoard(false);
    UpdateUserInfoAcrossTabs();
}

void LeaderBoardsController::ModalResult(const std::string& id, const std::string& btn, const std::string& param) {
    // Only the dialogs opened by the registration checks use this id, and they have a single OK
    // button, so neither the button nor the parameter matters.
    if (id != DATA_MISSING_ID) return;
    if (ModalController* dialog = gameDialog(gameController)) dialog->CloseModalYesNo();
}

// ---- Field feedback ----

void LeaderBoardsController::OnPasswordValueChange() {
    if (engine::InputField* pass = field(LoginPanel, "Password"); pass && pass->textComponent)
        pass->textComponent->color =
            characters(pass->text()) >= MIN_PASSWORD_LENGTH ? Constants::AllowedColorForText : Constants::ErrorColorForText;
    // The confirmation is judged against this password, so a change here can turn it right or
    // wrong without it being edited.
    OnConfirmPasswordValueChange();
}

void LeaderBoardsController::OnConfirmPasswordValueChange() {
    engine::InputField* pass = field(LoginPanel, "Password");
    engine::InputField* confirm = field(RegisterPanel, "ConfirmPassword");
    if (!confirm || !confirm->textComponent) return;
    // Being equal is not enough: two matching passwords that are too short keep the error colour,
    // in line with the length rule in RegisterNewPlayer.
    const bool bad = !pass || confirm->text() != pass->text() || characters(confirm->text()) < MIN_PASSWORD_LENGTH;
    confirm->textComponent->color = bad ? Constants::ErrorColorForText : Constants::AllowedColorForText;
}

std::string LeaderBoardsController::filterPublicName(const std::string& text) { return online::cleanName(text); }

void LeaderBoardsController::OnPublicNameTextChanged(const std::string& text) {
    // The filtered text is written back into the field because RegisterNewPlayer sends the public
    // name exactly as the field holds it.
    if (engine::InputField* f = field(RegisterPanel, "PublicName")) f->setText(filterPublicName(text));
}

// ---- Panel motion ----

void LeaderBoardsController::showLoginCaption(bool registering) {
    engine::GameObject* button = LoginRegisterPanel ? VantroUtils::Find(LoginRegisterPanel, "LoginRegisterBTN", true) : nullptr;
    if (!button) return;
    // The button carries both captions, and exactly one is switched on, so no text has to be
    // rewritten when the mode changes.
    if (engine::GameObject* t = VantroUtils::Find(button, "LoginText", true)) t->setActive(!registering);
    if (engine::GameObject* t = VantroUtils::Find(button, "RegisterText", true)) t->setActive(registering);
}

void LeaderBoardsController::OnLoginBtnClick() {
    auto* panel = rectOf(LoginRegisterPanel);
    if (!panel) return;
    auto& tw = engine().tweens();
    // Stops a slide that is still running, so a quick second press does not leave two tweens
    // pulling the panel in different directions.
    tw.killTarget(&panel->transform(), false);
    if (isLoginPanelOpen()) {
        playAudio("menu_close");
        // The panel stays active while it slides out; only the end of the slide hides it and puts
        // it back at its rest position.
        engine::anchorPos(tw, *panel, {0, PANEL_HIDDEN_Y}, PANEL_SECONDS)
            ->setDelay(PANEL_DELAY)
            .setEase(engine::Ease::InBack)
            .onComplete([this] { HideLoginRegisterPanel(); });
    } else {
        playAudio("menu_open");
        const engine::Vec2 rest{0, LOGIN_REST_Y};
        panel->setAnchoredPosition(rest);
        // The slide begins after PANEL_DELAY, and its start callback empties the fields and
        // returns the panel to login mode.
        engine::anchorPos(tw, *panel, rest, PANEL_SECONDS)
            ->from({0, PANEL_HIDDEN_Y, 0, 0})
            .setDelay(PANEL_DELAY)
            .setEase(engine::Ease::OutBack)
            .onStart([this] { LoginRegisterPanelActivate(); });
        // Open from the press on, so the back key and the screen's close wait for it.
        LoginRegisterPanel->setActive(true);
    }
}

void LeaderBoardsController::LoginRegisterPanelActivate() {
    if (!LoginRegisterPanel) return;
    LoginRegisterPanel->setActive(true);
    if (engine::InputField* f = field(LoginPanel, "UserName")) f->setText("");
    if (engine::InputField* f = field(LoginPanel, "Password")) f->setText("");
    // The panel always opens for logging in, even if it was closed in registration mode.
    if (engine::Toggle* reg = toggle(LoginPanel, "RegisterToggle"); reg && reg->isOn()) {
        reg->setIsOn(false, false);
        // Hidden directly, without the slide and the sound that OnCheckToCreateAccount gives it.
        HideRegistrationPanel();
    }
    showLoginCaption(false);
}

void LeaderBoardsController::HideLoginRegisterPanel() {
    // Stands before the check for an open panel, so a typed password is cleared even when the
    // panel is already closed.
    if (engine::InputField* f = field(LoginPanel, "Password")) f->setText("");
    if (!isLoginPanelOpen()) return;
    if (auto* panel = rectOf(LoginRegisterPanel)) {
        // A reply can close the panel in the middle of a slide, so the tween is stopped and the
        // rest position restored before the panel is hidden.
        engine().tweens().killTarget(&panel->transform(), false);
        panel->setAnchoredPosition({0, LOGIN_REST_Y});
    }
    LoginRegisterPanel->setActive(false);
}

void LeaderBoardsController::HideRegistrationPanel() {
    if (auto* panel = rectOf(RegisterPanel)) {
        engine().tweens().killTarget(&panel->transform(), false);
        // The closing slide ends at REGISTER_HIDDEN_X; this undoes that offset while the panel is
        // being hidden.
        panel->setAnchoredPosition({0, LOGIN_REST_Y});
    }
    if (RegisterPanel) RegisterPanel->setActive(false);
}

void LeaderBoardsController::OnCheckToCreateAccount(bool value) {
    // Set before the panel is looked up, so the button's caption is right even without a
    // registration panel.
    showLoginCaption(value);
    auto* panel = rectOf(RegisterPanel);
    if (!panel) return;
    auto& tw = engine().tweens();
    tw.killTarget(&panel->transform(), false);
    if (value) {
        playAudio("menu_open");
        const engine::Vec2 rest{0, LOGIN_REST_Y};
        panel->setAnchoredPosition(rest);
        // Active at once, since this slide has no delay, unlike that of the login panel.
        RegisterPanel->setActive(true);
        engine::anchorPos(tw, *panel, rest, PANEL_SECONDS)->from({REGISTER_HIDDEN_X, LOGIN_REST_Y, 0, 0}).setEase(engine::Ease::InOutBack);
        // Only entries of this panel are emptied; the name and password already typed on the login
        // panel stay, because registering uses them.
        if (engine::InputField* f = field(RegisterPanel, "ConfirmPassword")) f->setText("");
        if (engine::InputField* f = field(RegisterPanel, "PublicName")) f->setText("");
    } else {
        playAudio("menu_close");
        // Deactivating the panel waits for the end of the slide, as otherwise it would vanish
        // before moving out.
        engine::anchorPos(tw, *panel, {REGISTER_HIDDEN_X, LOGIN_REST_Y}, PANEL_SECONDS)
            ->setEase(engine::Ease::InOutBack)
            .onComplete([this] { HideRegistrationPanel(); });
    }
}
