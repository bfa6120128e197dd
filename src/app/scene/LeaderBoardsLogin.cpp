// The login and registration panel of the leaderboards screen: the login part on top, the
// registration part that slides in below it while "RegisterToggle" is on.
#include "app/scene/LeaderBoards.h"

#include "app/scene/MenuBuild.h"
#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "online/LeaderBoardsController.h"
#include "protocol/UserNames.h"
#include "themes/Constants.h"

using namespace uibuild;
using namespace menubuild;

namespace {
// Shared by every input field on the panel; the text widths and heights below are worked out from
// it.
constexpr engine::Vec2 FIELD_SIZE{520, 64};

// An input field with the children "Placeholder" (shown while it is empty) and "Text".
engine::InputField& inputField(engine::Scene& s, GameControllerScript& c, engine::GameObject& parent, const std::string& name,
                               engine::Vec2 at, const std::string& placeholderKey, engine::InputField::ContentType type) {
    auto& back = image(s, name, parent, at, FIELD_SIZE, "Sprites/white_panel");
    back.color = engine::Color::rgba8(235, 235, 240, 255);
    auto& f = back.gameObject().addComponent<engine::InputField>();
    f.contentType = type;
    // A general limit for passwords and the e-mail address. The two name fields replace it through
    // the returned reference.
    f.characterLimit = 40;
    // Clear of the field's rounded ends.
    constexpr float TEXT_WIDTH = FIELD_SIZE.x - 44;
    // The hint and the typed text share one box of 520 - 44 = 476 by 64 - 8 = 56, centred, which
    // leaves 22 free at each end. They overlap on purpose, as the hint goes away once there is
    // text.
    engine::Text& hint = label(s, c, back.gameObject(), "Placeholder", {0, 0}, 26, placeholderKey, {TEXT_WIDTH, FIELD_SIZE.y - 8});
    hint.color = Constants::PlaceHolderColorForText;
    hint.alignment = engine::TextAlign::Left;
    engine::Text& shown = text(s, "Text", back.gameObject(), {0, 0}, 28, "", {TEXT_WIDTH, FIELD_SIZE.y - 8});
    shown.color = Constants::colorForLightBG;
    shown.alignment = engine::TextAlign::Left;
    f.textComponent = &shown;
    engine::GameObject* hintObj = &hint.gameObject();
    // Runs on a change only, which suits a field that starts empty with its hint showing: the
    // first letter hides the hint and deleting the last one brings it back. The hint is a child of
    // the field, so the pointer lasts as long as the listener.
    f.addValueChangedListener([hintObj](const std::string& t) { hintObj->setActive(t.empty()); });
    return f;
}

// The clear image covers the full 520 by 56, so a tap on the words works as well as one on the
// box. The box spans x = -248 to -208 and the label starts at -195.
engine::Toggle& toggleWithLabel(engine::Scene& s, GameControllerScript& c, engine::GameObject& parent, const std::string& name,
                                engine::Vec2 at, const std::string& key) {
    auto& o = rect(s, name, parent, at, {520, 56});
    o.addComponent<engine::Image>().color = engine::Color::clear();  // what the pointer hits
    auto& t = o.addComponent<engine::Toggle>();
    label(s, c, t.gameObject(), "Label", {30, 0}, 22, key, {450, 50}).alignment = engine::TextAlign::Left;
    checkBox(s, t, {-228, 0}, 40);
    return t;
}
}  // namespace

