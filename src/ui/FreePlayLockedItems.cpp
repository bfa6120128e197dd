/*
 * Keeps one item's button and lock in step with Settings and carries out its purchase. unlockItem
 * asks through the dialog, ModalResult receives the answer with the item's name, and a yes goes on
 * to the gem store, whose success closes the dialog and refreshes the button. The object's name is
 * the item's key, so bindParts must run before the other methods.
 */
#include "ui/FreePlayLockedItems.h"

#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "l10n/FormatText.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "ui/ScreensOfGame.h"
#include "ui/StoreController.h"

void FreePlayLockedItems::awake() { bindParts(); }

void FreePlayLockedItems::start() { setUpButton(); }

void FreePlayLockedItems::bindParts() {
    currentButton = gameObject().getComponent<engine::Button>();
    currentItem = gameObject().name();
    if (engine::Transform* t = transform().find("Locked")) currentLocked = t->gameObject().getComponent<engine::Image>();
}

void FreePlayLockedItems::setUpButton() { setSingleButton("", Settings::isFreePlayItemUnlocked(currentItem, isBackground)); }

// Only the flag counts; the file name is ignored.
void FreePlayLockedItems::setSingleButton(const std::string&, bool isUnlocked) {
    if (currentButton) currentButton->interactable = isUnlocked;
    if (currentLocked) currentLocked->gameObject().setActive(!isUnlocked);
}

void FreePlayLockedItems::unlockItem(engine::GameObject* thisButton) {
    if (!thisButton || !gameController || !gameController->screens().dialogObject()) return;
    const std::string text = formatText(gameController->tr("CODE.MODALINFO.LOCKEDITEM"),
                                        {static_cast<long long>(Settings::getItemPrice(currentItem, isBackground))});
    gameController->screens().showDialog(
        "UNLOCK_ITEM", ModalButtonsType::YESNO, text,
        [this](const std::string& i, const std::string& b, const std::string& p) { ModalResult(i, b, p); }, currentItem);
}

void FreePlayLockedItems::ModalResult(const std::string& id, const std::string& btn, const std::string& param) {
    // Answers that carry another dialog's id are left alone.
    if (id != "UNLOCK_ITEM") return;
    if (btn != "YES") {
        if (gameController) gameController->CloseModalYesNo();
        return;
    }
    // The parameter is the item name that unlockItem handed to the dialog.
    if (!param.empty()) unlocktheItem(param);
}

void FreePlayLockedItems::unlocktheItem(const std::string& itemName) {
    if (!gameController) return;
    // When gems are short the store has put its own question in the dialog's place.
    ::StoreController* store = gameStore(gameController);
    if (!store) {
        VantroUtils::MyLogger("No gem store in the scene: " + itemName + " stays locked");
        return;
    }
    if (!store->buyFreePlayFromOutside(itemName, isBackground, &transform())) return;
    gameController->CloseModalYesNo();
    // Reads Settings again instead of assuming success, so the lock goes only when the purchase is
    // recorded there.
    setUpButton();
}
