// The way back to the menus after a game and the show and hide steps of the level, stage
// and free-play menus. A menu that is not in the scene counts as closed.
#include "game/GameControllerScript.h"
#include "game/VideoAdListener.h"

#include "engine/Engine.h"
#include "engine/TweenShortcuts.h"
#include "game/ContinueController.h"
#include "game/Overlay.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"

namespace {
constexpr float MENU_SLIDE_SECONDS = 0.5f, MENU_SHOW_DELAY = 0.1f;
// Anchored positions out of the menus' resting place. The level menu comes from above and leaves
// upwards; the stage menu uses the same point below for both ways.
constexpr engine::Vec2 LEVEL_MENU_ABOVE{0, 1100}, LEVEL_MENU_LEAVES_TO{0, 1200}, STAGE_MENU_BELOW{0, -1400};
// Where both menus are put once hidden. slideIn takes the panel's current place as its
// destination, so a menu left where its exit ended would slide to that spot the next time.
constexpr engine::Vec3 MENU_REST{0, -7, 0};

bool active(const engine::GameObject* o) { return o && o->activeSelf(); }

// Slides a hidden panel in from `from` to where it rests, showing it as the move starts.
void slideIn(engine::Tweens& tw, engine::GameObject& panel, engine::Vec2 from) {
    // Without a RectTransform there is nothing to slide, so the panel just appears.
    auto* rect = panel.getComponent<engine::RectTransform>();
    if (!rect) {
        panel.setActive(true);
        return;
    }
    engine::GameObject* p = &panel;
    engine::anchorPos(tw, *rect, rect->anchoredPosition(), MENU_SLIDE_SECONDS)
        ->from({from.x, from.y, 0, 0})
        .setDelay(MENU_SHOW_DELAY)
        .setEase(engine::Ease::OutBack)
        .onStart([p] { p->setActive(true); });
}
}  // namespace

// Waits, then opens the menu that fits the game just played: the stage menu of the current wheel
// after a story game, otherwise the level menu. The score text and the story HUD are hidden last,
// whichever way was taken.
engine::Routine GameControllerScript::waitAndExitToHomeScreenWithMenu(float waitFor, bool showAds) {
    co_await engine::waitSeconds(waitFor);
    hideAchievement(achievementInfoImage);
    if (Settings::currentGameMode == GameMode::STORYMODE) {
        showStageMenu(Settings::getGameStateForWheelName(Settings::getWheelNameInCurrentMode()));
    } else if (!active(StageMenuSelector)) {
        // A known update is offered in place of the level menu, but just when a dialog exists to
        // ask; otherwise the player would be left without a menu. showAds travels along as the
        // dialog's parameter, "1" or "0".
        if (isUpdateKnownToBeAvailable() && screens().dialogObject())
            screens().showDialog("UPDATEAVAILABLE", ModalButtonsType::YESNO, tr("CODE.VERSIONCHECK.NEWAVAILABLE"), modalResultMethod(),
                                 showAds ? "1" : "0");
        else
            showLevelMenu(showAds);
    }
    if (lastScoreText) lastScoreText->gameObject().setActive(false);
    if (HUDStoryMode) HUDStoryMode->setActive(false);
}

void GameControllerScript::startWaitAndExitToHomeScreenWithMenu(float waitFor) {
    startRoutine(waitAndExitToHomeScreenWithMenu(waitFor, true));
}

// The argument is not used. The mode changes to LEVELMENU even when the menu is missing or already
// open, and the early return then skips the slide and the sound.
void GameControllerScript::showLevelMenu(bool) {
    VantroUtils::RecordAnalyticsScreen("MENU: SELECTING STAGE");
    Settings::currentGameMode = GameMode::LEVELMENU;
    if (!LevelSelector || LevelSelector->activeSelf()) return;
    if (freePlaySelector) {
        // Left open, the free-play menu would keep the game paused with nothing to close it.
        screens().closeFreePlayMenuAtOnce();
        freePlaySelector->setActive(false);
    }
    screens().levelMenuOpening();
    slideIn(engine().tweens(), *LevelSelector, LEVEL_MENU_ABOVE);
    playAudio("game", "levelmenu_open", 1.0f);
}

void GameControllerScript::hideLevelMenu(bool playCloseSound) {
    if (!active(LevelSelector)) return;
    screens().levelMenuClosing();
    auto* rect = LevelSelector->getComponent<engine::RectTransform>();
    // Without a RectTransform the same two steps run at once, sound first, that otherwise hang on
    // the start and end of the slide.
    if (!rect) {
        soundOnLevelMenuHide(playCloseSound);
        deactivateLevelMenu();
        return;
    }
    engine::anchorPos(engine().tweens(), *rect, LEVEL_MENU_LEAVES_TO, MENU_SLIDE_SECONDS)
        ->setEase(engine::Ease::OutBack)
        .onStart([this, playCloseSound] { soundOnLevelMenuHide(playCloseSound); })
        .onComplete([this] { deactivateLevelMenu(); });
}