// Fills in the controller's LoginRegisterPanel, LoginPanel and RegisterPanel, and leaves the whole
// page hidden.
void buildLoginRegisterPanel(engine::Scene& s, engine::GameObject& screen, GameControllerScript& c, LeaderBoardsController& boards) {
    // A page of its own over the whole screen: the list under it would show at its sides.
    auto& panel =
        image(s, "LoginRegisterPanel", screen, {0, LeaderBoardsController::LOGIN_REST_Y}, {engine::Canvas::REFERENCE_WIDTH, 1400});
    panel.color = engine::Color::rgba8(44, 48, 80, 255);
    engine::GameObject& o = panel.gameObject();
    label(s, c, o, "AccountTitle", {0, 440}, 40, "GUI.ACCOUNT.TITLE", {600, 60}).bold = true;

    // 300 high around y = 260, so its top edge at 410 meets the lower edge of the title's box.
    auto& login = rect(s, "LoginPanel", o, {0, 260}, {600, 300});
    using Type = engine::InputField::ContentType;
    inputField(s, c, login, "UserName", {0, 90}, "GUI.ACCOUNT.USERNAME", Type::Standard).characterLimit = online::MAX_NAME_CHARACTERS;
    engine::InputField& password = inputField(s, c, login, "Password", {0, 10}, "GUI.ACCOUNT.PASSWORD", Type::Password);
    // The text is not passed on: OnPasswordValueChange takes no argument and has to read the field
    // itself. The confirming field below works the same way.
    password.addValueChangedListener([&boards](const std::string&) { boards.OnPasswordValueChange(); });
    toggleWithLabel(s, c, login, "RegisterToggle", {0, -70}, "GUI.ACCOUNT.REGISTERTOGGLE").addListener([&boards](bool on) {
        boards.OnCheckToCreateAccount(on);
    });

    // A child of the panel, so LOGIN_REST_Y here counts from the panel's centre and not from the
    // screen's.
    auto& reg = rect(s, "RegisterPanel", o, {0, LeaderBoardsController::LOGIN_REST_Y}, {600, 420});
    engine::InputField& publicName = inputField(s, c, reg, "PublicName", {0, 170}, "GUI.ACCOUNT.PUBLICNAME", Type::Standard);
    publicName.characterLimit = online::MAX_NAME_CHARACTERS;  // what the server keeps
    // Unlike the password handlers, this one is given the new text.
    publicName.addValueChangedListener([&boards](const std::string& t) { boards.OnPublicNameTextChanged(t); });
    engine::InputField& confirm = inputField(s, c, reg, "ConfirmPassword", {0, 95}, "GUI.ACCOUNT.CONFIRMPASSWORD", Type::Password);
    confirm.addValueChangedListener([&boards](const std::string&) { boards.OnConfirmPasswordValueChange(); });
    inputField(s, c, reg, "Email", {0, 20}, "GUI.ACCOUNT.EMAIL", Type::Email);
    toggleWithLabel(s, c, reg, "Newsletter", {0, -50}, "GUI.ACCOUNT.NEWSLETTER");
    // Neither this toggle nor the newsletter one has a listener, so changing them triggers nothing
    // in the controller; their state can only be read from the toggles.
    toggleWithLabel(s, c, reg, "Legal", {0, -110}, "GUI.ACCOUNT.LEGAL");
    // Hidden at first, to match a form that opens for logging in.
    reg.setActive(false);

    // One button serves both logging in and registering. It carries two captions on the same spot,
    // and only one may be active at a time; the login caption is the one that starts visible.
    auto& confirmBtn = button(s, "LoginRegisterBTN", o, {-140, -420}, {240, 80});
    label(s, c, confirmBtn.gameObject(), "LoginText", {0, 0}, 30, "GUI.ACCOUNT.BTN.LOGIN", {230, 70}).bold = true;
    engine::Text& registerText = label(s, c, confirmBtn.gameObject(), "RegisterText", {0, 0}, 26, "GUI.ACCOUNT.BTN.REGISTER", {230, 70});
    registerText.bold = true;
    registerText.gameObject().setActive(false);
    primary(confirmBtn);
    // Both uses end in this one handler, which gets no argument, so the controller must know for
    // itself which of the two is meant.
    confirmBtn.addListener([&boards] { boards.OnLoginRegisterButtonClick(); });
    engine::Button& cancel = captionButton(s, c, o, "CancelLoginRegisterBTN", {140, -420}, {240, 80}, "GUI.ACCOUNT.BTN.CANCEL",
                                           [&boards] { boards.OnCancelLoginRegisterButtonClick(); });
    // The size of the answer beside it.
    cancel.transform().find("Text")->gameObject().getComponent<engine::Text>()->fontSize = 30;

    o.setActive(false);
    // Stored at the end, when the fields, toggles and buttons under these three objects are all in
    // place.
    boards.LoginRegisterPanel = &o;
    boards.LoginPanel = &login;
    boards.RegisterPanel = &reg;
}
