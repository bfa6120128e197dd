/*
 * Fills the stage menu from the saved progress and turns its presses into story games or unlocks.
 * Choosing a stage reads its progress once into currentProgress, which the lock, star and
 * free-unlock steps then share. A press on a lock either unlocks for free or asks through the
 * game's dialog, whose answer comes back to ModalResult and goes on to the store. Each accepted
 * unlock ends with the locks drawn again.
 */
#include "ui/StageMenuController.h"

#include "engine/Engine.h"
#include "engine/Lookup.h"
#include "engine/Rendering.h"
#include "engine/UI.h"
#include "engine/Widgets.h"
#include "game/GameControllerScript.h"
#include "l10n/FormatText.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "themes/Constants.h"
#include "ui/ScreensOfGame.h"
#include "ui/StoreController.h"

#include <cctype>

namespace {
constexpr float UNLOCK_EFFECT_SIZE_UP = 0.7f;
constexpr float UNLOCK_EFFECT_LIFETIME = 3.0f;  // seconds before the effect's copy goes

// "GUI.STAGE." and the name in capitals.
std::string stageNameKey(const std::string& stage) {
    std::string key = "GUI.STAGE.";
    // toupper is undefined for negative char values, so each character passes through unsigned
    // char first.
    for (char ch : stage) key += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return key;
}

// 3 gives "3 colors", the object name that colorButton looks up.
std::string colorsName(int colors) { return std::to_string(colors) + " colors"; }

using engine::childComponent;
using engine::childNamed;
}  // namespace

std::string StageMenuController::stageName() const { return Settings::getWheelNameForGameMode(currentStage); }

// Null when no button carries the name, so a menu with fewer buttons still works as long as
// callers check.
engine::GameObject* StageMenuController::colorButton(int colors) const {
    const int index = VantroUtils::findInArrayByName(colorButtons, colorsName(colors));
    return index < 0 ? nullptr : colorButtons[static_cast<size_t>(index)];
}

void StageMenuController::setStageMode(GameMode stage) {
    currentStage = stage;
    setUpButtonsForCurrentStage();
}

// The progress must be read before the lock and star steps, since both work from currentProgress
// and do nothing while it is null.
void StageMenuController::setUpButtonsForCurrentStage() {
    const std::string name = stageName();
    currentProgress = Settings::getStageProgressForName(name);
    if (stageTitle && gameController) stageTitle->text = gameController->tr(stageNameKey(name));
    loadStageIconsForColors(name);
    setUpLockedColors();
    readStarsForColors();
    displayInfoIfStageComplete(name);
}

void StageMenuController::loadStageIconsForColors(const std::string& name) {
    auto& res = engine().resources();
    // One icon per colour level of the stage: for level 3 the path ends in the stage's name and
    // "/3".
    for (int n = 2; n <= 5; ++n)
        if (auto* icon = childComponent<engine::Image>(colorButton(n), "Icon"))
            icon->sprite = res.loadSprite("PlayerThemes/Colors/" + name + "/" + std::to_string(n));
}

void StageMenuController::setUpLockedColors() {
    if (!currentProgress) return;
    // Starts at 3 because the two-colour level has no level below it to earn stars on; its button
    // is left as the scene has it.
    for (int n = 3; n <= 5; ++n) {
        engine::GameObject* button = colorButton(n);
        if (!button) continue;
        // The result is dereferenced directly, so n has to stay within the levels the progress
        // object knows.
        const bool unlocked = *currentProgress->unlockedFor(n);
        if (auto* b = button->getComponent<engine::Button>()) b->interactable = unlocked;
        if (auto* icon = childComponent<engine::Image>(button, "Icon"))
            icon->color = unlocked ? Constants::colorFullAlpha : Constants::colorIconLocked;
        if (engine::GameObject* lock = childNamed(button, "Locked")) lock->setActive(!unlocked);
        // The free-unlock note sits inside the "Locked" object, so an open level hides it along
        // with the lock and needs no update here.
        if (!unlocked) setFreeInfo(button, UnlockPossible(n));
    }
}