void GameControllerScript::deactivateLevelMenu() {
    if (!LevelSelector) return;
    LevelSelector->setActive(false);
    LevelSelector->transform().setLocalPosition(MENU_REST);
}

void GameControllerScript::soundOnLevelMenuHide(bool playCloseSound) {
    if (playCloseSound) playAudio("game", "menu_close", 1.0f);
}

// As with the level menu, the mode is set before the check, so it changes even if the menu is
// already showing.
void GameControllerScript::showStageMenu(GameMode selectedState) {
    VantroUtils::RecordAnalyticsScreen("MENU: STORY " + gameModeName(selectedState));
    Settings::currentGameMode = selectedState;
    if (!StageMenuSelector || StageMenuSelector->activeSelf()) return;
    screens().stageMenuOpening(selectedState);
    slideIn(engine().tweens(), *StageMenuSelector, STAGE_MENU_BELOW);
    playAudio("game", "levelmenu_open", 1.0f);
}

void GameControllerScript::hideStageMenu(bool playCloseSound) {
    if (!active(StageMenuSelector)) return;
    if (auto* rect = StageMenuSelector->getComponent<engine::RectTransform>())
        engine::anchorPos(engine().tweens(), *rect, STAGE_MENU_BELOW, MENU_SLIDE_SECONDS)
            ->setEase(engine::Ease::OutBack)
            .onComplete([this] { deactivateStageMenu(); });
    else
        deactivateStageMenu();
    // The sound starts right away here, with or without a slide, while hideLevelMenu ties it to
    // the start of its tween.
    if (playCloseSound) playAudio("game", "menu_close", 1.0f);
}

void GameControllerScript::deactivateStageMenu() {
    if (!StageMenuSelector) return;
    StageMenuSelector->setActive(false);
    StageMenuSelector->transform().setLocalPosition(MENU_REST);
}

void GameControllerScript::showFreePlayMenu() { screens().showFreePlayMenu(); }

void GameControllerScript::clearLevelMessage() {
    if (levelUpText && levelUpText->activeSelf()) {
        auto& tw = engine().tweens();
        // The tweens are dropped before the message is reset. Left running, the exit move would
        // carry it away from its resting height again, and a pending punch could switch it back
        // on.
        tw.killTarget(&levelUpText->transform(), false);
        if (auto* text = levelUpText->getComponent<engine::Text>()) tw.killTarget(text, false);
        resetLevelTextpos(levelUpText);
    }
}

void GameControllerScript::hideFreePlayMenu() { screens().hideFreePlayMenu(); }

// The order counts: the level menu leaves without its sound, the mode becomes FREEPLAY, and the
// selector is active before the wheel is loaded. The HUD and the menu come last, over the loaded
// wheel.
void GameControllerScript::enterFreePlay() {
    hideLevelMenu(false);
    Settings::currentGameMode = GameMode::FREEPLAY;
    if (freePlaySelector) freePlaySelector->setActive(true);
    loadFreePlayModeLikeSettings();
    showFreePlayHUD(0);
    showFreePlayMenu();
}

void GameControllerScript::loadFreePlayModeLikeSettings() {
    if (screens().loadFreePlayModeLikeSettings()) return;
    // Without the free-play menu the chosen wheel is loaded as it would load it.
    if (!Settings::freePlayWheelName.empty()) loadWheelTheme(Settings::freePlayWheelColors, Settings::freePlayWheelName);
    // The background is set even when no wheel name has been chosen and the wheel itself is left
    // alone.
    setBgForWheelTheme(Settings::freePlayWheelTheme);
}

void GameControllerScript::saveStars(int score) {
    // The stage menu stores the stars when it can. The direct write is for when it reports false,
    // so a result is not stored by both.
    if (screens().saveStageStars(score)) return;
    Settings::setStarsForStage(Settings::getWheelNameInCurrentMode(), Settings::getColorsForWheelInCurrentMode(), score);
}

engine::GameObject* GameControllerScript::modalObject() const { return screens().dialogObject(); }

void GameControllerScript::CloseModalYesNo() {
    // The check is needed because closeDialog runs its closing animation even on a hidden dialog.
    if (screens().isDialogVisible()) screens().closeDialog();
}

ContinueController* GameControllerScript::continueController() const {
    return continueDialog ? continueDialog->getComponent<ContinueController>() : nullptr;
}

void GameControllerScript::showStore(int tab) { screens().showStore(tab); }

// The screens' own video service comes first. When it answers false, the listener is fetched
// before the request goes to VantroUtils, so that it exists by the time the video reports back.
void GameControllerScript::showRewardedAdd(const std::string& rewardType) {
    if (screens().showRewardedVideo(rewardType)) return;
    VideoAdListener::Instance(scene());
    VantroUtils::showRewardedAdd(rewardType);
}

void GameControllerScript::EarnOnAds(const std::string& rewardType) {
    if (screens().showRewardedVideo(rewardType)) return;
    VideoAdListener::Instance(scene());
    VantroUtils::EarnOnAds(rewardType);
}
