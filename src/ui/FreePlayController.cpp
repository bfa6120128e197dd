/*
 * Runs the free-play menu and carries each choice over to the game. Showing it fills the tabs from
 * Settings, slides panel and wheel by tweens and tells the game that a pausing screen opens;
 * hiding it slides them back and leaves the switching off to a routine that waits. A choice is
 * written to Settings first, because the loading methods take the wheel, colours and theme from
 * there. The visible flag stays true until the closing routine ends, so a request to show the menu
 * in between does nothing.
 */
#include "ui/FreePlayController.h"

#include "engine/Engine.h"
#include "engine/Lookup.h"
#include "engine/TweenShortcuts.h"
#include "game/GameControllerScript.h"
#include "l10n/FormatText.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "themes/Constants.h"
#include "ui/TabSwipe.h"

#include <array>

namespace {
constexpr float SLIDE_SECONDS = 0.5f, CLOSE_DELAY = 0.35f;
// Indexed by tabIndex, so the order must match tabContent and the button arrays in changeTab.
constexpr std::array<const char*, 3> TAB_SCREENS = {"MENU: FREEPLAY MENU WHEELS", "MENU: FREEPLAY MENU COLORS",
                                                    "MENU: FREEPLAY MENU THEMES"};

// Builds the object name of a colour button: 4 gives "4 colors". The highlight is found by this
// name, so the buttons in the scene must be named the same way.
std::string colorsItem(int colors) { return std::to_string(colors) + " colors"; }

// The object holding a tab's item buttons.
engine::GameObject* itemList(engine::GameObject* tab) {
    // The child called List is preferred and the first child stands in for it. The count is tested
    // first because child(0) needs at least one child; a null result means there is nothing to set
    // up.
    if (!tab || tab->transform().childCount() == 0) return nullptr;
    engine::Transform* list = tab->transform().find("List");
    return &(list ? list : tab->transform().child(0))->gameObject();
}

// Gives null when the button, its child called Text or the text component on that child is
// missing, so users of the captions test them first.
engine::Text* caption(engine::Button* tabButton) {
    if (!tabButton) return nullptr;
    engine::Transform* t = tabButton->transform().find("Text");
    return t ? t->gameObject().getComponent<engine::Text>() : nullptr;
}
}  // namespace

void FreePlayController::start() {
    findParts();
    if (SolidColorMenuDisplay) SolidColorMenuDisplay->color = Settings::freePlaySolidColor;
    if (LeaderBoardFreeplayBTN) LeaderBoardFreeplayBTN->setActive(true);
}

// Fields that are already set are left alone, so it can be called again before each use and
// searches just for what is still missing. The search starts at the menu panel, or at this object
// when no panel is set.
void FreePlayController::findParts() {
    engine::GameObject* root = FreePlayMenu ? FreePlayMenu : &gameObject();
    auto object = [root](engine::GameObject*& field, const char* name) {
        if (!field) field = VantroUtils::Find(root, name, true);
    };
    object(WheelsTab, "WheelsTab");
    object(ColorsTab, "ColorsTab");
    object(ThemesTab, "ThemesTab");
    auto button = [root](engine::Button*& field, engine::Text*& text, const char* name) {
        if (!field)
            if (engine::GameObject* o = VantroUtils::Find(root, name, true)) field = o->getComponent<engine::Button>();
        // Looks below the button found just above, so the button has to be resolved before its
        // caption.
        if (!text) text = caption(field);
    };
    button(WheelsBTN, WheelsBTNCaption, "WheelsBTN");
    button(ColorsBTN, ColorsBTNCaption, "ColorsBTN");
    button(ThemesBTN, ThemesBTNCaption, "ThemesBTN");
}

void FreePlayController::setFreeplayMenuVisible(bool visible) {
    // Set before the controller is told, so that a look at isOverlayVisible during that call gets
    // the new state.
    isFreeplayMenuVisibleVal = visible;
    if (gameController) gameController->overlayVisibilityChanged(visible);
}

void FreePlayController::play(const char* sound) const {
    if (gameController) gameController->playAudio("game", sound, 1.0f);
}

void FreePlayController::recordTabScreen() const {
    // An index outside 0 to 2 records nothing, which keeps the array access in bounds.
    if (tabIndex >= 0 && tabIndex < 3) VantroUtils::RecordAnalyticsScreen(TAB_SCREENS[static_cast<size_t>(tabIndex)]);
}

engine::GameObject* FreePlayController::tabContent(int index) const {
    switch (index) {
        case 0: return WheelsTab;
        case 1: return ColorsTab;
        case 2: return ThemesTab;
        default: return nullptr;
    }
}

