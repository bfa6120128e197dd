// Every gem payment the store makes: its own items, and the colour levels, the free-play mode
// and the free-play items the menus buy through it. A purchase is saved at once: the counters
// are written at the next game over, so paid gems would otherwise reach the store without
// the item they paid for.
#include "ui/StoreController.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "game/GameControllerScript.h"
#include "l10n/FormatText.h"
#include "progress/Settings.h"
#include "ui/ModalController.h"
#include "ui/ScreensOfGame.h"

namespace {
constexpr float BUY_EFFECT_SECONDS = 3.0f;  // the copy of the effect goes once its particles are done
// Serves both as the object name that buy compares with and as the key of the pack's price, so the
// object in the scene must carry exactly this name; any other name takes the item and stage path.
constexpr const char* CREDITS_ITEM = "10 CREDITS";
}  // namespace

// A balance equal to the price is enough: 100 gems and a price of 100 leave 0. Only the balance in
// memory changes, so the caller must grant what was bought and then call saveSettings, which
// stores both together.
bool StoreController::buyIfPossible(int stagePrice) {
    // -1 is "no price": taking it would give a gem.
    if (stagePrice < 0 || Settings::gemsValue < stagePrice) return false;
    Settings::gemsValue -= stagePrice;
    if (gameController) gameController->updateGemsText();
    return true;
}

ModalController* StoreController::dialog() const {
    if (modalDialog) return modalDialog;
    return gameDialog(gameController);
}

void StoreController::notEnoughGems() {
    if (gameController) gameController->playAudio("voice", "voice_nogems", 1.0f);
    if (ModalController* d = dialog())
        d->ShowModalYesNo(
            "VISIT_STORE", ModalButtonsType::YESNO, gameController ? gameController->tr("CODE.STORE.BUYCOLORS.MODAL") : std::string(),
            [this](const std::string& i, const std::string& b, const std::string& p) { ModalResult(i, b, p); }, "");
}

// Dispatches on the dialog's id. For VISIT_STORE a YES opens the gems tab, and any other answer
// counts as a no. Other ids, such as BUY_FREEPLAYMODE, only close the dialog, whatever btn holds.
void StoreController::ModalResult(const std::string& id, const std::string& btn, const std::string&) {
    if (id == "VISIT_STORE") {
        if (btn == "YES") {
            showStore(TAB_GEMS);
            if (ModalController* d = dialog()) d->CloseModalYesNo();
        } else if (gameController) {
            // The video question takes the dialog's place.
            gameController->askForAD("");
        }
        return;
    }
    if (ModalController* d = dialog()) d->CloseModalYesNo();
}

void StoreController::buy(engine::GameObject* itemInStore) {
    if (!itemInStore) return;
    const std::string& itemName = itemInStore->name();
    if (itemName == CREDITS_ITEM) {
        buyCredits(itemInStore, CREDITS_PACK, Settings::getStagePrice(CREDITS_ITEM));
        return;
    }
    std::string name = itemName;
    bool isBG = false;
    // "BG_Pizza" becomes the name "Pizza" with isBG true, while a plain "Pizza" keeps isBG false,
    // so the flag must travel with the name through pricing, unlocking and labels.
    if (std::string theme = backgroundTheme(itemName); !theme.empty()) {
        name = theme;
        isBG = true;
    }
    engine::Transform* parent = itemInStore->transform().parent();
    // An item without a parent or grandparent counts as not on the free-play tab and is priced as
    // a stage.
    engine::Transform* grandParent = parent ? parent->parent() : nullptr;
    const bool onFreePlayTab = grandParent && grandParent->gameObject().name() == "ItemsTab";
    const int price = onFreePlayTab ? Settings::getItemPrice(name, isBG) : Settings::getStagePrice(name);
    buyThis(itemInStore, name, price, isBG, onFreePlayTab);
}

void StoreController::buyThis(engine::GameObject* item, const std::string& name, int price, bool isBG, bool onFreePlayTab) {
    if (onFreePlayTab)
        buyOrSellItem(item, name, price, isBG);
    else
        buyOrSellStage(item, name, price);
}

