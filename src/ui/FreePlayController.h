// The free-play menu: three tabs (wheels, colour counts, background themes) on a panel that
// slides up over the lower screen while the wheel moves up out of its way. A choice is
// applied to the live wheel or background at once and kept in Settings. Sits on the game
// controller's `freePlaySelector`, whose first three children are the free-play HUD buttons.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/UI.h"
#include "engine/Widgets.h"
#include "game/Overlay.h"

#include <string>

class GameControllerScript;

class FreePlayController : public engine::Component, public Overlay {
public:
    static constexpr int GEOMETRIC_BACKGROUNDS = 18;
    static constexpr float PANEL_OPEN_Y = -130, PANEL_CLOSED_Y = -1273;  // local y of the panel
    /// Local y of the wheel while open, in the frame the scene places it in (its centre then
    /// stands at world y 5, above the open panel).
    static constexpr float WHEEL_RAISED_Y = 2.7f;
    static constexpr float HIGHLIGHT_ALPHA = 0.486f;
    static constexpr const char* TAB_SWIPE_ID = "freeplayTabSwipeAnim";

    engine::GameObject* FreePlayMenu = nullptr;
    engine::GameObject* FreePlayMenuContainer = nullptr;
    engine::GameObject* LeaderBoardFreeplayBTN = nullptr;
    engine::GameObject* WheelsTab = nullptr;
    engine::GameObject* ColorsTab = nullptr;
    engine::GameObject* ThemesTab = nullptr;
    int tabIndex = 0;
    engine::Button* WheelsBTN = nullptr;
    engine::Button* ColorsBTN = nullptr;
    engine::Button* ThemesBTN = nullptr;
    engine::Text* WheelsBTNCaption = nullptr;
    engine::Text* ColorsBTNCaption = nullptr;
    engine::Text* ThemesBTNCaption = nullptr;
    engine::Image* SolidColorMenuDisplay = nullptr;
    engine::Image* GeometricMenuDisplay = nullptr;
    engine::Text* GeometricMenuTextInfo = nullptr;
    engine::Text* GeometricMenuUnlockedTextInfo = nullptr;
    GameControllerScript* gameController = nullptr;
    bool isFreeplayMenuVisibleVal = false;

    bool isFreeplayMenuVisible() const { return isFreeplayMenuVisibleVal; }
    /// Also the game's pause flag: on while shown, and when closed whatever the other
    /// overlays still ask for.
    void setFreeplayMenuVisible(bool visible);
    bool isOverlayVisible() const override { return isFreeplayMenuVisibleVal; }

    void showFreePlayMenu();
    void hideFreePlayMenu();
    /// The menu's play control: closes the menu and starts a free-play game.
    void playFreePlay();
    void nextTab();
    void previousTab();
    void changeTab(int newTabIndex);

    void setFreePlayModeWheelName(const std::string& wheelName);
    void setFreePlayModeWheelColor(int wheelColors);
    void setFreePlayModeWheelTheme(const std::string& wheelTheme);
    void loadFreePlayModeLikeSettings();
    int unlockedGeoBGCount() const;
    void loadGeoThemePreview(const std::string& fname);
    void loadFreePlayWheelOnly();
    void loadFreePlayThemeOnly();
    void highlightButtonMenuItem(engine::GameObject* tab, const std::string& forWheelName, bool highlight);
    void setUpUnlockedItems();
    void setUpUnlocked(engine::GameObject* tabObject, bool isBG);
    void tabSwipeAnimation(engine::GameObject* gObj, int direction);
    void resetTabPos();
    void exitFreePlay();
    /// Closes an open menu without its animations (the screen is being left).
    void closeAtOnce();

    /// Finds the tabs, tab buttons and captions by name where the scene left them unset.
    void findParts();

protected:
    void start() override;

private:
    engine::Routine deactivateAfterClose();
    engine::GameObject* tabContent(int index) const;
    void recordTabScreen() const;
    void play(const char* sound) const;
};
