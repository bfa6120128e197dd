// The one component that owns a game: score, level, wheel speed, the flags that say whether
// a game runs, is over, waits for a continue or is paused, and the references to the rest of
// the scene. Its implementation is split by concern over the files of this folder:
// GameController.cpp (life cycle, starts and restarts), Wheel.cpp (the frame step, wheel
// loading and animations), BallAndScoring.cpp, GameOver.cpp, ModalResult.cpp (the dialogs'
// answers), Hud.cpp, Sound.cpp. It asks its screens through GameScreens.
#pragma once
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/Widgets.h"
#include "game/GameScreens.h"
#include "game/OverlayHost.h"
#include "progress/GameMode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Translator;
struct StartingWords;
class AudioManager;
class ContinueController;
class BackgroundAnimator;
class ReplayRecorder;
namespace online {
struct Replay;
}

class LandingFlash;
class GameControllerScript : public engine::Component, public OverlayHost {
public:
    static constexpr float ROTATE_TIME = 1.0f;
    static constexpr float INITIAL_ROTATION_ANGLE = 150.0f;
    static constexpr float ROTATION_ANGLE_150 = 150.0f;
    static constexpr float ROTATION_ANGLE_200 = 200.0f;
    static constexpr float ROTATION_ANGLE_250 = 250.0f;
    static constexpr float IDLE_WHEEL_ANIMATEDELAY = 6.0f;

    // ---- Fields, in declaration order ----
    float nextWheelIdleAnimate = 0;
    float timer = 0;
    float rotationAngle = 0;
    float fireRate = 0.5f;
    float nextFire = 0;
    float exitSpeedRate = 0.5f;
    float timeRestarted = 0;
    engine::AudioSource* backgroundMusic = nullptr;
    engine::GameObject* circle = nullptr;
    engine::Prefab prefabBall;
    engine::Prefab prefabBallSpawn;
    engine::Prefab prefabBallDropped;
    engine::Prefab prefabLevelUp, prefabLevelUpPlanets, prefabLevelUpBoyslife, prefabLevelUpBackschool, prefabLevelUpHearts,
        prefabLevelUpHalloween, prefabLevelUpChristmas;
    engine::Prefab prefabBackgroundAnimHalloween, prefabBackgroundAnimChristmas;
    engine::GameObject* prefabGameOver = nullptr;
    engine::Prefab prefabBallScored, prefabBallScoredHearts, prefabBallScoredBirthday, prefabBallScoredSummertime,
        prefabBallScoredBackschool;
    engine::Prefab prefabUnlockItem;
    engine::GameObject* mySpinner = nullptr;
    engine::GameObject* continueDialog = nullptr;
    engine::GameObject* continueTextObject = nullptr;
    engine::GameObject* continueTextButton = nullptr;
    engine::GameObject* ball = nullptr;
    engine::GameObject* playButton = nullptr;
    engine::Text* scoreText = nullptr;
    engine::Text* lastScoreText = nullptr;
    engine::Text* highScoreText = nullptr;
    engine::Text* highLevelText = nullptr;
    engine::Text* percentageInStoryText = nullptr;
    engine::Text* gamesPlayedText = nullptr;
    engine::Text* speedValueText = nullptr;
    engine::GameObject* achievementInfoImage = nullptr;
    engine::Text* achievementInfoText = nullptr;
    engine::Slider* percentageInStory = nullptr;
    engine::GameObject* levelUpText = nullptr;
    engine::GameObject* freePlaySelector = nullptr;
    engine::GameObject* infoCreditsSetting = nullptr;
    engine::GameObject* LeaderBoardsGUI = nullptr;
    engine::GameObject* HUDStats = nullptr;
    engine::GameObject* HUDStoryMode = nullptr;
    engine::GameObject* HUDStars = nullptr;
    engine::GameObject* HUDHomeScreenButtons = nullptr;
    engine::GameObject* HUDHomeScreenButtons_WP8 = nullptr;
    engine::GameObject* HUDWonGame = nullptr;
    engine::GameObject* StoreController = nullptr;
    engine::GameObject* LevelSelector = nullptr;
    engine::GameObject* StageMenuSelector = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* gemsText = nullptr;
    engine::Image* gemsImage = nullptr;
    engine::Text* continueText = nullptr;
    engine::Image* continueImage = nullptr;
    int scoreValue = 0;
    int levelValue = 1;
    int lastLevelValue = 0;
    std::string SGV, SBC, SHS, SHL, SGP;
    bool isGameOver = true;
    bool isContinuePossible = false;
    bool isContinuePaused = false;
    BackgroundAnimator* gameBackground = nullptr;
    engine::GameObject* currentWheelCollider = nullptr;
    std::vector<engine::Prefab> wheelColliders;
    engine::GameObject* ballSprite = nullptr;
    engine::GameObject* ballSpawnAnim = nullptr;
    engine::GameObject* effectClone = nullptr;
    /// The flash where a scored ball lands (none: a score shows only the effects above).
    LandingFlash* landingFlash = nullptr;
    engine::GameObject* prefabBallsParticle = nullptr;
    engine::GameObject* prefabHeartsParticle = nullptr;
    engine::GameObject* prefabBirthdayParticle = nullptr;
    engine::GameObject* prefabSummertimeParticle = nullptr;
    engine::GameObject* prefabBackschoolParticle = nullptr;
    engine::GameObject* prefabHalloweenBatAnim = nullptr;
    engine::GameObject* prefabChristmasSnowAnim = nullptr;
    engine::GameObject* ChristmasSantaAnim = nullptr;
    float timeBetweenHighScores = 0;
    engine::Transform* myCircle = nullptr;
    bool isGamePaused = false;
    int lastWidth = 0;
    float lastPlayedVoiceTime = 0;
    /// Spawn routines started and not yet done.
    int pendingBallSpawns = 0;
    /// The falling ball hangs still while the game is paused, with the velocity it goes on with.
    bool ballHeldByPause = false;
    engine::Vec2 heldBallVelocity{};