// Switches the text component alone; the lock around it stays as it is.
void StageMenuController::setFreeInfo(engine::GameObject* gameObj, bool setTo) {
    if (auto* text = childComponent<engine::Text>(childNamed(gameObj, "Locked"), "FreeUnlock")) text->setEnabled(setTo);
}

void StageMenuController::readStarsForColors() {
    if (!currentProgress) return;
    for (int n = 2; n <= 5; ++n) setStarsForColors(colorButton(n), *currentProgress->starsFor(n));
}

// Paints from scratch each time: first all stars grey and the plain background, then the earned
// ones. With 2 stars, "1" and "2" take the active colour, "3" stays grey and the background
// becomes the completed one.
void StageMenuController::setStarsForColors(engine::GameObject* whichColorsBTN, int howManyStars) {
    if (!whichColorsBTN) return;
    engine::GameObject* stars = childNamed(whichColorsBTN, "stars");
    static const char* const STAR_NAMES[] = {"1", "2", "3"};
    for (const char* star : STAR_NAMES)
        if (auto* img = childComponent<engine::Image>(stars, star)) img->color = Constants::greyStars;
    auto* background = whichColorsBTN->getComponent<engine::Image>();
    auto& res = engine().resources();
    if (background) background->sprite = res.loadSprite("Sprites/StageMenuBTNBG");
    // Zero or less keeps the reset look from above.
    if (howManyStars <= 0) return;
    if (background) background->sprite = res.loadSprite("Sprites/StageMenuBTNBG_completed");
    // The second bound keeps a count above 3 from reading past STAR_NAMES.
    for (int i = 0; i < howManyStars && i < 3; ++i)
        if (auto* img = childComponent<engine::Image>(stars, STAR_NAMES[i])) img->color = Constants::colorForActiveTab;
}

// The two panels exclude each other: a completed stage swaps the play hint for the completion
// panel.
void StageMenuController::displayInfoIfStageComplete(const std::string& wheelName) {
    const bool completed = Settings::isStageCompleted(wheelName);
    if (TapToPlayInfoPanel) TapToPlayInfoPanel->setActive(!completed);
    if (StageCompletePanel) StageCompletePanel->setActive(completed);
}

// Records the press for analytics, then starts the game with a newly chosen background. Callers of
// the two-argument form skip the record.
void StageMenuController::playStage(int forColors) {
    VantroUtils::RecordAnalyticsScreen("START PLAYING STORY " + gameModeName(currentStage) + ": " + std::to_string(forColors) + " colors");
    playStage(forColors, true);
}

// The mode, colour count and wheel go into Settings before the theme is loaded and the game
// restarted. They are written even when there is no game controller to start.
void StageMenuController::playStage(int forColors, bool setNewBG) {
    Settings::currentGameMode = GameMode::STORYMODE;
    Settings::currentColorsNumber = forColors;
    Settings::currentWheelName = Settings::getWheelNameForGameMode(currentStage);
    if (!gameController) return;
    gameController->loadWheelTheme(forColors, Settings::currentWheelName);
    // With setNewBG false the background already on screen is not touched by this call.
    if (setNewBG) gameController->setBgForWheelTheme(getRandomBackground(Settings::currentWheelName));
    gameController->RestartGameInStoryMode();
}

void StageMenuController::saveStars(int currentScore) {
    // Wheel and colour count are asked from Settings, not from currentStage, and the score is
    // passed on as it is.
    Settings::setStarsForStage(Settings::getWheelNameInCurrentMode(), Settings::getColorsForWheelInCurrentMode(), currentScore);
}

// A level is free once the one below has a star: for 4 the stars of 3 are read. The range check
// also keeps starsFor from being asked about level 1 or below.
bool StageMenuController::UnlockPossible(int checkFinishedColors) const {
    if (!currentProgress || checkFinishedColors < 3 || checkFinishedColors > 5) return false;
    return *currentProgress->starsFor(checkFinishedColors - 1) != 0;
}

