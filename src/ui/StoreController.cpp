// Opening, closing and tabs of the gem store, its price labels and the earn-gems entry.
#include "ui/StoreController.h"

#include "engine/Engine.h"
#include "engine/Lookup.h"
#include "engine/TweenShortcuts.h"
#include "game/GameControllerScript.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "themes/Constants.h"
#include "ui/TabSwipe.h"

#include <array>
#include <vector>

namespace {
constexpr float SLIDE_IN_SECONDS = 0.5f, SLIDE_OUT_SECONDS = 0.3f;
constexpr float BOUGHT_GEM_DELAY = 0.7f, BOUGHT_GEM_SECONDS = 0.5f, BOUGHT_GEM_Y = 50;
// Indexed by tab number, so the order must match the TAB_ constants.
constexpr const char* TAB_SCREENS[] = {"MENU: SHOP GEMS", "MENU: SHOP STAGES", "MENU: SHOP FREEPLAY"};

using engine::rectOf;

// Depth first, each parent before its children, without the root itself. It appends to out, so a
// reused list must be cleared by the caller.
void allBelow(engine::GameObject& root, std::vector<engine::GameObject*>& out) {
    for (engine::Transform* ch : root.transform().children()) {
        out.push_back(&ch->gameObject());
        allBelow(ch->gameObject(), out);
    }
}
}  // namespace

// The resting places are taken before any swipe has moved a tab; tabSwipeAnimation later brings
// each tab back to them.
void StoreController::awake() {
    for (int tab = 0; tab < 3; ++tab)
        if (auto* r = rectOf(tabContent(tab))) tabRest_[tab] = r->anchoredPosition();
}

// Null for an index outside the three tabs as well as for a tab not set, so callers check once for
// both.
engine::GameObject* StoreController::tabContent(int tab) const {
    switch (tab) {
        case TAB_GEMS: return GemsTab;
        case TAB_STAGES: return StagesTab;
        case TAB_FREEPLAY: return ItemsTab;
        default: return nullptr;
    }
}

void StoreController::playAudio(const std::string& type, const std::string& name) {
    if (gameController) gameController->playAudio(type, name, 1.0f);
}

void StoreController::setStoreVisible(bool visible) {
    isStoreVisibleVal = visible;
    if (gameController) gameController->overlayVisibilityChanged(visible);
}

// Works as a switch while the store is open: -1 or the current tab closes it, another tab is
// swiped in. With the stages tab open, asking for stages closes the store and asking for gems
// changes the tab.
void StoreController::showStore(int newTabIndex) {
    if (isStoreVisibleVal) {
        if (newTabIndex == -1 || newTabIndex == tabIndex)
            hideStore(true);
        else
            changeTab(newTabIndex);
        return;
    }
    if (newTabIndex == TAB_GEMS) VantroUtils::RecordAnalyticsScreen(TAB_SCREENS[TAB_GEMS]);
    if (gameController) gameController->hideLevelMenu(false);
    if (hideInfoCreditsPanelHook) hideInfoCreditsPanelHook(false);
    // Pixel-perfect layout is off during the slide; postSlideIn turns it on again, so each way
    // through the opening has to reach it.
    VantroUtils::PixelPerfectGUIOnOff(guiContainer, false);
    gameObject().setActive(true);

    // Things may have been bought since the last opening, so the labels are worked out anew each
    // time.
    updateBuyButtonsForOwned();
    // tabIndex survives closing, so -1 reopens the last tab. In that case the look is applied
    // without the swipe, its sound or a new analytics record.
    if (newTabIndex != -1 && newTabIndex != tabIndex)
        changeTab(newTabIndex);
    else
        applyTabLook(tabIndex);

    // Without a game behind it there is no video to offer.
    if (gameController && gameController->isRewardedVideoReady())
        ShowEarnOnAdsButton();
    else HideEarnOnAdsButton();

    if (auto* panel = rectOf(&gameObject())) {
        auto& tw = engine().tweens();
        tw.killTarget(&panel->transform(), false);  // a slide-out still running must not close it again
        panel->setAnchoredPosition({0, 0});
        // The panel already stands at its resting place; from() supplies the start above or below
        // it, and OutBack overshoots a little before settling.
        engine::anchorPos(tw, *panel, {0, 0}, SLIDE_IN_SECONDS)
            ->from({0, SLIDE_IN_FROM_Y, 0, 0})
            .setEase(engine::Ease::OutBack)
            .onComplete([this] { postSlideIn(); });
    } else {
        // No rect means no slide, so its final step runs straight away.
        postSlideIn();
    }

    updateGemsInfo(std::to_string(Settings::gemsValue));
    playAudio("game", "menu_open");
    if (gameController) gameController->pausingScreenOpens();
    setStoreVisible(true);
}