void FreePlayController::showFreePlayMenu() {
    if (isFreeplayMenuVisibleVal) return;
    findParts();
    loadGeoThemePreview(std::to_string(Settings::lastGeometricFileName));
    if (FreePlayMenuContainer) FreePlayMenuContainer->setActive(true);
    setUpUnlockedItems();
    // Lights the choices held in Settings. The names must be those of the item buttons; a name
    // that is not found leaves its tab without a highlight.
    highlightButtonMenuItem(WheelsTab, Settings::freePlayWheelName, true);
    highlightButtonMenuItem(ColorsTab, colorsItem(Settings::freePlayWheelColors), true);
    highlightButtonMenuItem(ThemesTab, Settings::freePlayWheelTheme, true);
    auto& tw = engine().tweens();
    if (FreePlayMenu) tw.localMoveY(FreePlayMenu->transform(), PANEL_OPEN_Y, SLIDE_SECONDS)->setEase(engine::Ease::OutBack);
    if (gameController && gameController->circle)
        tw.localMoveY(gameController->circle->transform(), WHEEL_RAISED_Y, SLIDE_SECONDS)->setEase(engine::Ease::OutBack);
    play("menu_open");
    if (gameController) {
        // The panel covers the game: a message still on its way out would fly across it.
        gameController->clearLevelMessage();
        gameController->pausingScreenOpens();
    }
    // Set directly, not through setFreeplayMenuVisible: the controller has already heard of the
    // opening through pausingScreenOpens.
    isFreeplayMenuVisibleVal = true;
    recordTabScreen();
}

void FreePlayController::hideFreePlayMenu() {
    if (!isFreeplayMenuVisibleVal) return;
    auto& tw = engine().tweens();
    // The wheel starts down at once, while the panel waits 0.35 seconds before it follows.
    if (FreePlayMenu) tw.localMoveY(FreePlayMenu->transform(), PANEL_CLOSED_Y, SLIDE_SECONDS)->setDelay(CLOSE_DELAY);
    if (gameController && gameController->circle)
        tw.localMoveY(gameController->circle->transform(), 0, SLIDE_SECONDS)->setEase(engine::Ease::InBack);
    play("menu_close");
    // Until this routine has run to its end the menu still counts as visible and the game's pause
    // is not lifted.
    startRoutine(deactivateAfterClose());
}

engine::Routine FreePlayController::deactivateAfterClose() {
    // The wait is as long as the wheel's lowering tween, so a height other than 0 afterwards is
    // put right by hand.
    co_await engine::waitSeconds(SLIDE_SECONDS);
    // A game started meanwhile stops every tween on the wheel, the lowering one too: the
    // game never goes on with the wheel still raised.
    if (gameController && gameController->circle) {
        engine::Transform& wheel = gameController->circle->transform();
        engine::Vec3 at = wheel.localPosition();
        if (at.y != 0) {
            at.y = 0;
            wheel.setLocalPosition(at);
        }
    }
    if (FreePlayMenuContainer) FreePlayMenuContainer->setActive(false);
    // Cleared before the controller is told of the closing, so that call finds the pause already
    // lifted.
    if (gameController) gameController->isContinuePaused = false;
    setFreeplayMenuVisible(false);
}

void FreePlayController::playFreePlay() {
    // The restart stops every tween on the wheel: the one that lowers it again comes after.
    if (gameController) gameController->restartInFreeplayMode();
    hideFreePlayMenu();
}

// Moves one tab on and does nothing at the last one; previousTab does the same towards the first.
// Neither wraps round, and at the end no swipe sound is played.
void FreePlayController::nextTab() {
    if (tabIndex == 0)
        changeTab(1);
    else if (tabIndex == 1)
        changeTab(2);
}

void FreePlayController::previousTab() {
    if (tabIndex == 2)
        changeTab(1);
    else if (tabIndex == 1)
        changeTab(0);
}

void FreePlayController::changeTab(int newTabIndex) {
    findParts();
    // All three buttons and captions first take the inactive look, so the tab left behind needs no
    // special handling; the new tab's pair is recoloured afterwards.
    for (engine::Button* b : {WheelsBTN, ColorsBTN, ThemesBTN})
        if (auto* img = b ? b->gameObject().getComponent<engine::Image>() : nullptr) img->color = Constants::colorForInActiveTab;
    for (engine::Text* t : {WheelsBTNCaption, ColorsBTNCaption, ThemesBTNCaption})
        if (t) t->color = Constants::colorForDarkBG;
    play("swipe");
    // Taken while tabIndex still names the old tab: going from 0 to 2 gives 1, going from 2 to 1
    // gives -1, and choosing the same tab again also gives -1.
    const int direction = newTabIndex > tabIndex ? 1 : -1;
    engine::GameObject* content = tabContent(newTabIndex);
    if (newTabIndex < 0 || newTabIndex > 2) return;
    engine::Button* buttons[] = {WheelsBTN, ColorsBTN, ThemesBTN};
    engine::Text* captions[] = {WheelsBTNCaption, ColorsBTNCaption, ThemesBTNCaption};
    if (auto* img = buttons[newTabIndex] ? buttons[newTabIndex]->gameObject().getComponent<engine::Image>() : nullptr)
        img->color = Constants::colorForActiveTab;
    if (captions[newTabIndex]) captions[newTabIndex]->color = Constants::colorForLightBG;
    // The new content is made active before its swipe starts, and the other two are switched off,
    // so one tab at most is shown.
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* tab = tabContent(i)) tab->setActive(i == newTabIndex);
    tabSwipeAnimation(content, direction);
    tabIndex = newTabIndex;
    recordTabScreen();
}

