// The gem payments of the menus. The gem store makes them once it is in the scene; until
// then the same rule applies here: pay when the balance allows, else offer the store.
#include "game/GameControllerScript.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "progress/Settings.h"
#include "ui/ModalController.h"

namespace {
// Takes the price when the balance allows it.
bool payGems(GameControllerScript& c, int price) {
    // A balance equal to the price is enough and leaves 0. A negative price is refused because
    // subtracting it would add gems.
    if (price < 0 || Settings::gemsValue < price) return false;
    Settings::gemsValue -= price;
    c.updateGemsText();
    return true;
}

// Nothing is charged or unlocked on this path. The voice plays even when there is no dialog to
// offer the store.
void notEnoughGems(GameControllerScript& c) {
    c.playAudio("voice", "voice_nogems", 1.0f);
    if (c.modalDialog)
        c.modalDialog->ShowModalYesNo("VISIT_STORE", ModalButtonsType::YESNO, c.tr("CODE.STORE.BUYCOLORS.MODAL"), c.modalResultMethod(), "");
}

void boughtAt(GameControllerScript& c, engine::Transform* at) {
    if (!c.prefabUnlockItem) return;
    // The effect appears at the clicked item, else at the wheel, else at the origin.
    engine::Vec3 where = at ? at->position() : c.circle ? c.circle->transform().position() : engine::Vec3{};
    engine::GameObject& effect = c.scene().instantiate(c.prefabUnlockItem, where, at ? at->eulerAngles() : engine::Vec3{});
    if (auto* ps = effect.getComponent<engine::ParticleSystem>()) ps->play();
    // The effect is a fresh instance for each purchase, so it is removed after 3 seconds, once it
    // has had time to play.
    c.scene().destroy(effect, 3.0f);
}
}  // namespace

void GameControllerScript::buyColorFromOutside(const std::string& stageName, int whichColors, engine::GameObject* itemClicked) {
    // A hook that is set takes over the whole purchase, payment included, so the gems are not
    // charged a second time below.
    if (screenHooks.buyColorFromOutside) {
        screenHooks.buyColorFromOutside(stageName, whichColors, itemClicked);
        return;
    }
    // Payment comes before the unlock, so a refused payment leaves the colours as they were.
    if (!payGems(*this, Settings::getStageColorsPrice(stageName))) {
        notEnoughGems(*this);
        return;
    }
    Settings::unlockColors(stageName, whichColors);
    boughtAt(*this, itemClicked ? &itemClicked->transform() : nullptr);
}

void GameControllerScript::buyStageFromOutside(const std::string& stageName, engine::Transform* btnToAnimate) {
    if (screenHooks.buyStageFromOutside) {
        screenHooks.buyStageFromOutside(stageName, btnToAnimate);
        return;
    }
    if (!payGems(*this, Settings::getStagePrice(stageName))) {
        notEnoughGems(*this);
        return;
    }
    Settings::unlockLevel(stageName);
    boughtAt(*this, btnToAnimate);
}

// On the path without a hook, true means that this call paid for and unlocked the item. An item
// already owned gives false and costs nothing, just as a short balance does.
bool GameControllerScript::buyFreePlayFromOutside(const std::string& itemName, bool isBG, engine::Transform* btnToAnimate) {
    if (screenHooks.buyFreePlayFromOutside) return screenHooks.buyFreePlayFromOutside(itemName, isBG, btnToAnimate);
    if (Settings::isFreePlayItemUnlocked(itemName, isBG)) return false;
    if (!payGems(*this, Settings::getItemPrice(itemName, isBG))) {
        notEnoughGems(*this);
        return false;
    }
    Settings::unlockFreePlayItem(itemName, isBG);
    boughtAt(*this, btnToAnimate);
    return true;
}
