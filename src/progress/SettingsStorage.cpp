// Reading the player state from the preference store at start-up and writing it back.
#include "engine/CredentialStore.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"

#include <array>
#include <utility>

namespace {
// Both defaults must stay readable by StringToColor, because getColor parses them when the stored
// text fails.
const char* const DEFAULT_BACKGROUND_COLOR = "RGBA(1.000, 1.000, 1.000, 1.000)";
const char* const DEFAULT_SOLID_COLOR = "RGBA(0.580, 0.627, 0.831, 1.000)";
// Used with the credential store, not with the preference store that holds the other values.
const char* const PASSWORD_KEY = "userAccountPassword";
// Both limits are inclusive and match the colour levels that StageProgress has fields for.
constexpr int MIN_WHEEL_COLORS = 2, MAX_WHEEL_COLORS = 5;
constexpr int GEOMETRIC_BACKGROUNDS = 18;

// Reads that fall back to the default when no store is attached.
struct Reader {
    // Not owned and may be null; each read below tests it, so readSettings runs the same way with
    // or without a store.
    engine::PlayerPrefs* prefs;
    int getInt(const char* key, int fallback) const { return prefs ? prefs->getInt(key, fallback) : fallback; }
    // A stored number outside what the game can use (a damaged or edited store) reads as the
    // default: a colour count of 2147483647 would make free play unending.
    int getIntIn(const char* key, int fallback, int lowest, int highest) const {
        // A missing key comes back as the fallback and then passes through the same range test, so
        // the fallback should itself lie in the range.
        const int value = getInt(key, fallback);
        // With the limits 2 and 5, a stored 5 is kept, while 6 or 1 is logged and replaced by the
        // default.
        if (value >= lowest && value <= highest) return value;
        VantroUtils::MyLogger(std::string("Stored ") + key + " " + std::to_string(value) + " is out of range; using the default");
        return fallback;
    }
    int64_t getLong(const char* key, int64_t fallback) const { return prefs ? prefs->getLong(key, fallback) : fallback; }
    float getFloat(const char* key, float fallback) const { return prefs ? prefs->getFloat(key, fallback) : fallback; }
    bool getBool(const char* key, bool fallback) const { return prefs ? prefs->getBool(key, fallback) : fallback; }
    std::string getString(const std::string& key, const std::string& fallback) const {
        return prefs ? prefs->getString(key, fallback) : fallback;
    }
    engine::Color getColor(const char* key, const char* fallback) const {
        std::string text = getString(key, fallback);
        // Accepts the texts of both ColorToString and ColorToFloatString, which matters because
        // saveThemeSettings uses one for each of its two colours.
        if (auto color = VantroUtils::tryStringToColor(text)) return *color;
        VantroUtils::MyLogger(std::string("Stored ") + key + " is not a colour; using the default");
        return VantroUtils::StringToColor(fallback);
    }
};

// Logs the skipped action when there is no store. The caller must still test the result and
// return, as the pointer is null then.
engine::PlayerPrefs* storeFor(const char* what) {
    engine::PlayerPrefs* prefs = Settings::prefs();
    if (!prefs) VantroUtils::MyLogger(std::string("Settings: no preference store attached; ") + what + " skipped");
    return prefs;
}

// The prefix tells the two callers apart in the log: readSettings passes an empty one and
// saveSettings passes "2".
void logFilters(const char* prefix) {
    VantroUtils::MyLogger(std::string(prefix) + "date: " + filterName(Settings::LBFiltersDate));
    VantroUtils::MyLogger(std::string(prefix) + "os: " + filterName(Settings::LBFiltersOS));
}
}  // namespace

// Turns a starting word into its number. The match is exact and in capitals, so "PIECSET" gives
// 500 while "piecset" gives -1.
int Settings::translatePLToInt(const std::string& plTXT) {
    static const std::array<std::pair<const char*, int>, 9> words = {{
        {"ZERO", 0},
        {"JEDEN", 1},
        {"DWA", 2},
        {"CZTERY", 4},
        {"PIEC", 5},
        {"SZESC", 6},
        {"OSIEM", 8},
        {"PIECDZIESIAT", 50},
        {"PIECSET", 500},
    }};
    for (const auto& [word, value] : words)
        if (plTXT == word) return value;
    return -1;
}

