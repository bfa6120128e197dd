/*
 * Shows one question at a time on a reusable panel and passes the pressed answer on to a stored
 * method. ShowModalYesNo overwrites text, method and buttons, so a question can replace another
 * without a close in between. buttonClicked only reports; the receiver then calls CloseModalYesNo
 * or shows the next question. A close clears the visible flag at once, but the backdrop goes only
 * when the fall ends, so a new question first has to remove a leftover close animation, whose
 * completion would otherwise park the panel again.
 */
#include "ui/ModalController.h"

#include "engine/Engine.h"
#include "engine/UI.h"
#include "themes/Constants.h"
#include "game/scene/ButtonLook.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* OPEN_ANIM = "ModalOpenAnim";
constexpr const char* CLOSE_ANIM = "ModalCloseAnim";
}  // namespace

// The backdrop is simply the panel's parent, so switching it off hides the panel too; a panel
// without a parent gives null.
engine::GameObject* ModalController::backdrop() const {
    engine::Transform* parent = panel()->transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

void ModalController::setModalVisible(bool visible) {
    isThisModalVisible = visible;
    if (!gameController) return;
    gameController->overlayVisibilityChanged(visible);
}

void ModalController::ShowModalYesNo(const std::string& id, ModalButtonsType yesnoButtons, const std::string& questionTxt,
                                     DialogResultMethod method, const std::string& param) {
    auto& tw = engine().tweens();
    // Both animations stay alive when finished; rewinding a finished close puts the panel
    // back at its resting height before it slides in again.
    for (const char* anim : {CLOSE_ANIM, OPEN_ANIM}) {
        // When a question replaces one still on screen, rewinding the open animation takes the
        // panel back to where that slide began, and the new question slides in as well.
        if (!tw.exists(anim)) continue;
        tw.rewind(anim);
        tw.kill(anim, false);
    }
    calledMethod = std::move(method);
    messageID = id;
    parameters = param;
    isThisModalVisible = true;
    if (gameController) gameController->overlayVisibilityChanged(true);

    if (modalDialogYesNoText) modalDialogYesNoText->text = questionTxt;

    // Cleared before the layout is read: a layout that leaves the buttons alone also leaves the
    // back key as a plain close.
    clickNoOnBackButton = false;
    const ModalLayout layout = modalLayoutFor(yesnoButtons);
    if (layout.setsButtons) {
        setButton("YesBTN", layout.yesKey, true, layout.yesVisible);
        setButton("NoBTN", layout.noKey, layout.noHighlighted, true);
        clickNoOnBackButton = layout.clickNoOnBackButton;
    }
    // Has to follow setButton, because the places depend on which of the two buttons is active.
    placeButtons();

    if (auto* b = backdrop()) b->setActive(true);
    if (gameController) gameController->playAudio("game", "modal_sound", 1.0f);
    // Only x moves, to the middle at world x 0, so the height must already be right. Without
    // auto-kill the finished tween remains for the next call to rewind.
    tw.moveX(panel()->transform(), 0.0f, SLIDE_SECONDS)->setEase(engine::Ease::OutQuint).setId(OPEN_ANIM).setAutoKill(false);
}

void ModalController::setButton(const char* name, std::string_view key, bool highlighted, bool visible) {
    engine::Transform* child = panel()->transform().find(name);
    if (!child) return;
    engine::GameObject& button = child->gameObject();
    button.setActive(true);
    engine::Text* label =
        button.transform().childCount() > 0 ? button.transform().child(0)->gameObject().getComponent<engine::Text>() : nullptr;
    // With no key, or no game to translate it, the label goes blank instead of keeping the last
    // question's word.
    if (label) label->text = key.empty() || !gameController ? std::string() : gameController->tr(std::string(key));
    if (auto* image = button.getComponent<engine::Image>()) buttonlook::show(*image, label, highlighted, Constants::colorForGrayedBTN);
    button.setActive(visible);
}

void ModalController::CloseModalYesNo() {
    // The game hears of the close before the panel has finished falling, so it doesn't wait for
    // the half second of animation.
    setModalVisible(false);
    auto& tw = engine().tweens();
    if (tw.exists(CLOSE_ANIM)) {
        tw.rewind(CLOSE_ANIM);
        tw.kill(CLOSE_ANIM, false);
    }
    tw.moveY(panel()->transform(), DROP_Y, SLIDE_SECONDS)
        ->setEase(engine::Ease::InBack)
        .setId(CLOSE_ANIM)
        .setAutoKill(false)
        .onComplete([this] { resetModalPosition(); });
    // The backdrop stays up during the fall; resetModalPosition takes it down at the end.
    if (auto* b = backdrop()) b->setActive(true);
}

void ModalController::closeOrClickNO() {
    if (clickNoOnBackButton)
        buttonClicked("NO");
    else
        CloseModalYesNo();
}

void ModalController::buttonClicked(const std::string& btnval) {
    // A copy: the receiver may show the next dialog, which replaces the method.
    DialogResultMethod method = calledMethod;
    if (method) method(messageID, btnval, parameters);
}

void ModalController::resetModalPosition() {
    if (auto* b = backdrop()) b->setActive(false);
    engine::Transform& t = panel()->transform();
    t.setPosition({PARKED_X, PARKED_Y, t.position().z});
}

// A lone answer stands in the middle of the panel, two side by side.
void ModalController::placeButtons() {
    engine::Transform* yes = panel()->transform().find("YesBTN");
    engine::Transform* no = panel()->transform().find("NoBTN");
    auto* yesRect = yes ? yes->gameObject().getComponent<engine::RectTransform>() : nullptr;
    auto* noRect = no ? no->gameObject().getComponent<engine::RectTransform>() : nullptr;
    if (!yesRect || !noRect) return;
    // A button that was shown alone stands at 0 while the hidden one keeps its offset, so the
    // larger distance is the true spacing. With Yes at 0 and No at 120, apart is 120 and a pair is
    // placed at -120 and 120.
    const float apart = std::max(std::fabs(yesRect->anchoredPosition().x), std::fabs(noRect->anchoredPosition().x));
    const bool yesShown = yes->gameObject().activeSelf(), noShown = no->gameObject().activeSelf();
    // The hidden one keeps its place, so the next pair finds its spacing again.
    if (yesShown) yesRect->setAnchoredPosition({noShown ? -apart : 0.0f, yesRect->anchoredPosition().y});
    if (noShown) noRect->setAnchoredPosition({yesShown ? apart : 0.0f, noRect->anchoredPosition().y});
}