void StoreController::postSlideIn() { VantroUtils::PixelPerfectGUIOnOff(guiContainer, true); }

// A store that is not visible is left alone, so a repeated call after closing plays no sound.
void StoreController::hideStore(bool playSound) {
    if (!isStoreVisibleVal) return;
    if (auto* panel = rectOf(&gameObject())) {
        auto& tw = engine().tweens();
        tw.killTarget(&panel->transform(), false);
        // isStoreVisibleVal stays true during the slide, and deactivateStore clears it at the end.
        // Until then the store still counts as open, to showStore as well.
        engine::anchorPos(tw, *panel, {0, SLIDE_OUT_TO_Y}, SLIDE_OUT_SECONDS)->onComplete([this] { deactivateStore(); });
    } else {
        deactivateStore();
    }
    if (playSound) playAudio("game", "menu_close");
}

void StoreController::deactivateStore() {
    // Has to come before setStoreVisible(false), which clears the flag tested here. A store that
    // was not visible leaves the game's pause state alone.
    if (isStoreVisibleVal && gameController) gameController->isContinuePaused = false;
    setStoreVisible(false);
    // Undoes the slide-out's offset, so the panel is at rest when next activated.
    if (auto* panel = rectOf(&gameObject())) panel->setAnchoredPosition({0, 0});
    gameObject().setActive(false);
}

// Sets the colours of the three buttons and shows one content. It neither plays a sound nor
// changes tabIndex, so showStore can use it to redraw the current tab.
void StoreController::applyTabLook(int tab) {
    const std::array<std::pair<engine::Button*, engine::Text*>, 3> buttons{
        {{GemsBTN, GemsBTNCaption}, {StagesBTN, StagesBTNCaption}, {ItemsBTN, ItemsBTNCaption}}};
    for (int i = 0; i < 3; ++i) {
        const bool active = i == tab;
        if (buttons[i].first)
            if (auto* img = buttons[i].first->gameObject().getComponent<engine::Image>())
                img->color = active ? Constants::colorForActiveTab : Constants::colorForInActiveTab;
        if (buttons[i].second) buttons[i].second->color = active ? Constants::colorForLightBG : Constants::colorForDarkBG;
    }
    // An index outside 0 to 2 leaves all buttons in the inactive colours and the contents as they
    // were.
    if (tab < 0 || tab > 2) return;
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* content = tabContent(i)) content->setActive(i == tab);
}

void StoreController::changeTab(int newTabIndex) {
    playAudio("game", "swipe");
    // Compares with the old tabIndex, so it must be worked out before that is overwritten: from 0
    // to 2 gives 1, from 2 to 1 gives -1.
    const int direction = newTabIndex > tabIndex ? 1 : -1;
    applyTabLook(newTabIndex);
    // A bad index stops here, which keeps tabIndex valid for the next swipe and for the next
    // opening.
    if (newTabIndex < 0 || newTabIndex > 2) return;
    tabSwipeAnimation(tabContent(newTabIndex), direction);
    tabIndex = newTabIndex;
    VantroUtils::RecordAnalyticsScreen(TAB_SCREENS[newTabIndex]);
}

// Stops at the last tab instead of wrapping round to the first; previousTab does the same at the
// gems tab.
void StoreController::nextTab() { changeTab(tabIndex < TAB_FREEPLAY ? tabIndex + 1 : TAB_FREEPLAY); }