// Fills the Settings fields from the store. The starting words matter only for keys that are
// missing: with no stored gemsValue and "PIECDZIESIAT" as SGV, the player starts with 50 gems. The
// hooks run in the middle, each just after the value it passes on has been read, so they must be
// attached before this call to take effect.
void Settings::readSettings(const StartingWords& words) {
    Reader r{prefs_};
    if (!prefs_) VantroUtils::MyLogger("Settings: no preference store attached; starting from defaults");

    highScoreValue = r.getInt("highScoreValue", translatePLToInt(words.SHS));
    highLevelValue = r.getInt("highLevelValue", translatePLToInt(words.SHL));
    userAccountLogin = r.getString("userAccountLogin", "?");
    // The password lives under its own key in the credential store, so attaching only a preference
    // store does not bring it back.
    userAccountPassword = credentials_ ? credentials_->get(PASSWORD_KEY, "") : "";
    gemsValue = r.getInt("gemsValue", translatePLToInt(words.SGV));
    LBFiltersDate = static_cast<LeaderBoardFiltersDate>(r.getInt("LBFiltersDate", 2));
    LBFiltersOS = static_cast<LeaderBoardFiltersOS>(r.getInt("LBFiltersOS", 3));
    logFilters("");
    gamesPlayedValue = r.getInt("gamesPlayedValue", translatePLToInt(words.SGP));

    playBackgroundMusic = r.getBool("playBackgroundMusic", true);
    playSoundsMusic = r.getBool("playSoundsMusic", true);
    // The hook is optional. It has to follow the read above, or it would apply the value from
    // before loading.
    if (applySoundSwitch) applySoundSwitch(playSoundsMusic);

    bonusContinueCount = r.getInt("bonusContinueCount", translatePLToInt(words.SBC));
    timePlayed = r.getFloat("timePlayed", 0);
    gameRunCounter = r.getInt("gameRunCounter", 1);
    userHasRatedTheApp = r.getBool("userHasRatedTheApp", false);
    // The date stays zero until saveSettings finds it so and sets it from the platform clock.
    firstRunDate = DateTime::fromBinary(r.getLong("firstRunDate", 0));

    playVoiceMessages = r.getBool("playVoiceMessages", true);
    backgroundUsed = r.getString("backgroundUsed", "16");
    backgroundUsedColor = r.getColor("backgroundUsedColor", DEFAULT_BACKGROUND_COLOR);

    userThemeForWheelAndDots = r.getString("userThemeForWheelAndDots", "Vantro");
    // The count is held to 2 to 5 here, because later code may use it without another test.
    userColorsForWheelAndDots = r.getIntIn("userColorsForWheelAndDots", 3, MIN_WHEEL_COLORS, MAX_WHEEL_COLORS);
    userWheelTheme = r.getString("userWheelTheme", "Geometric");

    freePlayWheelName = r.getString("freePlayWheelName", "Vantro");
    freePlayWheelColors = r.getIntIn("freePlayWheelColors", 3, MIN_WHEEL_COLORS, MAX_WHEEL_COLORS);
    freePlayWheelTheme = r.getString("freePlayWheelTheme", "Geometric");
    // Written by saveThemeSettings in the byte form, unlike backgroundUsedColor, which uses the
    // float form; getColor reads either.
    freePlaySolidColor = r.getColor("freePlaySolidColor", DEFAULT_SOLID_COLOR);

    useRandomGeometric = r.getBool("useRandomGeometric", true);
    // Valid numbers run from 1 to 18; a stored 0 or 19 becomes 1.
    lastGeometricFileName = r.getIntIn("lastGeometricFileName", 1, 1, GEOMETRIC_BACKGROUNDS);

    currentLangCode = r.getString("currentLangCode", "SYS");
    // Passes on the stored code as it is, including the default "SYS".
    if (applyLanguage) applyLanguage(currentLangCode);

    summerThemeWasAlreadySet = r.getBool("summerThemeWasAlreadySet", false);
    backToSchoolThemeWasAlreadySet = r.getBool("backToSchoolThemeWasAlreadySet", false);

    readStageProgress();
    readAchievements();
}

void Settings::readStageProgress() {
    // The array must be filled first, since the loop below takes its store keys from the names of
    // the records.
    initStagesProgress();
    Reader r{prefs_};
    for (auto& record : stageProgressArray) {
        // A copy, because setFromJSON overwrites the record's own name while it still works with
        // the argument.
        std::string name = record.name;
        // A stage that was never saved yields an empty text, which setFromJSON turns into the
        // default record.
        record.setFromJSON(name, r.getString(StageProgress::KEY_PREFIX + name, ""));
    }
}

void Settings::readAchievements() {
    // Read into a new record and then assigned whole, so nothing of the previous free-play state
    // is mixed into the loaded one.
    FreePlayProgress record;
    record.setFromJSON(Reader{prefs_}.getString(FreePlayProgress::KEY, ""));
    freePlayProgress = record;
}

