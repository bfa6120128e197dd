// The level menu's panel: the two pages of stage buttons, the page switches and the refresh
// of every stage button's look. Sits on the game controller's `LevelSelector`.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "game/OverlayHost.h"

class MainMenuController : public engine::Component {
public:
    static constexpr float ROW_OFFSET_X = 750;  // where the rows of a page slide out to

    engine::GameObject* Page1 = nullptr;
    engine::GameObject* Page2 = nullptr;
    OverlayHost* gameController = nullptr;  // the game behind this screen

    /// Every stage button of both pages takes its look for the current progress.
    void setUpLevelsStatusIcons();
    /// Pauses the icon tweens of the stage buttons directly on the panel (not "FREEPLAY").
    void stopStagesAnimations();
    void NextLevelsPage();
    void PreviousLevelsPage();
    /// Activates one page, deactivates the other and puts the other's rows back at x 0.
    void SetInitialPositions(engine::GameObject* goToActive, engine::GameObject* goToInactive);

private:
    void toPage2();
    void toPage1();
    /// Rows of `leaving` slide out to `outX`, rows of `arriving` slide in from `-outX`.
    void switchPages(engine::GameObject* leaving, engine::GameObject* arriving, float outX, const float (&outDurations)[3],
                     const float (&outDelays)[3], const float (&inDelays)[3]);
};