    /// The running continue countdown (stopped when a game is abandoned).
    engine::RoutineHandle continueRoutine = 0;

    /// Records every game as a replay; a played-back replay sets the seed its game starts from.
    std::shared_ptr<ReplayRecorder> replayRecorder;
    std::optional<std::uint32_t> nextGameSeed;
    /// How the continue about to be granted was paid (an online::ContinuePayment value).
    int continuePayment = 0;
    /// A game that raised the high score ended; here is its replay.
    std::function<void(const online::Replay&)> highScoreReplayHook;

    // Services the app hands over where the scene is assembled.
    Translator* translator = nullptr;
    AudioManager* audioManager = nullptr;

    int executionOrder() const override { return 1000; }  // after every other component

    /// The screens the game asks its questions through; until some are attached, none.
    GameScreens& screens() const { return screens_ ? *screens_ : noScreens_; }
    /// Attaches the scene's screens (null: none). They must outlive their use by this game.
    void setScreens(GameScreens* screens) { screens_ = screens; }
    /// The pause rule of every screen in front of the game.
    void overlayVisibilityChanged(bool visible) override;
    void pausingScreenOpens() override;

    // ---- Starts and restarts ----
    void restartInFreeplayMode();
    void RestartGameInStoryMode();
    void RestartGame(bool isFromContinue);
    void restartNowHere(bool isFromContinue);
    void onPlayButtonClick(bool fromContinue);
    bool isAnyPausingPaused() const;
    bool isGamePausedTester() const;
    void SetTimeScaleTo(float val);

    // ---- Wheel ----
    void loadWheelTheme(int colors, const std::string& wheelType);
    static bool isBrightTheme(const std::string& themeName);
    void setRotationValue(float newValue, bool restartedFromContinue);
    void highlightWheel(float delayed);
    void startBigBall();
    void startWheelScaling();
    void stopWheelScaling();
    void startWheelBouncing();
    void stopWheelBouncing();
    void resetWheelScaleNOW();
    void showHideLollipopStick(bool showIt);
    bool IsPointerOverUIObject() const;
    engine::Routine CheckForResizedScreen();

    // ---- Ball and scoring ----
    void spawnBall();
    engine::Routine waitAndSpawnBall(float waitFor);
    void respawnBallAgain();
    /// A running game has a ball waiting, falling, or about to be spawned.
    bool isBallInPlay() const;
    /// Holds a falling ball still (true) or lets a held one fall on (false).
    void holdFallingBall(bool hold);
    /// A ball below this world y has left the wheel for good.
    static constexpr float BALL_LOST_Y = -8.0f;
    int getCurrentWheelCollidersCount() const;
    void increaseScore(const std::string& ballType);
    void scoreGlow(const std::string& ballType);
    /// The burst on the segment the scored ball touched.
    void flashWhereBallLanded(const std::string& ballType);
    void setColorForSubParticleInSpecial(engine::Color startClr, engine::GameObject* parentParticle);
    void setLevelDifficulties(bool restartedFromContinue);
    /// Speed for a score: the level and speed table.
    static float speedForScore(int score);