void StoreController::previousTab() { changeTab(tabIndex > TAB_GEMS ? tabIndex - 1 : TAB_GEMS); }

void StoreController::tabSwipeAnimation(engine::GameObject* gObj, int direction) {
    // Always to the tab's own resting place: a rewound swipe leaves its tab off to the side.
    engine::Vec2 rest{};
    // Content that is none of the three tabs would rest at the zero position.
    for (int tab = 0; tab < 3; ++tab)
        if (tabContent(tab) == gObj) rest = tabRest_[tab];
    swipeTabIn(engine().tweens(), rectOf(gObj), TAB_SWIPE_ANIM, direction, rest, PreviousSwipe::DropWhileRunning);
}

void StoreController::updateGemsInfo(const std::string& gems) {
    if (!GemsCounter) return;
    if (auto* t = GemsCounter->getComponent<engine::Text>()) t->text = gems;
}

// ---- Price labels ----

std::string StoreController::backgroundTheme(const std::string& itemName) {
    static constexpr std::string_view PREFIX = "BG_";
    // The name must be longer than the prefix, so "BG_" alone is refused. "BG_X" gives "X", which
    // is returned if it has a background price above zero. An empty result means "not a
    // background".
    if (itemName.size() <= PREFIX.size() || itemName.compare(0, PREFIX.size(), PREFIX) != 0) return "";
    const std::string theme = itemName.substr(PREFIX.size());
    // Exactly the themes that are sold as backgrounds.
    return Settings::getItemPrice(theme, true) > 0 ? theme : "";
}

// Follows item, "BuySell", "Price" by name. A missing step gives null, which the callers take as
// "this object is not a shop entry".
engine::Text* StoreController::getPriceLabelForItem(engine::GameObject* item) {
    engine::Transform* buySell = item ? item->transform().find("BuySell") : nullptr;
    engine::Transform* price = buySell ? buySell->find("Price") : nullptr;
    return price ? price->gameObject().getComponent<engine::Text>() : nullptr;
}

// The gem icon sits beside the price under "BuySell". It may be missing even where there is a
// label, so the display helpers accept null for it.
engine::Image* StoreController::getItemGemForItem(engine::GameObject* item) {
    engine::Transform* buySell = item ? item->transform().find("BuySell") : nullptr;
    engine::Transform* icon = buySell ? buySell->find("Icon") : nullptr;
    return icon ? icon->gameObject().getComponent<engine::Image>() : nullptr;
}

namespace {
// Owned: no price, and the gem icon rises a little and turns the bought colour.
void showOwned(engine::Engine& e, engine::Text& label, engine::Image* icon) {
    label.gameObject().setActive(false);
    if (!icon) return;
    icon->color = Constants::boughtItemGemColor;
    if (auto* r = icon->gameObject().getComponent<engine::RectTransform>()) {
        // The store refreshes its labels at every opening, so an earlier rise may still be
        // running; dropping it leaves one tween in charge of the icon.
        e.tweens().killTarget(&r->transform(), false);
        // The target is a fixed height, not a step, so repeated refreshes do not lift the icon
        // further.
        engine::anchorPosY(e.tweens(), *r, BOUGHT_GEM_Y, BOUGHT_GEM_SECONDS)->setDelay(BOUGHT_GEM_DELAY).setEase(engine::Ease::OutBounce);
    }
}

void showPrice(engine::Text& label, engine::Image* icon, int price) {
    // An earlier showOwned may have hidden the label. A price of 100 then reads "- 100".
    label.gameObject().setActive(true);
    label.text = "- " + std::to_string(price);
    if (icon) icon->color = Constants::colorFullAlpha;
}
}  // namespace

void StoreController::setPriceForStage(engine::GameObject* item, const std::string& stageName, int stagePrice) {
    engine::Text* label = getPriceLabelForStage(item);
    // This check lets updateBuyButtonsForOwned pass in every object below the stages tab,
    // containers and labels included.
    if (!label) return;
    if (Settings::isStageUnlocked(stageName))
        showOwned(engine(), *label, getItemGemForStage(item));
    else
        showPrice(*label, getItemGemForStage(item), stagePrice);
}

