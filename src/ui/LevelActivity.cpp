/*
 * Paints one level-menu button from saved progress and carries out its presses. bindParts finds
 * the parts and takes the object's name as currentLevel, the key for the progress lookups, so it
 * has to run before any refresh. setUpLevelButton reads Settings and hands the result to
 * setSingleButton, which does the drawing. An unlock runs the other way: unlockLevel asks through
 * the dialog, the answer comes back to ModalResult, and a yes goes to the second unlockLevel,
 * which buys the stage and refreshes the button.
 */
#include "ui/LevelActivity.h"

#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "l10n/FormatText.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "themes/Constants.h"
#include "ui/ScreensOfGame.h"
#include "ui/StoreController.h"

namespace {
constexpr const char* COMPLETED_BACKGROUND = "Sprites/menu_button_completed";
constexpr const char* PLAIN_BACKGROUND = "Sprites/level_button";
constexpr float ICON_TURN_SECONDS = 0.45f, ICON_TURN_DELAY = 0.51f;
}  // namespace

void LevelActivity::awake() { bindParts(); }

void LevelActivity::start() {
    // The free-play button is on no page, so no menu refresh reaches it: it sets itself up.
    if (currentLevel == FREEPLAY) setUpLevelButton();
}

// A part that isn't found leaves its pointer as it was, null on the first run, so the drawing code
// tests each one before use.
void LevelActivity::bindParts() {
    engine::GameObject& self = gameObject();
    currentButton = self.getComponent<engine::Button>();
    currentLevel = self.name();
    currentImage = self.getComponent<engine::Image>();
    if (engine::Transform* t = self.transform().find("Locked")) currentLocked = t->gameObject().getComponent<engine::Image>();
    if (engine::Transform* t = self.transform().find("Icon")) currentIcon = t->gameObject().getComponent<engine::Image>();
    currentTextLabel = nullptr;
    // The first direct child with a Text becomes the label; a text placed ahead of it in the child
    // order would be coloured in its stead.
    for (engine::Transform* child : self.transform().children())
        if (auto* text = child->gameObject().getComponent<engine::Text>()) {
            currentTextLabel = text;
            break;
        }
}

// Prefix plus the name of the icon's parent, so the tween can be looked up again without a stored
// handle; MainMenuController pauses it by the same id. Without an icon only the prefix is left,
// which is then the same for every such button.
std::string LevelActivity::iconTweenId() const {
    std::string parent = currentIcon && currentIcon->transform().parent() ? currentIcon->transform().parent()->gameObject().name() : "";
    return std::string(Constants::TWEEN_IDS_INSTAGEMENU) + parent;
}

void LevelActivity::setLabelColor(engine::Color c) {
    if (!currentTextLabel) return;
    currentTextLabel->color = c;
    // The text drawn under the label always follows it.
    if (currentTextLabel->transform().childCount() > 0)
        if (auto* under = currentTextLabel->transform().child(0)->gameObject().getComponent<engine::Text>()) under->color = c;
}

void LevelActivity::setUpLevelButton() {
    const bool unlocked = Settings::isStageUnlocked(currentLevel);
    // Free play is passed as not completed whatever the progress says, since completion only
    // concerns the stages.
    const bool completed = currentLevel != FREEPLAY && Settings::isStageCompleted(currentLevel);
    setSingleButton(COMPLETED_BACKGROUND, unlocked, completed);
}

