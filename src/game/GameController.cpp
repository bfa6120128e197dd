// Life cycle of the game controller and the flows that start and restart games.
#include "game/GameControllerScript.h"

#include "game/ContinueController.h"
#include "game/Overlay.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/TweenShortcuts.h"
#include "l10n/Translator.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"

using engine::GameObject;

// Loads the settings and dresses the home screen when the scene starts, then moves the player into
// a game. The two mode entries set the current mode and HUD before calling RestartGame, which
// either opens the continue dialog and stops there, or resets score and level and goes on to
// restartNowHere. That last step clears the wheel's tweens, drops isGameOver and schedules the
// menus' closing and the ball. Screens in front of the game report through the overlay methods,
// which keep isGamePaused and pass the change on for the replay.
std::string GameControllerScript::tr(const std::string& key) const { return translator ? translator->Get(key) : std::string(); }

// Fields left empty in the scene are skipped, so the result keeps whatever StartingWords itself
// begins with for them.
StartingWords GameControllerScript::startingWords() const {
    StartingWords words;
    if (!SGV.empty()) words.SGV = SGV;
    if (!SBC.empty()) words.SBC = SBC;
    if (!SHS.empty()) words.SHS = SHS;
    if (!SHL.empty()) words.SHL = SHL;
    if (!SGP.empty()) words.SGP = SGP;
    return words;
}

void GameControllerScript::awake() {
    // Comes first because start() picks the wheel theme and the music from these settings.
    Settings::readSettings(startingWords());
    startRoutine(IsNewVersionAvailableCheck());
    myCircle = circle ? &circle->transform() : nullptr;
    isGamePaused = false;
    if (HUDHomeScreenButtons) HUDHomeScreenButtons->setActive(true);
    if (HUDHomeScreenButtons_WP8) HUDHomeScreenButtons_WP8->setActive(false);
    engine().addLifecycleListener(gameObject(), [this](bool paused, bool quitting) { onApplicationLifecycle(paused, quitting); });
}

void GameControllerScript::start() {
    // A seasonal theme only changes the look: the player's own choices stay stored.
    if (!applySeasonalTheme()) {
        loadWheelTheme(Settings::getColorsForWheelInCurrentMode(), Settings::getWheelNameInCurrentMode());
        setBgForWheelTheme(Settings::freePlayWheelTheme);
    }

    showContinue(false);
    updateGemsText();
    if (scoreText) scoreText->gameObject().setActive(false);
    updateHighScoreText();
    updateGamesPlayedText();
    updateLevelText();
    updateContinueText();
    if (lastScoreText) lastScoreText->gameObject().setActive(false);
    // The wheel gets no speed on the home screen; RestartGame gives it INITIAL_ROTATION_ANGLE.
    setRotationValue(0, false);

    // The main music starts here when neither season has set its theme and the stored free-play
    // theme is not a seasonal one. With "Halloween" stored, for instance, this method does not
    // start it.
    if (!Settings::playBackgroundMusic) {
        StopHalloweenSound();
        StopChristmasSound();
    } else if (!Settings::halloweenThemeWasAlreadySet && !Settings::christmasThemeWasAlreadySet &&
               Settings::freePlayWheelTheme != "Halloween" && Settings::freePlayWheelTheme != "Christmas" && backgroundMusic) {
        backgroundMusic->play();
        engine::volumeTo(engine().tweens(), *backgroundMusic, 1.0f, 1.0f);
    }
    if (isRateReminderDue()) startRoutine(showRateReminder());
    startRoutine(CheckForResizedScreen());
    VantroUtils::NetworkCheck();
}

void GameControllerScript::update() { frameStep(); }

// Neither flag is looked at, so a notification saves whichever state it reports.
void GameControllerScript::onApplicationLifecycle(bool, bool) { Settings::saveSettings(); }

void GameControllerScript::restartInFreeplayMode() {
    // Set before RestartGame, which asks for the wheel name of the current mode.
    Settings::currentGameMode = GameMode::FREEPLAY;
    loadFreePlayModeLikeSettings();
    if (HUDStoryMode) HUDStoryMode->setActive(false);
    showFreePlayHUD(0);
    RestartGame(false);
    // RestartGame has already counted this game: a stored count of 0 or 1 has become 1 or 2 and
    // brings the tutorial, while 2 has become 3 and does not.
    if (Settings::gamesPlayedValue <= 2) startRoutine(showTutorial());
}

void GameControllerScript::RestartGameInStoryMode() {
    Settings::currentGameMode = GameMode::STORYMODE;
    updatePercentageForStoryMode(0);
    if (HUDStats) HUDStats->setActive(false);
    showStoryModeHUD(0.5f);
    RestartGame(false);
    if (Settings::gamesPlayedValue <= 2) startRoutine(showTutorial());
}