// isBG must match the flag the price was read with, since backgrounds and other freeplay items are
// looked up separately under the same kind of name.
void StoreController::setPriceForItem(engine::GameObject* item, const std::string& itemName, int itemPrice, bool isBG) {
    engine::Text* label = getPriceLabelForItem(item);
    if (!label) return;
    if (Settings::isFreePlayItemUnlocked(itemName, isBG))
        showOwned(engine(), *label, getItemGemForItem(item));
    else
        showPrice(*label, getItemGemForItem(item), itemPrice);
}

// Finds shop entries by object name instead of a list, so renaming an object in the scene takes it
// out of the price refresh or changes what it is priced as.
void StoreController::updateBuyButtonsForOwned() {
    std::vector<engine::GameObject*> objects;
    if (ItemsTab) allBelow(*ItemsTab, objects);
    for (engine::GameObject* o : objects) {
        const std::string& name = o->name();
        // These two sit in the items tab but are priced and owned like stages, so they are tested
        // before the item rules.
        if (name == "FREEPLAY" || name == "10 CREDITS") {
            setPriceForStage(o, name, Settings::getStagePrice(name));
        } else if (std::string theme = backgroundTheme(name); !theme.empty()) {
            // The theme without its "BG_" prefix is the key for both price and ownership.
            setPriceForItem(o, theme, Settings::getItemPrice(theme, true), true);
        } else if (Settings::getItemPrice(name, false) > 0) {
            // A plain name counts as an item if it has a price above zero; other objects in the
            // tab fall through untouched.
            setPriceForItem(o, name, Settings::getItemPrice(name, false), false);
        }
    }
    // allBelow appends, so without this the items would be priced a second time as stages.
    objects.clear();
    if (StagesTab) allBelow(*StagesTab, objects);
    for (engine::GameObject* o : objects) setPriceForStage(o, o->name(), Settings::getStagePrice(o->name()));
}

// ---- The earn-gems entry ----

engine::GameObject* StoreController::earnOnAdsEntry() const {
    // The entry is the first child of the list, and the list the first child of the gems tab.
    // Reordering either in the scene would make another object the earn-gems entry.
    if (!GemsTab || GemsTab->transform().childCount() == 0) return nullptr;
    engine::Transform* list = GemsTab->transform().child(0);
    return list->childCount() > 0 ? &list->child(0)->gameObject() : nullptr;
}

void StoreController::moveEntriesBelowEarnOnAds(float dy) {
    engine::GameObject* entry = earnOnAdsEntry();
    if (!entry) return;
    engine::Transform* list = entry->transform().parent();
    // Starts at 1 because child 0 is the earn-gems entry itself, which keeps its place.
    for (int i = 1; i < list->childCount(); ++i)
        if (auto* r = rectOf(&list->child(i)->gameObject())) {
            engine::Vec2 p = r->anchoredPosition();
            r->setAnchoredPosition({p.x, p.y + dy});
        }
}

void StoreController::ShowEarnOnAdsButton() {
    engine::GameObject* entry = earnOnAdsEntry();
    // The active state doubles as the record of whether the list is shifted. Without this check a
    // second call would move the entries by another EARN_ENTRY_HEIGHT.
    if (!entry || entry->activeSelf()) return;
    entry->setActive(true);
    moveEntriesBelowEarnOnAds(-EARN_ENTRY_HEIGHT);
}

// Moves the entries back by the same height that ShowEarnOnAdsButton moved them, so a show and a
// hide cancel out. An entry already hidden means there is no shift to undo.
void StoreController::HideEarnOnAdsButton() {
    engine::GameObject* entry = earnOnAdsEntry();
    if (!entry || !entry->activeSelf()) return;
    entry->setActive(false);
    moveEntriesBelowEarnOnAds(EARN_ENTRY_HEIGHT);
}

void StoreController::EarnOnAds() {
    if (gameController) gameController->EarnOnAds("gems");
}