// Writes the whole player state. Without a preference store it returns before changing anything,
// so neither the run counter nor the credential store is touched.
void Settings::saveSettings() {
    engine::PlayerPrefs* prefs = storeFor("save");
    if (!prefs) return;
    // One transaction: a process killed during the save leaves the previous save whole.
    engine::PlayerPrefs::Batch batch(*prefs);

    // Raised in memory before it is written, so each call that finds a store adds one: a loaded
    // value of 1 is stored as 2.
    gameRunCounter += 1;
    prefs->setInt("gameRunCounter", gameRunCounter);
    // The first run's date is kept once set, so every later save of that run agrees with it.
    if (firstRunDate.isZero()) {
        firstRunDate = DateTime::fromTimePoint(platform().now());
        prefs->setLong("firstRunDate", firstRunDate.toBinary());
    }

    prefs->setBool("userHasRatedTheApp", userHasRatedTheApp);
    prefs->setBool("playVoiceMessages", playVoiceMessages);
    // When the hook is set, its code is stored in place of currentLangCode, and currentLangCode
    // itself stays unchanged.
    prefs->setString("currentLangCode", languageCodeToStore ? languageCodeToStore() : currentLangCode);
    prefs->setBool("playBackgroundMusic", playBackgroundMusic);
    prefs->setBool("playSoundsMusic", playSoundsMusic);
    prefs->setString("userAccountLogin", userAccountLogin);
    // Goes to the credential store when one is attached; the preference batch above is opened on
    // prefs alone.
    if (credentials_) credentials_->set(PASSWORD_KEY, userAccountPassword);
    prefs->setInt("LBFiltersDate", static_cast<int>(LBFiltersDate));
    prefs->setInt("LBFiltersOS", static_cast<int>(LBFiltersOS));

    // Read back from the store just written, so the fields and the log line show what the store
    // returns.
    LBFiltersDate = static_cast<LeaderBoardFiltersDate>(prefs->getInt("LBFiltersDate", 2));
    LBFiltersOS = static_cast<LeaderBoardFiltersOS>(prefs->getInt("LBFiltersOS", 3));
    logFilters("2");

    // These four can also be called alone, so each looks up the store again. They run before the
    // commit below to belong to this save.
    saveStagesProgress();
    saveAchievements();
    saveThemeSettings();
    saveUserResults();
    batch.commit();
}

// Saves only the results, without raising the run counter as saveSettings does.
void Settings::saveUserResults() {
    engine::PlayerPrefs* prefs = storeFor("saving the results");
    if (!prefs) return;
    engine::PlayerPrefs::Batch batch(*prefs);
    prefs->setInt("highScoreValue", highScoreValue);
    prefs->setInt("highLevelValue", highLevelValue);
    prefs->setInt("gemsValue", gemsValue);
    prefs->setInt("gamesPlayedValue", gamesPlayedValue);
    prefs->setFloat("timePlayed", timePlayed);
    prefs->setInt("bonusContinueCount", bonusContinueCount);
    batch.commit();
}

// Saves only the look of the game. The keys must match those in readSettings, or a choice falls
// back to its default at the next start.
void Settings::saveThemeSettings() {
    engine::PlayerPrefs* prefs = storeFor("saving the themes");
    if (!prefs) return;
    engine::PlayerPrefs::Batch batch(*prefs);
    prefs->setString("userThemeForWheelAndDots", userThemeForWheelAndDots);
    prefs->setInt("userColorsForWheelAndDots", userColorsForWheelAndDots);
    prefs->setString("userWheelTheme", userWheelTheme);
    prefs->setString("backgroundUsed", backgroundUsed);
    // Keeps the float components to three decimals: 0.5 is stored as 0.500.
    prefs->setString("backgroundUsedColor", VantroUtils::ColorToFloatString(backgroundUsedColor));
    prefs->setString("freePlayWheelName", freePlayWheelName);
    prefs->setInt("freePlayWheelColors", freePlayWheelColors);
    // Goes through bytes first, so 0.5 becomes 128 and is stored as 0.502. Loading and saving
    // again keeps that text.
    prefs->setString("freePlaySolidColor", VantroUtils::ColorToString(freePlaySolidColor));
    prefs->setString("freePlayWheelTheme", freePlayWheelTheme);
    prefs->setBool("useRandomGeometric", useRandomGeometric);
    prefs->setBool("summerThemeWasAlreadySet", summerThemeWasAlreadySet);
    prefs->setBool("backToSchoolThemeWasAlreadySet", backToSchoolThemeWasAlreadySet);
    prefs->setInt("lastGeometricFileName", lastGeometricFileName);
    batch.commit();
}

void Settings::saveStagesProgress() {
    engine::PlayerPrefs* prefs = storeFor("saving the stages");
    if (!prefs) return;
    engine::PlayerPrefs::Batch batch(*prefs);
    // One key per stage, so a damaged text costs the progress of that stage alone. An empty array
    // writes nothing and leaves the stored records as they are.
    for (const auto& record : stageProgressArray) prefs->setString(StageProgress::KEY_PREFIX + record.name, record.getAsJSON());
    batch.commit();
}

void Settings::saveAchievements() {
    engine::PlayerPrefs* prefs = storeFor("saving free play");
    if (!prefs) return;
    // A single write, so no batch is opened here.
    prefs->setString(FreePlayProgress::KEY, freePlayProgress.getAsJSON());
}