void FreePlayController::tabSwipeAnimation(engine::GameObject* gObj, int direction) {
    swipeTabIn(engine().tweens(), engine::rectOf(gObj), TAB_SWIPE_ID, direction);
}

void FreePlayController::resetTabPos() {
    if (!ColorsTab) return;
    engine::Transform& t = ColorsTab->transform();
    // Sets the world x to 0 and keeps y and z, whereas the panel and the wheel are moved in local
    // coordinates.
    t.setPosition({0, t.position().y, t.position().z});
}

void FreePlayController::setFreePlayModeWheelName(const std::string& wheelName) {
    // Done while Settings still holds the old name; once that is overwritten the old button could
    // no longer be found to clear it.
    highlightButtonMenuItem(WheelsTab, Settings::freePlayWheelName, false);
    // Compared before the overwrite below. Picking the current wheel again repeats the highlight
    // and the sound but neither reloads the wheel nor respawns the ball.
    const bool changed = wheelName != Settings::freePlayWheelName;
    Settings::freePlayWheelName = wheelName;
    highlightButtonMenuItem(WheelsTab, wheelName, true);
    play("menuitem_selected");
    if (gameController) gameController->highlightWheel(0);
    if (changed) loadFreePlayWheelOnly();
}

void FreePlayController::setFreePlayModeWheelColor(int wheelColors) {
    highlightButtonMenuItem(ColorsTab, colorsItem(Settings::freePlayWheelColors), false);
    Settings::freePlayWheelColors = wheelColors;
    highlightButtonMenuItem(ColorsTab, colorsItem(wheelColors), true);
    play("menuitem_selected");
    if (gameController) gameController->highlightWheel(0);
    // Reloads even when the same number of colours is picked again, unlike the choice of a wheel.
    loadFreePlayWheelOnly();
}

void FreePlayController::setFreePlayModeWheelTheme(const std::string& wheelTheme) {
    highlightButtonMenuItem(ThemesTab, Settings::freePlayWheelTheme, false);
    Settings::freePlayWheelTheme = wheelTheme;
    highlightButtonMenuItem(ThemesTab, wheelTheme, true);
    play("menuitem_selected");
    // Has to run while Settings still holds the name that was picked, because RandomizeSolid is
    // replaced by Solid further down.
    loadFreePlayThemeOnly();
    // The load above has already moved lastGeometricFileName on, so the preview shows the new
    // number and not the one before it.
    if (wheelTheme == "Geometric") loadGeoThemePreview(std::to_string(Settings::lastGeometricFileName));
    // RandomizeSolid is not kept as a theme. The colour the background reports as used becomes the
    // stored solid colour and the theme is stored as Solid, so later loads ask for Solid with that
    // colour.
    if (wheelTheme == "RandomizeSolid") {
        Settings::freePlayWheelTheme = "Solid";
        Settings::freePlaySolidColor = Settings::backgroundUsedColor;
        if (SolidColorMenuDisplay) SolidColorMenuDisplay->color = Settings::freePlaySolidColor;
    }
    if (gameController) gameController->updateHUDTextColors(true);
}

// Applies the stored wheel and theme as they are: unlike the two loaders used for choices, it
// neither moves the geometric number on nor respawns a ball.
void FreePlayController::loadFreePlayModeLikeSettings() {
    if (!gameController) return;
    gameController->loadWheelTheme(Settings::freePlayWheelColors, Settings::freePlayWheelName);
    gameController->setBgForWheelTheme(Settings::freePlayWheelTheme);
}

int FreePlayController::unlockedGeoBGCount() const {
    const int g = Settings::gamesPlayedValue;
    // Two are open from the start and every two games played add one, by integer division: 5 games
    // give 4, and 32 or 33 give 18. From 34 games on the total is returned, so the count never
    // passes it.
    return g <= 33 ? 2 + g / 2 : GEOMETRIC_BACKGROUNDS;
}

