// The gem store: a panel that slides up over the game with three tabs (gems, stages, free
// play), and the one place where gems are paid for colour levels, the free-play mode,
// free-play wheels and backgrounds and the pack of ten continues. Its object is the panel.
//
// Store items are objects named after what they sell; each has a child "BuySell" holding a
// text "Price" and an image "Icon". An item belongs to the free-play tab when the parent of
// its parent is named "ItemsTab".
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/Widgets.h"
#include "game/Overlay.h"

#include <functional>
#include <string>

class GameControllerScript;
class ModalController;

class StoreController : public engine::Component, public Overlay {
public:
    static constexpr int TAB_GEMS = 0, TAB_STAGES = 1, TAB_FREEPLAY = 2;
    static constexpr int CREDITS_PACK = 10;
    /// How far the entries below the earn-gems entry move when it shows or hides (pixels).
    static constexpr float EARN_ENTRY_HEIGHT = 170;
    static constexpr float SLIDE_IN_FROM_Y = -700, SLIDE_OUT_TO_Y = -1100;
    static constexpr const char* TAB_SWIPE_ANIM = "storeTabSwipeAnim";

    // ---- Fields, in declaration order ----
    GameControllerScript* gameController = nullptr;
    ModalController* modalDialog = nullptr;
    engine::Prefab buyItemAnimation;
    int tabIndex = TAB_GEMS;
    engine::GameObject* GemsTab = nullptr;
    engine::GameObject* StagesTab = nullptr;
    engine::GameObject* ItemsTab = nullptr;
    engine::GameObject* GemsCounter = nullptr;
    engine::Button* GemsBTN = nullptr;
    engine::Text* GemsBTNCaption = nullptr;
    engine::Button* StagesBTN = nullptr;
    engine::Text* StagesBTNCaption = nullptr;
    engine::Button* ItemsBTN = nullptr;
    engine::Text* ItemsBTNCaption = nullptr;
    bool isStoreVisibleVal = false;

    /// The canvas whose pixel-perfect switch is off while the panel slides.
    engine::GameObject* guiContainer = nullptr;
    /// The info panel the store hides as it opens; empty: there is none.
    std::function<void(bool)> hideInfoCreditsPanelHook;

    // ---- Opening, closing, tabs ----
    /// Opens on a tab (-1: the current one); when open, switches to it or, for -1 or the tab
    /// already shown, closes.
    void showStore(int newTabIndex);
    void hideStore(bool playSound);
    bool isStoreVisible() const { return isStoreVisibleVal; }
    /// Also sets the game's pause flag: on while open, and on close whatever the other
    /// overlays still ask for.
    void setStoreVisible(bool visible);
    bool isOverlayVisible() const override { return isStoreVisibleVal; }
    void changeTab(int newTabIndex);
    void nextTab();
    void previousTab();
    void postSlideIn();
    void deactivateStore();

    // ---- Purchases ----
    /// The press of a store item.
    void buy(engine::GameObject* itemInStore);
    /// A colour level bought from the stage menu.
    void buyColorFromOutside(const std::string& stageName, int whichColors, engine::GameObject* itemClicked);
    /// The free-play mode bought from the level menu.
    void buyStageFromOutside(const std::string& stageName, engine::Transform* btnToAnimate);
    /// A locked free-play item bought from the free-play menu; true when it was bought.
    bool buyFreePlayFromOutside(const std::string& itemName, bool isBG, engine::Transform* btnToAnimate);
    /// Takes the price from the gems when the balance allows it. Nothing is saved here.
    bool buyIfPossible(int stagePrice);
    /// The earn-gems entry: a rewarded video for gems.
    void EarnOnAds();
    /// Shows `gems` as the store's balance.
    void updateGemsInfo(const std::string& gems);
    /// The result method of the store's own dialogs.
    void ModalResult(const std::string& id, const std::string& btn, const std::string& param);

    // ---- Price labels and the earn-gems entry ----
    void updateBuyButtonsForOwned();
    void setPriceForStage(engine::GameObject* item, const std::string& stageName, int stagePrice);
    void setPriceForItem(engine::GameObject* item, const std::string& itemName, int itemPrice, bool isBG);
    static engine::Text* getPriceLabelForItem(engine::GameObject* item);
    static engine::Text* getPriceLabelForStage(engine::GameObject* item) { return getPriceLabelForItem(item); }
    static engine::Image* getItemGemForItem(engine::GameObject* item);
    static engine::Image* getItemGemForStage(engine::GameObject* item) { return getItemGemForItem(item); }
    void ShowEarnOnAdsButton();
    void HideEarnOnAdsButton();
    /// The earn-gems entry: the first child of the first child of `GemsTab`.
    engine::GameObject* earnOnAdsEntry() const;

    /// The theme of a background item name ("BG_Pizza" -> "Pizza"), "" for any other name.
    static std::string backgroundTheme(const std::string& itemName);

protected:
    void awake() override;

private:
    void buyThis(engine::GameObject* item, const std::string& name, int price, bool isBG, bool onFreePlayTab);
    void buyOrSellItem(engine::GameObject* item, const std::string& itemName, int itemPrice, bool isBG);
    void buyOrSellStage(engine::GameObject* item, const std::string& stageName, int stagePrice);
    void buyCredits(engine::GameObject* item, int howMany, int stagePrice);
    void buyAnimation(engine::Transform* itemForAnimation);
    void notEnoughGems();
    /// The dialog set here, else the game controller's.
    ModalController* dialog() const;
    void tabSwipeAnimation(engine::GameObject* gObj, int direction);
    /// The tab buttons' colours and which content shows, without sound or animation.
    void applyTabLook(int tab);
    void moveEntriesBelowEarnOnAds(float dy);
    void playAudio(const std::string& type, const std::string& name);
    engine::GameObject* tabContent(int tab) const;

    engine::Vec2 tabRest_[3]{};
};