    // ---- Game over and continues ----
    void GameOver(bool runContinue, bool playGameOverSoundandParticle, bool wonStars);
    void showContinue(bool showhide);
    // ---- Replays (Replays.cpp, ReplayWatching.cpp) ----
    /// Plays a downloaded replay in this scene (only between games); the player's state is
    /// put back when it ends or the back key stops it.
    void watchReplay(const online::Replay& replay) override;
    bool isWatchingReplay() const;
    void stopWatchingReplay();
    void beginReplay();
    void markReplayContinue();
    /// A screen changed whether the game is paused (it was `wasPaused`): kept in the replay.
    void notePauseChange(bool wasPaused, bool holdsContinue);
    /// A recorded pause or its end, played again where the screens are not there.
    void applyRecordedPause(bool paused, bool holdsContinue);
    void endReplayWithHighScore();
    engine::Routine countContinue(float waitFor);
    void continueAddDel(int countToAddDel);
    void highlightContinues();
    void CloseModalYesNo();
    void checkBallAfterAd();
    /// Games-played milestone reward, 0 when the count is no milestone.
    static int gamesPlayedMilestoneGift(int gamesPlayed);
    /// High-score gift for a new best score.
    static int highScoreGift(int score);

    // ---- Dialog answers, continue questions, store and video entries, spinner ----
    /// The result method of the game's own dialogs.
    void ModalResult(const std::string& id, const std::string& btn, const std::string& param);
    /// The home-screen and menu rows of ModalResult; false for an id it does not answer.
    bool menuAnswer(const std::string& id, bool yes, const std::string& param);
    /// ModalResult as a dialog's result method.
    std::function<void(const std::string&, const std::string&, const std::string&)> modalResultMethod();
    void buyContinue(const std::string& priceTxt);
    void askForAD(const std::string& askStore);
    void continueBonusClick();
    void InternetForAdsIsNotAvailable(const std::string& action, const std::string& defaultMessage);
    void ShowLoadingSpinner(bool SpinUntilDone);
    void CloseLoadingSpinner();
    /// The component on `continueDialog` (null when the scene has none).
    ContinueController* continueController() const;
    /// The gem store on a tab (-1: none in particular) and the rewarded videos, through the
    /// video listener unless the game's screens stand in for the videos.
    void showStore(int tab);
    /// A video offer behind the network test (VantroUtils::showRewardedAdd).
    void showRewardedAdd(const std::string& rewardType);
    /// A video for a reward without the network test (the store's entry, "EARNGEMS").
    void EarnOnAds(const std::string& rewardType) override;
    bool isRewardedVideoReady() const override;
    /// After a refused video for a continue: buy one for gems, or visit the store when short.
    void showGemOffer();

    // ---- HUD ----
    void updateScoreText();
    void updateGemsText();
    void updateHighScoreText();
    void updateGamesPlayedText();
    void updateLevelText();
    void updateContinueText();
    void updatePercentageForStoryMode(int newValue);
    void showFreePlayHUD(float waitFor);
    void showStoryModeHUD(float waitFor);
    void resetStoryModeHUD();
    void highlightStarResultInStory(int starNumber);
    void showNewLevelInfo(const std::string& changeText, float displayForSeconds);
    void resetLevelTextpos(engine::GameObject* gobj);
    /// Takes the big message off at once (a screen that covers the game opens).
    void clearLevelMessage();
    void slideInfoBar(float delay);
    void hideAchievement(engine::GameObject* gobj);
    void showAchievementInfo(const std::string& achievement, int achievementType);
    void showMessageInfo(const std::string& informationTxt, float timeVisible);
    engine::Routine showTutorial();

    // ---- Themes and seasons (Themes.cpp; setBgForWheelTheme and updateHUDTextColors are
    // with the menus below, which call them) ----
    /// The summer, back-to-school, Halloween and Christmas checks of the scene start, in
    /// that order; true when one of them applied its theme.
    bool applySeasonalTheme();
    /// Gems, continue and story texts: grey on the school theme, orange at Halloween and
    /// Christmas, white elsewhere. In free play only the background theme counts.
    engine::Color GetHudTextColor(bool isfreeplay) const;
    /// The big level-up message's colour for the current wheel.
    engine::Color GetLevelUpTextColor() const;
    void StartStopChristmasSantaAnim(bool start);