void GameControllerScript::RestartGame(bool isFromContinue) {
    // GameOver subtracts this stamp from the real time then to add to timePlayed, and takes 0 as
    // no stamp.
    timeRestarted = engine().time().realtimeSinceStartup();
    if (!isFromContinue) {
        beginReplay();
        // Counted at the start, so GameOver compares the milestones with a number that includes
        // this game: the tenth game reaches the row for 10.
        ++Settings::gamesPlayedValue;
        const std::string wheel = Settings::getWheelNameInCurrentMode();
        if (!Settings::playBackgroundMusic) {
            StopHalloweenSound();
            StopChristmasSound();
        } else if (backgroundMusic && (wheel == "Halloween" || wheel == "Christmas")) {
            // The fade ends after this method has returned, so the callback holds its own copy of
            // the pointer and stops the music once it is silent.
            auto* music = backgroundMusic;
            engine::volumeTo(engine().tweens(), *music, 0.0f, 1.0f)->onComplete([music] { music->stop(); });
        } else if (backgroundMusic && !backgroundMusic->isPlaying()) {
            // Reached when the music is not playing yet; a track already running carries on from
            // game to game without starting over.
            backgroundMusic->play();
            engine::volumeTo(engine().tweens(), *backgroundMusic, 1.0f, 1.0f);
        }
    }
    if (isFromContinue && isContinuePossible) {
        // The continue dialog opens; the game waits for the player's choice.
        if (ContinueController* cc = continueController()) cc->showContinue();
        // Leaving here keeps score and level, since the resets below are not reached.
        return;
    }
    setRotationValue(INITIAL_ROTATION_ANGLE, false);
    scoreValue = 0;
    levelValue = 1;
    restartNowHere(isFromContinue);
}

void GameControllerScript::restartNowHere(bool isFromContinue) {
    if (isFromContinue) markReplayContinue();
    playAudio("ball", "ball_spawn", 1.0f);
    if (playButton) playButton->setActive(false);
    showContinue(false);
    // A pause left over from a dialog would otherwise hold the next game's continue countdown
    // still.
    isContinuePaused = false;
    startRoutine(hideMenusNextFrame());
    if (lastScoreText) lastScoreText->gameObject().setActive(false);
    if (scoreText) {
        scoreText->gameObject().setActive(true);
        engine::fade(engine().tweens(), *scoreText, scoreText->color.a, 0.5f)->from(0.0f);
    }
    showHideLollipopStick(true);
    updateScoreText();
    updateLevelText();
    updateHighScoreText();
    highlightContinues();
    updateGamesPlayedText();
    if (myCircle) {
        // Rewinding has to come before killing: it needs the tweens to bring the wheel back to
        // where they began.
        engine().tweens().rewindTarget(myCircle);
        engine().tweens().killTarget(myCircle, false);
        // Every new game starts from the wheel's rest angle, whatever the last one left: a
        // replay re-played from a fresh scene then starts where the player's game did.
        if (!isFromContinue) {
            const engine::Vec3 angles = myCircle->localEulerAngles();
            myCircle->setLocalEulerAngles({angles.x, angles.y, 0});
        }
    }
    // This also ends a countdown still waiting in countContinue: its loop stops on a running game
    // and then skips the call to onPlayButtonClick.
    isGameOver = false;
    setLevelDifficulties(isFromContinue);
    startRoutine(waitAndSpawnBall(0.3f));
}

engine::Routine GameControllerScript::hideMenusNextFrame() {
    co_await engine::waitSeconds(0);
    hideLevelMenu(false);
    hideStageMenu(false);
}

// Called with true when the continue countdown has ended. Free play then does nothing and leaves
// the finished game on screen, while false starts a new one. Story mode ignores the argument and
// shows the results, unless the won-game HUD is already up.
void GameControllerScript::onPlayButtonClick(bool fromContinue) {
    isContinuePossible = false;
    switch (Settings::currentGameMode) {
        case GameMode::STORYMODE:
            if (!(HUDWonGame && HUDWonGame->activeInHierarchy())) {
                engine::Log::line("Story game finished with " + std::to_string(scoreValue) + " points");
                if (!screens().showResults(scoreValue))
                    startRoutine(waitAndExitToHomeScreenWithMenu(0, true));  // no results screen: the stage menu at once
            }
            break;
        case GameMode::FREEPLAY:
            if (!fromContinue) RestartGame(false);
            break;
        default: startRoutine(waitAndExitToHomeScreenWithMenu(0, false)); break;
    }
}

void GameControllerScript::overlayVisibilityChanged(bool visible) {
    const bool was = isGamePaused;
    // Hiding one screen does not by itself end the pause: if the store is still shown when another
    // closes, the game stays paused.
    isGamePaused = visible ? true : isAnyPausingPaused();
    notePauseChange(was, false);
}

void GameControllerScript::pausingScreenOpens() {
    const bool was = isGamePaused;
    // Holds the continue countdown as well, which overlayVisibilityChanged does not touch.
    isContinuePaused = true;
    isGamePaused = true;
    notePauseChange(was, true);
}

bool GameControllerScript::isAnyPausingPaused() const {
    return isOverlayShown(infoCreditsSetting) || isOverlayShown(freePlaySelector) || isOverlayShown(StoreController) ||
           isOverlayShown(LeaderBoardsGUI) || isOverlayShown(continueDialog);
}

// Asks the screens directly instead of reading isGamePaused, and covers a different set from
// isAnyPausingPaused: the modal dialog and the spinner count here, the continue dialog, settings
// and leaderboards do not.
bool GameControllerScript::isGamePausedTester() const {
    const engine::GameObject* modal = modalObject();
    return isOverlayShown(freePlaySelector) || isOverlayShown(StoreController) || isOverlayShown(modal) || isOverlayShown(mySpinner);
}

void GameControllerScript::SetTimeScaleTo(float val) { engine().time().setTimeScale(val); }
