// A wheel or background of the free-play menu that is bought with gems: pressable once
// open, covered by its lock before; the lock's press offers the item for its price.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/Widgets.h"

#include <string>

class GameControllerScript;

class FreePlayLockedItems : public engine::Component {
public:
    GameControllerScript* gameController = nullptr;
    engine::Button* currentButton = nullptr;
    std::string currentItem;
    engine::Image* currentLocked = nullptr;
    bool isBackground = false;

    /// Finds the button and its lock by name (awake, and by the scene once built).
    void bindParts();
    void setUpButton();
    void setSingleButton(const std::string& imageFileName, bool isUnlocked);
    void unlockItem(engine::GameObject* thisButton);
    void ModalResult(const std::string& id, const std::string& btn, const std::string& param);
    void unlocktheItem(const std::string& itemName);

protected:
    void awake() override;
    void start() override;
};
