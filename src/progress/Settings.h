// The one process-wide store of the player's state and preferences. Every component reads
// and changes these fields in place; they reach the preference store only at the saves.
#pragma once
#include "engine/Math.h"
#include "progress/DateTime.h"
#include "progress/FreePlayProgress.h"
#include "progress/GameMode.h"
#include "progress/LeaderBoardFilters.h"
#include "progress/StageProgress.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class PlayerPrefs;
class CredentialStore;
class Platform;
}  // namespace engine

// Every field in declaration order with its type and its start value (before the stored
// state is read). One list feeds the declarations, reset() and toJson().
#define VANTRO_SETTINGS_FIELDS(X)                                                    \
    X(int, gemsValue, 0)                                                             \
    X(int, bonusContinueCount, 0)                                                    \
    X(int, highScoreValue, 0)                                                        \
    X(int, highLevelValue, 0)                                                        \
    X(int, gamesPlayedValue, 0)                                                      \
    X(LeaderBoardFiltersDate, LBFiltersDate, LeaderBoardFiltersDate::LBFILTER_TODAY) \
    X(LeaderBoardFiltersOS, LBFiltersOS, LeaderBoardFiltersOS::LBFILTER_ANDROID)     \
    X(std::string, userAccountLogin, std::string())                                  \
    X(std::string, userAccountPassword, std::string())                               \
    X(float, timePlayed, 0.0f)                                                       \
    X(int, gameRunCounter, 0)                                                        \
    X(bool, userHasRatedTheApp, false)                                               \
    X(bool, wasVersionChecked, false)                                                \
    X(std::string, newestVersionAvailable, std::string())                            \
    X(bool, isUpdateAvailable, false)                                                \
    X(bool, userHasUpdatedTheApp, false)                                             \
    X(bool, playBackgroundMusic, false)                                              \
    X(bool, playSoundsMusic, false)                                                  \
    X(std::string, backgroundUsed, std::string())                                    \
    X(engine::Color, backgroundUsedColor, engine::Color::clear())                    \
    X(std::string, currentLangCode, std::string())                                   \
    X(bool, playVoiceMessages, false)                                                \
    X(DateTime, firstRunDate, DateTime())                                            \
    X(std::vector<StageProgress>, stageProgressArray, std::vector<StageProgress>())  \
    X(FreePlayProgress, freePlayProgress, FreePlayProgress())                        \
    X(std::string, userThemeForWheelAndDots, std::string())                          \
    X(int, userColorsForWheelAndDots, 0)                                             \
    X(std::string, userWheelTheme, std::string())                                    \
    X(bool, isNetworkAvailable, false)                                               \
    X(GameMode, currentGameMode, GameMode::LEVELMENU)                                \
    X(int, currentColorsNumber, 0)                                                   \
    X(std::string, currentWheelName, std::string())                                  \
    X(std::string, freePlayWheelName, std::string())                                 \
    X(int, freePlayWheelColors, 0)                                                   \
    X(std::string, freePlayWheelTheme, std::string())                                \
    X(engine::Color, freePlaySolidColor, engine::Color::clear())                     \
    X(bool, useRandomGeometric, false)                                               \
    X(bool, summerThemeWasAlreadySet, false)                                         \
    X(bool, backToSchoolThemeWasAlreadySet, false)                                   \
    X(bool, halloweenThemeWasAlreadySet, false)                                      \
    X(bool, christmasThemeWasAlreadySet, false)                                      \
    X(int, lastGeometricFileName, 0)

/// The five first-run counter defaults, as number words (see Settings::translatePLToInt).
/// The scene sets them on the game controller; these are the game's own choice.
struct StartingWords {
    std::string SHS = "ZERO";     // high score
    std::string SHL = "JEDEN";    // high level: a new player is on level 1
    std::string SGV = "PIECSET";  // gems: 500 opens free play and a first wheel or colour level
    std::string SGP = "ZERO";     // games played
    std::string SBC = "PIEC";     // continues: 5
};