void StageMenuController::unlockColors(engine::GameObject* colorsNum) {
    if (!colorsNum || colorsNum->name().empty()) return;
    // The first character is the colour count, so "4 colors" gives '4' - '0' = 4. A count of two
    // digits would not fit this scheme.
    const int n = colorsNum->name()[0] - '0';
    if (UnlockPossible(n)) {
        unlockColorsDoItNow(std::to_string(n), true);
        return;
    }
    // Paying needs a confirmation, so without a dialog nothing happens.
    if (!gameController || !gameController->screens().dialogObject()) return;
    const std::string text =
        formatText(gameController->tr("CODE.LEVELUNLOCK.COLOR"), {static_cast<long long>(Settings::getStageColorsPrice(stageName()))});
    // The colour count travels as the dialog's parameter, as text, and ModalResult hands it to
    // unlockColorsDoItNow. The callback holds this, so the menu has to outlive the open dialog.
    gameController->screens().showDialog(
        "UNLOCK_COLORS", ModalButtonsType::YESNO, text,
        [this](const std::string& i, const std::string& b, const std::string& p) { ModalResult(i, b, p); }, std::to_string(n));
}

void StageMenuController::unlockColorsDoItNow(const std::string& colorsNum, bool isFreeUnlock) {
    const int n = VantroUtils::IntParseFast(colorsNum);
    // Drops a count that came from an oddly named button, which unlockColors itself does not
    // filter before asking.
    if (n < 3 || n > 5) return;
    if (isFreeUnlock) {
        Settings::unlockColors(stageName(), n);
        // Runs after the unlock is stored, because the animation ends by reading the locks again.
        unlockAnimation(colorsNum);
        return;
    }
    if (::StoreController* store = gameStore(gameController))
        store->buyColorFromOutside(stageName(), n, colorButton(n));
    else
        VantroUtils::MyLogger("No gem store in the scene: " + stageName() + " " + colorsName(n) + " stays locked");
    // Drawn again whatever the store did, so the lock follows the progress and not the press.
    setUpLockedColors();
}

// The effect is placed while the lock is still drawn; the refresh at the end then hides it. That
// refresh also runs when the button, lock or prefab is missing, so the level never depends on the
// effect.
void StageMenuController::unlockAnimation(const std::string& colorsNum) {
    engine::GameObject* button = VantroUtils::Find(&gameObject(), colorsNum + " colors", true);
    engine::GameObject* lock = childNamed(button, "Locked");
    if (lock && gameController && gameController->prefabUnlockItem) {
        engine::Vec3 at = lock->transform().position();
        at.x -= 0.5f;
        engine::GameObject& effect = scene().instantiate(gameController->prefabUnlockItem, at, lock->transform().eulerAngles());
        auto* particles = effect.getComponent<engine::ParticleSystem>();
        // Added to the prefab's own size, on this copy, and set before play so that the first
        // particles have it too.
        if (particles) particles->startSize += UNLOCK_EFFECT_SIZE_UP;
        gameController->playAudio("game", "unlock_explosion", 1.0f);
        gameController->startVibrateDevice(500);
        if (particles) particles->play();
        scene().destroy(effect, UNLOCK_EFFECT_LIFETIME);
    }
    setUpLockedColors();
}

void StageMenuController::ModalResult(const std::string& id, const std::string& btn, const std::string& param) {
    // Closes for every answer; the purchase needs the matching id, a YES and a colour count.
    if (gameController) gameController->CloseModalYesNo();
    if (id == "UNLOCK_COLORS" && btn == "YES" && !param.empty()) unlockColorsDoItNow(param, false);
}

std::string StageMenuController::getRandomBackground(const std::string& currentWheelTheme) {
    const int stage = static_cast<int>(currentStage);
    // Compares enum positions, so the stages with numbered backgrounds must stay contiguous from
    // STAGEMENU_VANTRO to STAGEMENU_SQUARE. The upper bound of range is exclusive: 18 + 1 gives 1
    // to 18.
    if (stage >= static_cast<int>(GameMode::STAGEMENU_VANTRO) && stage <= static_cast<int>(GameMode::STAGEMENU_SQUARE))
        return std::to_string(engine().random().range(1, GEOMETRIC_BACKGROUNDS + 1));
    return currentWheelTheme;
}