void LevelActivity::setSingleButton(const std::string& imageFileName, bool isUnlocked, bool isCompleted) {
    if (currentButton) currentButton->interactable = isUnlocked;
    if (currentLocked) currentLocked->gameObject().setActive(!isUnlocked);
    if (currentIcon) currentIcon->color = isUnlocked ? Constants::colorFullAlpha : Constants::colorIconLockedLess;
    auto& tw = engine().tweens();
    const std::string id = iconTweenId();
    if (currentLevel != FREEPLAY) {
        // A locked stage stops here: the button, the lock and the icon tint are set, while the
        // background and label keep what they had.
        if (!isUnlocked) return;
        // Black is for an open stage still to be finished; the completed branch further down
        // replaces it.
        setLabelColor(engine::Color{0, 0, 0, 1});
        if (!isCompleted) {
            // A reset of the story scores takes the completed look away again.
            if (currentImage) currentImage->sprite = engine().resources().loadSprite(PLAIN_BACKGROUND);
            return;
        }
        if (currentImage) currentImage->sprite = engine().resources().loadSprite(imageFileName);
        setLabelColor(Constants::colorForActiveTab);
        // The icon goes back to its starting angle before the kill, as a tween that has been
        // killed can no longer be rewound.
        if (tw.exists(id)) {
            tw.rewind(id);
            tw.kill(id);
        }
        return;
    }
    if (!isUnlocked) {
        setLabelColor(Constants::colorIconLockedLess);
        return;
    }
    // Each refresh of the menu may come through here again, so an existing tween is restarted
    // instead of joined by a second one, which would turn the same icon relative to whatever angle
    // the first had reached.
    if (tw.exists(id)) {
        tw.restart(id, true);
    } else if (currentIcon) {
        // A relative quarter turn about z that swings to and fro without end: from 0 to 90 degrees
        // in 0.45 s, back to 0 in the next 0.45 s, with a wait of 0.51 s before the first swing.
        tw.localRotate(currentIcon->transform(), {0, 0, 90}, ICON_TURN_SECONDS)
            ->setRelative()
            .setEase(engine::Ease::InOutQuad)
            .setLoops(-1, engine::LoopType::Yoyo)
            .setDelay(ICON_TURN_DELAY)
            .setId(id);
    }
}

// The pressed object's name travels as the dialog's parameter and comes back to ModalResult as the
// stage to buy, while the price in the question is that of free play. The stored callback holds
// this component's plain pointer, so the component must outlive the question.
void LevelActivity::unlockLevel(engine::GameObject* thisButton) {
    if (!thisButton || !gameController || !gameController->screens().dialogObject()) return;
    const std::string text =
        formatText(gameController->tr("CODE.LEVELUNLOCK.FREEPLAY"), {static_cast<long long>(Settings::getStagePrice(FREEPLAY))});
    gameController->screens().showDialog(
        "UNLOCK_LEVEL", ModalButtonsType::YESNO, text,
        [this](const std::string& i, const std::string& b, const std::string& p) { ModalResult(i, b, p); }, thisButton->name());
}

// Whatever the store did, the closing refresh shows what Settings holds at that moment, and it
// does so for currentLevel, not for stageName.
void LevelActivity::unlockLevel(const std::string& stageName, bool isFreeUnlock) {
    if (isFreeUnlock)
        Settings::unlockLevel(stageName);
    else if (::StoreController* store = gameStore(gameController))
        store->buyStageFromOutside(stageName, &transform());
    else
        VantroUtils::MyLogger("No gem store in the scene: " + stageName + " stays locked");
    setUpLevelButton();
}

// The close comes before the purchase, so it can't take away a question that the purchase might
// raise in the same dialog.
void LevelActivity::ModalResult(const std::string& id, const std::string& btn, const std::string& param) {
    if (gameController) gameController->CloseModalYesNo();
    if (id == "UNLOCK_LEVEL" && btn == "YES" && !param.empty()) unlockLevel(param, false);
}

void LevelActivity::enterStage(const std::string& stageName) {
    if (!gameController) return;
    gameController->hideLevelMenu(false);
    gameController->showStageMenu(Settings::getGameStateForWheelName(stageName));
}

void LevelActivity::onPressed() {
    if (!gameController) return;
    if (currentLevel == FREEPLAY)
        gameController->enterFreePlay();
    else
        enterStage(currentLevel);
}