void StoreController::buyOrSellItem(engine::GameObject* item, const std::string& itemName, int itemPrice, bool isBG) {
    if (!Settings::isStageUnlocked("FREEPLAY")) {
        // Free play itself is bought in the level menu; here both answers only close.
        if (ModalController* d = dialog()) {
            const long long modePrice = Settings::getStagePrice("FREEPLAY");
            d->ShowModalYesNo(
                "BUY_FREEPLAYMODE", ModalButtonsType::YESNO,
                formatText(gameController ? gameController->tr("CODE.STORE.UNLOCK.FREEPLAY.MODAL") : std::string(), {modePrice}),
                [this](const std::string& i, const std::string& b, const std::string& p) { ModalResult(i, b, p); }, "");
        }
        return;
    }
    // An owned item must stop here, or a second press would charge for it again. The -1 test keeps
    // an item without a price quiet: buyIfPossible would refuse it too, but the press would then
    // end in the not-enough-gems dialog.
    if (Settings::isFreePlayItemUnlocked(itemName, isBG) || itemPrice == -1) return;
    if (buyIfPossible(itemPrice)) {
        // The unlock comes before the save so that one save holds both the lower balance and the
        // item. The label is refreshed after that, when the item already counts as owned.
        Settings::unlockFreePlayItem(itemName, isBG);
        Settings::saveSettings();
        setPriceForItem(item, itemName, itemPrice, isBG);
        buyAnimation(&item->transform());
    } else {
        notEnoughGems();
    }
}

// Every stage is open from the start: there is nothing to sell on the stages tab.
void StoreController::buyOrSellStage(engine::GameObject*, const std::string&, int) {}

// There is no ownership test because the pack can be bought repeatedly. Either branch raises the
// count before the save, so the payment and the continues are stored together.
void StoreController::buyCredits(engine::GameObject* item, int howMany, int stagePrice) {
    if (buyIfPossible(stagePrice)) {
        if (gameController)
            gameController->continueAddDel(howMany);
        else
            Settings::bonusContinueCount += howMany;
        Settings::saveSettings();
        buyAnimation(item ? &item->transform() : nullptr);
    } else {
        notEnoughGems();
    }
}

// The price depends on the stage alone, not on whichColors. Ownership is not tested here, so the
// caller must offer only colours that are still locked.
void StoreController::buyColorFromOutside(const std::string& stageName, int whichColors, engine::GameObject* itemClicked) {
    if (buyIfPossible(Settings::getStageColorsPrice(stageName))) {
        Settings::unlockColors(stageName, whichColors);
        Settings::saveSettings();
        buyAnimation(itemClicked ? &itemClicked->transform() : nullptr);
    } else {
        notEnoughGems();
    }
}

void StoreController::buyStageFromOutside(const std::string& stageName, engine::Transform* btnToAnimate) {
    if (buyIfPossible(Settings::getStagePrice(stageName))) {
        Settings::unlockLevel(stageName);
        Settings::saveSettings();
        buyAnimation(btnToAnimate);
    } else {
        notEnoughGems();
    }
}

// False has two meanings: the item is already owned, which returns silently and free of charge, or
// the gems do not suffice, which also opens the dialog.
bool StoreController::buyFreePlayFromOutside(const std::string& itemName, bool isBG, engine::Transform* btnToAnimate) {
    if (Settings::isFreePlayItemUnlocked(itemName, isBG)) return false;
    if (buyIfPossible(Settings::getItemPrice(itemName, isBG))) {
        Settings::unlockFreePlayItem(itemName, isBG);
        Settings::saveSettings();
        buyAnimation(btnToAnimate);
        return true;
    }
    notEnoughGems();
    return false;
}

// The effect appears at the item if there is one, else at the controller's circle, else at the
// origin without rotation. The purchases call it after saving, so a missing prefab costs only the
// effect.
void StoreController::buyAnimation(engine::Transform* itemForAnimation) {
    if (!buyItemAnimation) return;
    engine::Vec3 position{}, rotation{};
    if (itemForAnimation) {
        position = itemForAnimation->position();
        rotation = itemForAnimation->eulerAngles();
    } else if (gameController && gameController->circle) {
        position = gameController->circle->transform().position();
    }
    engine::GameObject& copy = scene().instantiate(buyItemAnimation, position, rotation);
    if (auto* ps = copy.getComponent<engine::ParticleSystem>()) ps->play();
    scene().destroy(copy, BUY_EFFECT_SECONDS);
}