void FreePlayController::loadGeoThemePreview(const std::string& fname) {
    // The name serves as the icon's file name and as the number in the text: "7" loads
    // Backgrounds/Icons/7. The icon needs no controller, but the texts below do, for their
    // translation.
    if (GeometricMenuDisplay) GeometricMenuDisplay->sprite = engine().resources().loadSprite("Backgrounds/Icons/" + fname);
    if (!gameController) return;
    // The total is written here as the text "18" and must be kept equal to GEOMETRIC_BACKGROUNDS,
    // which the second text uses.
    if (GeometricMenuTextInfo)
        GeometricMenuTextInfo->text =
            formatText(gameController->tr("CODE.FREEPLAY.GEOMETRIC.COUNT"), {std::string_view(fname), std::string_view("18")});
    if (GeometricMenuUnlockedTextInfo)
        GeometricMenuUnlockedTextInfo->text =
            formatText(gameController->tr("CODE.FREEPLAY.GEOMETRIC.UNCOUNT"),
                       {static_cast<long long>(unlockedGeoBGCount()), static_cast<long long>(GEOMETRIC_BACKGROUNDS)});
}

void FreePlayController::loadFreePlayWheelOnly() {
    if (!gameController) return;
    GameControllerScript& g = *gameController;
    g.loadWheelTheme(Settings::freePlayWheelColors, Settings::freePlayWheelName);
    // The argument is true only for the Lollipop wheel during a game; any other wheel, or a
    // finished game, passes false.
    g.showHideLollipopStick(!g.isGameOver && Settings::freePlayWheelName == "Lollipop");
    // Between games no ball waits; the next game's spawn brings one of the new colours.
    if (!g.isGameOver) g.respawnBallAgain();
}

void FreePlayController::loadFreePlayThemeOnly() {
    // Each choice of a theme, geometric or not, moves the number on by one and wraps to 1 past the
    // unlocked count: with 4 unlocked, 3 becomes 4, and 4 becomes 5 and then 1. This comes before
    // the background is set.
    Settings::lastGeometricFileName += 1;
    if (Settings::lastGeometricFileName > unlockedGeoBGCount()) Settings::lastGeometricFileName = 1;
    if (gameController) gameController->setBgForWheelTheme(Settings::freePlayWheelTheme);
}

void FreePlayController::highlightButtonMenuItem(engine::GameObject* tab, const std::string& forWheelName, bool highlight) {
    engine::GameObject* item = tab ? VantroUtils::Find(tab, forWheelName, true) : nullptr;
    if (!item) return;
    // Only the alpha changes, so the image keeps its tint; a highlight that is off is an image
    // with alpha 0, not a disabled one.
    if (auto* img = item->getComponent<engine::Image>()) img->color.a = highlight ? HIGHLIGHT_ALPHA : 0.0f;
}

// The colours tab is left out, so no colour count is ever locked from here.
void FreePlayController::setUpUnlockedItems() {
    setUpUnlocked(WheelsTab, false);
    setUpUnlocked(ThemesTab, true);
}

void FreePlayController::setUpUnlocked(engine::GameObject* tabObject, bool isBG) {
    engine::GameObject* list = itemList(tabObject);
    if (!list) return;
    for (engine::Transform* t : list->transform().children()) {
        const std::string& name = t->gameObject().name();
        // These three skip the unlock test, so their buttons and locks stay as the scene made
        // them.
        if (name == "Vantro" || name == "Geometric" || name == "Solid") continue;
        const bool unlocked = Settings::isFreePlayItemUnlocked(name, isBG);
        if (auto* b = t->gameObject().getComponent<engine::Button>()) b->interactable = unlocked;
        if (engine::Transform* lock = t->find("Locked")) lock->gameObject().setActive(!unlocked);
    }
}

void FreePlayController::exitFreePlay() {
    if (gameController) gameController->exitFreePlay();
}

void FreePlayController::closeAtOnce() {
    if (!isFreeplayMenuVisibleVal) return;
    auto& tw = engine().tweens();
    if (FreePlayMenu) {
        // Stopped before the position is written, or a slide still running would move the panel
        // away again.
        tw.killTarget(&FreePlayMenu->transform(), false);
        engine::Vec3 p = FreePlayMenu->transform().localPosition();
        FreePlayMenu->transform().setLocalPosition({p.x, PANEL_CLOSED_Y, p.z});
    }
    if (gameController && gameController->circle) {
        engine::Transform& wheel = gameController->circle->transform();
        tw.killTarget(&wheel, false);
        // Only the height goes back to 0; x and z are kept as they are.
        wheel.setLocalPosition({wheel.localPosition().x, 0, wheel.localPosition().z});
    }
    // Ends in the same state as deactivateAfterClose, so a change to one of them belongs in the
    // other too.
    if (FreePlayMenuContainer) FreePlayMenuContainer->setActive(false);
    if (gameController) gameController->isContinuePaused = false;
    setFreeplayMenuVisible(false);
}
