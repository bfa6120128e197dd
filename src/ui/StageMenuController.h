// The menu of one story stage: its four colour levels with their icons, stars and locks.
// A level opens for free once the level below holds a star, or for gems before that; an
// open level starts a story game. Sits on the game controller's `StageMenuSelector`.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "progress/GameMode.h"

#include <string>
#include <vector>

class GameControllerScript;
class StageProgress;

class StageMenuController : public engine::Component {
public:
    static constexpr int GEOMETRIC_BACKGROUNDS = 18;

    GameControllerScript* gameController = nullptr;
    engine::GameObject* TapToPlayInfoPanel = nullptr;
    engine::GameObject* StageCompletePanel = nullptr;
    /// "2 colors" to "5 colors", found by name.
    std::vector<engine::GameObject*> colorButtons;
    GameMode currentStage = GameMode::NOT_DEFINED;
    StageProgress* currentProgress = nullptr;
    /// Shows the stage's name (optional).
    engine::Text* stageTitle = nullptr;

    GameMode stageMode() const { return currentStage; }
    /// Shows that stage: stores it and refreshes the whole panel.
    void setStageMode(GameMode stage);

    void setUpButtonsForCurrentStage();
    void loadStageIconsForColors(const std::string& stageName);
    void setUpLockedColors();
    void readStarsForColors();
    void setStarsForColors(engine::GameObject* whichColorsBTN, int howManyStars);
    void displayInfoIfStageComplete(const std::string& wheelName);
    void setFreeInfo(engine::GameObject* gameObj, bool setTo);

    /// A colour button's press.
    void playStage(int forColors);
    /// Starts a story game on the current stage (also the results screen's replay and next).
    void playStage(int forColors, bool setNewBG);
    /// The end of a story game: the score becomes stars of the current stage and level.
    void saveStars(int currentScore);
    bool UnlockPossible(int checkFinishedColors) const;
    /// A lock's press; the button object's name starts with its colour count.
    void unlockColors(engine::GameObject* colorsNum);
    void unlockColorsDoItNow(const std::string& colorsNum, bool isFreeUnlock);
    void unlockAnimation(const std::string& colorsNum);
    void ModalResult(const std::string& id, const std::string& btn, const std::string& param);
    /// A numbered background (1 to 18) for the first five stages, the stage's own theme after.
    std::string getRandomBackground(const std::string& currentWheelTheme);

    std::string stageName() const;
    engine::GameObject* colorButton(int colors) const;
};