class Settings {
public:
    Settings() = delete;

#define VANTRO_SETTINGS_DECLARE(type, name, start) static inline type name = start;
    VANTRO_SETTINGS_FIELDS(VANTRO_SETTINGS_DECLARE)
#undef VANTRO_SETTINGS_DECLARE

    // ---- Wiring, set by the app where the scene is assembled ----

    /// The stores the reads and saves use and the clock for dates. Any may be null: reads
    /// then give defaults, saves are skipped (and logged), the clock is the system's.
    static void attachStore(engine::PlayerPrefs* prefs, engine::CredentialStore* credentials, engine::Platform* platform);
    static engine::PlayerPrefs* prefs() { return prefs_; }
    static engine::CredentialStore* credentials() { return credentials_; }
    /// The attached platform, or a plain one on the system clock.
    static engine::Platform& platform();

    /// Called by readSettings with the stored sound switch and language, for the sound and
    /// localisation code to apply them. Empty until that code sets them.
    static inline std::function<void(bool)> applySoundSwitch;
    static inline std::function<void(const std::string&)> applyLanguage;
    /// The language code the saves write; empty: currentLangCode. Set where a run's own
    /// language (--lang) must not replace the player's choice in the store.
    static inline std::function<std::string()> languageCodeToStore;

    /// Every field back to its start value, the wiring and hooks cleared (tests).
    static void reset();
    /// The fields by name, in declaration order (for --dump-state); the password digest is
    /// shown only as "(hidden)".
    static nlohmann::ordered_json toJson();

    // ---- Game mode ----

    static int getColorsForWheelInCurrentMode();
    static std::string getWheelNameInCurrentMode();
    /// The stage of a stage-menu mode ("" for every other mode).
    static std::string getWheelNameForGameMode(GameMode curMode);
    /// The stage-menu mode of an exact stage name, NOT_DEFINED for any other name.
    static GameMode getGameStateForWheelName(const std::string& wheelName);

    // ---- Stages ----

    static void initStagesProgress();
    static void readStageProgress();
    static void saveStagesProgress();
    /// The record of a stage, or nullptr (always for "FREEPLAY" and "10 CREDITS").
    static StageProgress* getStageProgressForName(const std::string& stageName);
    static bool isStageUnlocked(const std::string& stageName);
    static void unlockLevel(const std::string& stageName);
    static bool isStageCompleted(const std::string& stageName);
    static void unlockColors(const std::string& stageName, int colorsNum);
    /// Records a story result: stars and best score of that colour level only ever rise.
    static void setStarsForStage(const std::string& stageName, int stageColors, int currentScore);
    static int getStageColorsPrice(const std::string& stageName);
    static int getStagePrice(const std::string& stageName);
    /// 0 to 3 stars for a score (15, 30 and 50 points).
    static int starsForScore(int score);

    // ---- Free-play items ----

    static bool isFreePlayItemUnlocked(const std::string& itemName, bool isBackground);
    static void unlockFreePlayItem(const std::string& itemName, bool isBackground);
    static int getItemPrice(const std::string& itemName, bool isBG);

    // ---- Stored state ----

    static void readSettings(const StartingWords& words = StartingWords());
    /// Everything, in one transaction of the store.
    static void saveSettings();
    static void saveUserResults();
    static void saveThemeSettings();
    static void readAchievements();
    static void saveAchievements();
    /// The value of a number word ("ZERO" 0, "JEDEN" 1, "DWA" 2, "CZTERY" 4, "PIEC" 5,
    /// "SZESC" 6, "OSIEM" 8, "PIECDZIESIAT" 50, "PIECSET" 500), -1 for any other word.
    static int translatePLToInt(const std::string& plTXT);

private:
    static inline engine::PlayerPrefs* prefs_ = nullptr;
    static inline engine::CredentialStore* credentials_ = nullptr;
    static inline engine::Platform* platform_ = nullptr;
};
