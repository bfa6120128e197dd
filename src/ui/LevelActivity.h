// One button of the level menu: a stage (opens its colour levels) or "FREEPLAY" (opens the
// free-play menu, or offers to unlock free play for gems while it is locked).
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/Widgets.h"

#include <string>

class GameControllerScript;

class LevelActivity : public engine::Component {
public:
    static constexpr const char* FREEPLAY = "FREEPLAY";

    GameControllerScript* gameController = nullptr;
    engine::Button* currentButton = nullptr;
    std::string currentLevel;
    engine::Image* currentImage = nullptr;
    engine::Image* currentLocked = nullptr;
    engine::Image* currentIcon = nullptr;
    engine::Text* currentTextLabel = nullptr;

    /// Finds the parts by name; called when the component wakes, and by the scene once the
    /// button is built (the parts must exist before the first refresh).
    void bindParts();
    void setUpLevelButton();
    void setSingleButton(const std::string& imageFileName, bool isUnlocked, bool isCompleted);
    /// The lock overlay's press.
    void unlockLevel(engine::GameObject* thisButton);
    void unlockLevel(const std::string& stageName, bool isFreeUnlock);
    void ModalResult(const std::string& id, const std::string& btn, const std::string& param);
    /// The stage button's press.
    void enterStage(const std::string& stageName);
    /// The button's press: a stage opens its menu, free play its own.
    void onPressed();

    /// The id of the free-play icon's turning tween.
    std::string iconTweenId() const;

protected:
    void awake() override;
    void start() override;

private:
    void setLabelColor(engine::Color c);
};