    // ---- Sound ----
    /// Every sound goes through here: voices are dropped while they are switched off, on the
    /// Halloween wheel and within a second of the last voice let through.
    void playAudio(const std::string& soundType, const std::string& soundName, float volume) override;
    /// Waits `waitFor` seconds of game time, then plays.
    engine::Routine waitAndPlayAudio(float waitFor, std::string soundType, std::string soundName, float volume);
    void playAudioDelayed(float waitFor, const std::string& soundType, const std::string& soundName, float volume);
    void backgroundMusicOnOff();
    void allSoundsMusicOnOff();
    void turnOnOffSounds(bool turnedOn);
    void setMusicImage();
    /// Fades the main music out in `inTime` seconds, then stops it.
    void MusicPause(float inTime);
    /// Fades the main music in; it must already be playing to be heard.
    void MusicUnPause(float inTime);
    void PlayBackgroundSound();
    void StopBackgroundSound();
    void StartHalloweenSound();
    void StopHalloweenSound();
    void StartChristmasSound();
    void StopChristmasSound();
    /// Vibration requests: this game never vibrates the device.
    void startVibrateDevice(int timeToVibrate);
    engine::Routine vibrateDevice(int timeToVibrate);

    // ---- Menus, home screen and back key (Menus.cpp, BackKey.cpp, HomeScreen.cpp) ----
    engine::Routine waitAndExitToHomeScreenWithMenu(float waitFor, bool showAds);
    void startWaitAndExitToHomeScreenWithMenu(float waitFor);
    /// The level menu (on `LevelSelector`); `showAds` is accepted and ignored.
    void showLevelMenu(bool showAds);
    void hideLevelMenu(bool playCloseSound);
    void deactivateLevelMenu();
    void soundOnLevelMenuHide(bool playCloseSound);
    /// The colour levels of one stage (on `StageMenuSelector`).
    void showStageMenu(GameMode selectedState);
    void hideStageMenu(bool playCloseSound);
    void deactivateStageMenu();
    /// The free-play menu (the FreePlayController on `freePlaySelector`).
    void showFreePlayMenu();
    void hideFreePlayMenu();
    /// From the level menu's free-play button: the free-play screen with its menu open.
    void enterFreePlay();
    void loadFreePlayModeLikeSettings();
    void setBgForWheelTheme(const std::string& wheelType);
    void updateHUDTextColors(bool isfreeplay);
    void saveStars(int score);
    /// Asks whether to leave the running (or finished) game for the menus.
    void exitFreePlay();
    /// The YES to "GOTO_LEVELSELECTOR": the game ends and the menus come back.
    void abandonGameToMenus();
    /// The quit question of the home screen (or the update offer in its place).
    void askToQuit();
    /// The version check found a newer release the player has not installed.
    static bool isUpdateKnownToBeAvailable();
    /// One home-screen command ("storeBTN", "settingsBTN", ...; EARN_GEMS_COMMAND).
    void gameMenuClick(const std::string& menuItem);
    static constexpr const char* EARN_GEMS_COMMAND = "earngemsBTN";
    /// Ends the application after this frame (the window and headless loops stop).
    void quitApplication();

    // ---- Version check and rating reminder (VersionCheck.cpp) ----
    static constexpr float VERSION_RETRY_SECONDS = 60.0f;
    static constexpr float RATE_REMINDER_DELAY = 1.0f;
    /// The game server the version check asks; "" when the game runs without one.
    std::string serverHost;
    /// Asks the server once per run whether a newer release exists, every 60 s until it
    /// answers at all.
    engine::Routine IsNewVersionAvailableCheck();
    /// One version reply: true when the server answered (whatever it said).
    static bool readVersionReply(const std::string& transportError, const std::string& body);
    /// Not rated yet and the run counter at 5 or a multiple of 10.
    static bool isRateReminderDue();
    engine::Routine showRateReminder();

    /// The game's own text for a key (empty when no translator is attached).
    std::string tr(const std::string& key) const override;
    /// The object carrying the modal dialog (null until the dialog exists).
    engine::GameObject* modalObject() const;

    /// The first-run counters this scene gives a new player (its SGV, SBC, ... where set).
    StartingWords startingWords() const;
    /// The save on application pause, resume and quit.
    void onApplicationLifecycle(bool paused, bool quitting);

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    struct ReplayWatch;
    void startWatchedGame();
    void feedWatchedFrame(engine::Input& input);
    engine::Routine endWatchAfter(float seconds);
    std::shared_ptr<ReplayWatch> watch_;

    void frameStep();
    /// The recorder's frame (plus one) whose frame step has run; 0 before any.
    std::uint32_t replayFrameStepped_ = 0;
    engine::Routine hideMenusNextFrame();
    engine::Routine PlayFireworksForPefrect();
    void handleBackKey();
    void rescaleBackground();
    engine::GameObject*& scoreEffectCacheFor(const std::string& wheel, const engine::Prefab*& prefab);

    GameScreens* screens_ = nullptr;
    mutable NullGameScreens noScreens_;
};
