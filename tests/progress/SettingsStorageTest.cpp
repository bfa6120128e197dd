/*
 * Checks how Settings loads from and saves to real files: defaults, a full round trip, range
 * checks, damaged texts, a corrupt file and no store at all. Settings is static, so tests change
 * its fields, save, and call restart(), which clears the fields and reopens the same files; what
 * readSettings() gives after that comes from disk or from a default. Other tests write odd values
 * straight through prefs before reading. The fixture's log shows whether a replaced value was
 * reported.
 */
#include "progress/SettingsFixture.h"
#include "progress/VantroUtils.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <algorithm>

#include <fstream>
#include <map>

namespace {
// key -> type, as the sqlite3 command shows the rows.
std::map<std::string, std::string> storedTypes(const std::string& file) {
    // Opens its own read-only connection instead of asking PlayerPrefs, so the test sees the type
    // column as it is in the file.
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type FROM prefs", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    // The statement has to be finalized first: sqlite3_close() refuses to close a connection that
    // still has one open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Binary mode keeps each byte as stored, which the comparison with the moved file needs. A file
// that cannot be opened gives empty text.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Fields that toJson() includes but that have no row in the store. They do not survive a restart,
// so they are taken out before two states are compared.
const char* const RUN_ONLY[] = {
    "wasVersionChecked", "newestVersionAvailable", "isUpdateAvailable", "userHasUpdatedTheApp",        "isNetworkAvailable",
    "currentGameMode",   "currentColorsNumber",    "currentWheelName",  "halloweenThemeWasAlreadySet", "christmasThemeWasAlreadySet"};

// Works on its own copy of the state, and erasing a key that is not there does nothing.
nlohmann::ordered_json storedPart(nlohmann::ordered_json state) {
    for (const char* key : RUN_ONLY) state.erase(key);
    return state;
}
}  // namespace

TEST_F(SettingsFixture, FirstStartWithAnEmptyStoreGivesEveryDefault) {
    std::vector<bool> soundSwitches;
    std::vector<std::string> languages;
    // The hooks are set before readSettings() because that call is what runs them.
    Settings::applySoundSwitch = [&](bool on) { soundSwitches.push_back(on); };
    Settings::applyLanguage = [&](const std::string& code) { languages.push_back(code); };
    Settings::readSettings();

    EXPECT_EQ(Settings::gemsValue, 500);
    EXPECT_EQ(Settings::bonusContinueCount, 5);
    EXPECT_EQ(Settings::highScoreValue, 0);
    EXPECT_EQ(Settings::highLevelValue, 1);
    EXPECT_EQ(Settings::gamesPlayedValue, 0);
    EXPECT_EQ(Settings::LBFiltersDate, LeaderBoardFiltersDate::LBFILTER_THISMONTH);
    EXPECT_EQ(Settings::LBFiltersOS, LeaderBoardFiltersOS::LBFILTER_ALL);
    EXPECT_EQ(Settings::userAccountLogin, "?");
    EXPECT_EQ(Settings::userAccountPassword, "");
    EXPECT_EQ(Settings::timePlayed, 0.0f);
    EXPECT_EQ(Settings::gameRunCounter, 1);
    EXPECT_FALSE(Settings::userHasRatedTheApp);
    EXPECT_TRUE(Settings::playBackgroundMusic);
    EXPECT_TRUE(Settings::playSoundsMusic);
    EXPECT_TRUE(Settings::playVoiceMessages);
    EXPECT_EQ(Settings::backgroundUsed, "16");
    EXPECT_EQ(Settings::backgroundUsedColor, engine::Color::white());
    EXPECT_EQ(Settings::currentLangCode, "SYS");
    EXPECT_TRUE(Settings::firstRunDate.isZero());
    EXPECT_EQ(Settings::userThemeForWheelAndDots, "Vantro");
    EXPECT_EQ(Settings::userColorsForWheelAndDots, 3);
    EXPECT_EQ(Settings::userWheelTheme, "Geometric");
    EXPECT_EQ(Settings::freePlayWheelName, "Vantro");
    EXPECT_EQ(Settings::freePlayWheelColors, 3);
    EXPECT_EQ(Settings::freePlayWheelTheme, "Geometric");
    EXPECT_EQ(Settings::freePlaySolidColor, (engine::Color{0.58f, 0.627f, 0.831f, 1.0f}));
    EXPECT_TRUE(Settings::useRandomGeometric);
    EXPECT_EQ(Settings::lastGeometricFileName, 1);
    EXPECT_FALSE(Settings::summerThemeWasAlreadySet);
    EXPECT_FALSE(Settings::backToSchoolThemeWasAlreadySet);
    ASSERT_EQ(Settings::stageProgressArray.size(), 17u);
    StageProgress fresh;
    fresh.initDefault("Circle");
    // Comparing the JSON texts covers all the values the record stores, without naming each field
    // here.
    EXPECT_EQ(Settings::getStageProgressForName("Circle")->getAsJSON(), fresh.getAsJSON());
    EXPECT_EQ(Settings::freePlayProgress.getAsJSON(), FreePlayProgress().getAsJSON());
    // Comparing whole lists also proves that each hook ran exactly once; a second call would add
    // an entry.
    EXPECT_EQ(soundSwitches, std::vector<bool>{true});
    EXPECT_EQ(languages, std::vector<std::string>{"SYS"});
    EXPECT_TRUE(log.contains("date: LBFILTER_THISMONTH"));
    EXPECT_TRUE(log.contains("os: LBFILTER_ALL"));

    Settings::saveSettings();
    // The save counts the run: the counter read as 1 becomes 2 both in memory and in the store, so
    // a next start would read 2.
    EXPECT_EQ(Settings::gameRunCounter, 2);
    EXPECT_EQ(prefs->getInt("gameRunCounter", -1), 2);
    // The lines from saving start with "2" and contain the text of those from reading. That is why
    // the reading lines are checked before saveSettings() is called.
    EXPECT_TRUE(log.contains("2date: LBFILTER_THISMONTH"));
    EXPECT_TRUE(log.contains("2os: LBFILTER_ALL"));
}

// Only the exact upper-case words are known. "PIEC" gives 5, while "piec" and "SIEDEM" give -1.
TEST_F(SettingsFixture, NumberWordsGiveTheCounterDefaults) {
    const std::pair<const char*, int> words[] = {{"ZERO", 0},      {"JEDEN", 1}, {"DWA", 2},   {"CZTERY", 4},
                                                 {"PIEC", 5},      {"SZESC", 6}, {"OSIEM", 8}, {"PIECDZIESIAT", 50},
                                                 {"PIECSET", 500}, {"piec", -1}, {"", -1},     {"SIEDEM", -1}};
    for (auto [word, value] : words) EXPECT_EQ(Settings::translatePLToInt(word), value) << word;

    // SGV sets the start of gemsValue and SBC that of bonusContinueCount. The -1 for an unknown
    // word is not caught on the way, so it becomes the counter's value.
    StartingWords words2;
    words2.SGV = "PIECDZIESIAT";
    words2.SBC = "MILION";  // unknown: the counter starts at -1
    Settings::readSettings(words2);
    EXPECT_EQ(Settings::gemsValue, 50);
    EXPECT_EQ(Settings::bonusContinueCount, -1);
    // A stored value always wins over the configured word.
    prefs->setInt("gemsValue", 7);
    Settings::readSettings(words2);
    EXPECT_EQ(Settings::gemsValue, 7);
}

TEST_F(SettingsFixture, EveryStoredKeyRoundTripsThroughARealStoreFile) {
    Settings::readSettings();
    // All values set from here on differ from their first-start defaults, so a key that is not
    // saved, or not read back, shows up in the comparison.
    Settings::gemsValue = 1234;
    Settings::bonusContinueCount = 17;
    Settings::highScoreValue = 88;
    Settings::highLevelValue = 18;
    Settings::gamesPlayedValue = 41;
    Settings::LBFiltersDate = LeaderBoardFiltersDate::LBFILTER_TODAY;
    Settings::LBFiltersOS = LeaderBoardFiltersOS::LBFILTER_IOS;
    Settings::userAccountLogin = "gracz_1";
    Settings::userAccountPassword = "0123456789abcdef01234567";
    Settings::timePlayed = 3601.25f;
    Settings::userHasRatedTheApp = true;
    Settings::playBackgroundMusic = false;
    Settings::playSoundsMusic = false;
    Settings::backgroundUsed = "Geometric";
    // Quarters, halves and eighths are exact both as floats and with three decimals, so this
    // colour comes back from its text unchanged.
    Settings::backgroundUsedColor = {0.25f, 0.5f, 0.125f, 1.0f};
    Settings::currentLangCode = "pl";
    Settings::playVoiceMessages = false;
    Settings::userThemeForWheelAndDots = "Gear";
    Settings::userColorsForWheelAndDots = 5;
    Settings::userWheelTheme = "Solid";
    Settings::freePlayWheelName = "Hearts";
    Settings::freePlayWheelColors = 4;
    Settings::freePlayWheelTheme = "Halloween";
    // A colour as it reads back from its own text, so memory and store agree exactly.
    Settings::freePlaySolidColor = VantroUtils::StringToColor("RGBA(0.039, 0.078, 0.118, 1.000 )");
    Settings::useRandomGeometric = false;
    Settings::summerThemeWasAlreadySet = true;
    Settings::backToSchoolThemeWasAlreadySet = true;
    Settings::lastGeometricFileName = 12;
    // The 31 passed here is not stored as it is: the text checked at the end of the test has
    // stars5Colors at 2.
    Settings::setStarsForStage("Summertime", 5, 31);
    Settings::unlockColors("Summertime", 5);
    Settings::unlockFreePlayItem("Planets", true);
    Settings::saveSettings();
    // Taken after the save, because saving itself changes fields. Before it, gameRunCounter would
    // still be 1, while the restart reads 2.
    const auto saved = storedPart(Settings::toJson());

    restart();
    Settings::readSettings();
    EXPECT_EQ(storedPart(Settings::toJson()), saved);
    EXPECT_EQ(Settings::userAccountPassword, "0123456789abcdef01234567");

    // Each key is a row of the specified type; the password digest lives only in the
    // owner-only credential file.
    auto types = storedTypes(prefs->filePath());
    const std::map<std::string, std::string> expected = {{"highScoreValue", "int"},
                                                         {"highLevelValue", "int"},
                                                         {"userAccountLogin", "string"},
                                                         {"gemsValue", "int"},
                                                         {"LBFiltersDate", "int"},
                                                         {"LBFiltersOS", "int"},
                                                         {"gamesPlayedValue", "int"},
                                                         {"playBackgroundMusic", "bool"},
                                                         {"playSoundsMusic", "bool"},
                                                         {"bonusContinueCount", "int"},
                                                         {"timePlayed", "float"},
                                                         {"gameRunCounter", "int"},
                                                         {"userHasRatedTheApp", "bool"},
                                                         {"firstRunDate", "long"},
                                                         {"playVoiceMessages", "bool"},
                                                         {"backgroundUsed", "string"},
                                                         {"backgroundUsedColor", "string"},
                                                         {"userThemeForWheelAndDots", "string"},
                                                         {"userColorsForWheelAndDots", "int"},
                                                         {"userWheelTheme", "string"},
                                                         {"freePlayWheelName", "string"},
                                                         {"freePlayWheelColors", "int"},
                                                         {"freePlayWheelTheme", "string"},
                                                         {"freePlaySolidColor", "string"},
                                                         {"useRandomGeometric", "bool"},
                                                         {"lastGeometricFileName", "int"},
                                                         {"currentLangCode", "string"},
                                                         {"summerThemeWasAlreadySet", "bool"},
                                                         {"backToSchoolThemeWasAlreadySet", "bool"},
                                                         {"FreePlayProgress", "string"}};
    // Looking up a missing key with [] adds it with an empty type, which then fails the
    // comparison, so a missing row is reported under its name.
    for (auto& [key, type] : expected) EXPECT_EQ(types[key], type) << key;
    for (auto stage : StageProgress::stageNames()) EXPECT_EQ(types["StageProgress_" + std::string(stage)], "string");
    // The 30 keys listed and the 17 stage records make 47 rows. The exact count catches a row that
    // nobody listed.
    EXPECT_EQ(types.size(), expected.size() + 17);
    EXPECT_EQ(types.count("userAccountPassword"), 0u);
    // The two colours are written in different forms: freePlaySolidColor has a space before the
    // closing bracket and backgroundUsedColor has none.
    EXPECT_EQ(prefs->getString("backgroundUsedColor"), "RGBA(0.250, 0.500, 0.125, 1.000)");
    EXPECT_EQ(prefs->getString("freePlaySolidColor"), "RGBA(0.039, 0.078, 0.118, 1.000 )");
    EXPECT_NE(prefs->getString("StageProgress_Summertime")
                  .find(R"("unlocked5colors":true,"stars2Colors":0,"stars3Colors":0,"stars4Colors":0,"stars5Colors":2)"),
              std::string::npos);
    // Searches the raw bytes, not the rows, so the digest would be found wherever in the file it
    // stood. Its first 16 characters are enough to recognise it.
    EXPECT_EQ(readAll(prefs->filePath()).find("0123456789abcdef"), std::string::npos);
    EXPECT_FALSE(log.contains("0123456789abcdef"));
}

TEST_F(SettingsFixture, StoredColoursStayPutAcrossSaves) {
    Settings::readSettings();
    Settings::saveSettings();
    EXPECT_EQ(prefs->getString("freePlaySolidColor"), "RGBA(0.580, 0.627, 0.831, 1.000 )");
    EXPECT_EQ(prefs->getString("backgroundUsedColor"), "RGBA(1.000, 1.000, 1.000, 1.000)");
    // Several runs in a row would show a slow drift, where each reading and writing rounds the
    // colour a little further.
    for (int run = 0; run < 3; ++run) {
        restart();
        Settings::readSettings();
        Settings::saveSettings();
        EXPECT_EQ(prefs->getString("freePlaySolidColor"), "RGBA(0.580, 0.627, 0.831, 1.000 )") << run;
    }
    // Both text forms read as the same colour.
    prefs->setString("freePlaySolidColor", "RGBA(0.573, 0.624, 0.824, 1.000 )");
    prefs->setString("backgroundUsedColor", "RGBA(0.573, 0.624, 0.824, 1.000)");
    Settings::readSettings();
    EXPECT_EQ(Settings::freePlaySolidColor, Settings::backgroundUsedColor);
}

TEST_F(SettingsFixture, AStoredColourThatIsNoColourGivesTheDefaultAndALogLine) {
    // The log line has to name the key, so that the bad entry can be found in the store.
    prefs->setString("freePlaySolidColor", "purple");
    Settings::readSettings();
    EXPECT_EQ(Settings::freePlaySolidColor, (engine::Color{0.58f, 0.627f, 0.831f, 1.0f}));
    EXPECT_TRUE(log.contains("freePlaySolidColor"));
}

TEST_F(SettingsFixture, StoredNumbersOutsideTheirRangeReadAsTheDefaultWithOneLogLine) {
    struct Row {
        const char* key;
        int stored, read;
        int* field;
    };
    // Colour counts are taken from 2 to 5: a stored 6 or 1 reads as 3, while 2 and 5 stay. For
    // lastGeometricFileName, 18 is still accepted and 19 falls back to 1. The field pointer lets
    // one loop check different settings.
    const Row rows[] = {
        {"freePlayWheelColors", 2147483647, 3, &Settings::freePlayWheelColors},
        {"freePlayWheelColors", 1, 3, &Settings::freePlayWheelColors},
        {"freePlayWheelColors", -4, 3, &Settings::freePlayWheelColors},
        {"freePlayWheelColors", 6, 3, &Settings::freePlayWheelColors},
        {"freePlayWheelColors", 2, 2, &Settings::freePlayWheelColors},
        {"freePlayWheelColors", 5, 5, &Settings::freePlayWheelColors},
        {"userColorsForWheelAndDots", 0, 3, &Settings::userColorsForWheelAndDots},
        {"userColorsForWheelAndDots", 4, 4, &Settings::userColorsForWheelAndDots},
        {"lastGeometricFileName", 19, 1, &Settings::lastGeometricFileName},
        {"lastGeometricFileName", 18, 18, &Settings::lastGeometricFileName},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.key) + " " + std::to_string(r.stored));
        restart();
        prefs->setInt(r.key, r.stored);
        // Cleared after the restart, so only what readSettings() logs is counted.
        log.lines.clear();
        Settings::readSettings();
        EXPECT_EQ(*r.field, r.read);
        // The files are shared by all rows, so values from earlier rows are still stored. Counting
        // only lines with this row's key keeps those out of the result.
        const auto said = std::count_if(log.lines.begin(), log.lines.end(),
                                        [&](const std::string& l) { return l.find(std::string("Stored ") + r.key) != std::string::npos; });
        // An accepted value is silent and a replaced one is logged exactly once: 5 read as 5 gives
        // no line, 6 read as 3 gives one.
        EXPECT_EQ(said, r.read == r.stored ? 0 : 1) << log.joined();
    }
}

TEST_F(SettingsFixture, FirstRunDateIsStoredOnceAtTheFirstSave) {
    Settings::readSettings();
    Settings::saveSettings();
    const int64_t first = prefs->getLong("firstRunDate", 0);
    // The stored number is a count of ticks, 10,000,000 to the second, with the top bit set.
    // 1546300800 is the Unix time at which the fixture's clock starts.
    EXPECT_EQ(first, static_cast<int64_t>((uint64_t{1} << 63) | uint64_t(DateTime::TICKS_AT_UNIX_EPOCH + 1546300800LL * 10'000'000)));
    // The platform's clock reads this variable at each call, so the next save sees a time three
    // hours later.
    now += std::chrono::hours(3);
    Settings::saveSettings();  // same first run, later time
    EXPECT_EQ(prefs->getLong("firstRunDate", 0), first);

    restart();
    Settings::readSettings();
    EXPECT_EQ(Settings::firstRunDate.toBinary(), first);
    // By now the clock is 51 hours past the first save. The date read from the store must still
    // win over the current time.
    now += std::chrono::hours(48);
    Settings::saveSettings();
    EXPECT_EQ(prefs->getLong("firstRunDate", 0), first);
}

// Three kinds of damage: the text for Gear breaks off and does not parse, the one for Pizza parses
// but lacks most fields and has isUnLocked false, and the one for FreePlayProgress is valid JSON
// but a list.
TEST_F(SettingsFixture, DamagedRecordTextsGiveDefaultsAndAreWrittenBackWhole) {
    prefs->setString("StageProgress_Gear", "{\"stars2Colors\":3,");
    prefs->setString("StageProgress_Pizza", R"({"stars2Colors":2,"isUnLocked":false})");
    prefs->setString("FreePlayProgress", "[]");
    Settings::readSettings();
    EXPECT_TRUE(log.contains("StageProgress_Gear"));
    EXPECT_TRUE(log.contains("FreePlayProgress"));
    EXPECT_EQ(Settings::getStageProgressForName("Gear")->stars2Colors, 0);
    EXPECT_EQ(Settings::getStageProgressForName("Pizza")->stars2Colors, 2);
    Settings::saveSettings();
    EXPECT_EQ(prefs->getString("FreePlayProgress"), FreePlayProgress().getAsJSON());
    // The usable part of Pizza's record is kept, with its 2 stars, while isUnLocked is written
    // back as true whatever the stored text said.
    EXPECT_NE(prefs->getString("StageProgress_Pizza").find(R"("isUnLocked":true)"), std::string::npos);
}

TEST_F(SettingsFixture, ACorruptStoreFileIsMovedAsideAndTheGameStartsFromDefaults) {
    Settings::readSettings();
    Settings::gemsValue = 999;
    Settings::saveSettings();
    // Settings holds plain pointers to both stores, so it is detached before they are destroyed.
    // The file must be closed before its bytes are overwritten.
    Settings::attachStore(nullptr, nullptr, nullptr);
    credentials.reset();
    prefs.reset();
    const std::string file = dir.file(engine::PlayerPrefs::FILE_NAME);
    std::string bytes = readAll(file);
    // The first 100 bytes are the header of an SQLite file. Without it the file is no longer
    // recognised as a database.
    for (size_t i = 0; i < 100 && i < bytes.size(); ++i) bytes[i] = 'X';
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    restart();
    Settings::readSettings();
    EXPECT_EQ(Settings::gemsValue, 500);
    EXPECT_EQ(Settings::gameRunCounter, 1);
    ASSERT_TRUE(prefs->movedAsidePath().has_value());
    // The moved file must hold the damaged bytes unchanged. Comparing inside EXPECT_TRUE keeps a
    // failure from printing the whole binary content.
    EXPECT_TRUE(readAll(*prefs->movedAsidePath()) == bytes);
    EXPECT_TRUE(log.contains("moved it to " + *prefs->movedAsidePath()));
}

TEST_F(SettingsFixture, WithoutAStoreReadsGiveDefaultsAndSavesAreSkipped) {
    // Only the stores are taken away; the platform stays attached.
    Settings::attachStore(nullptr, nullptr, &platform);
    Settings::readSettings();
    EXPECT_EQ(Settings::gemsValue, 500);
    EXPECT_EQ(Settings::stageProgressArray.size(), 17u);
    Settings::saveSettings();
    Settings::saveUserResults();
    EXPECT_TRUE(log.contains("no preference store attached"));
    // The fixture's prefs is still open although Settings no longer uses it, so it can show that
    // neither save reached the file.
    EXPECT_FALSE(prefs->hasKey("gameRunCounter"));
}

TEST_F(SettingsFixture, UserResultsAloneWriteOnlyTheCounters) {
    Settings::readSettings();
    Settings::gemsValue = 42;
    Settings::timePlayed = 12.5f;
    // Writes the player's results without a full save. The missing gameRunCounter row shows that
    // no run is counted here.
    Settings::saveUserResults();
    // The fallback of -1 differs from the value expected, so a missing row cannot pass for a saved
    // one.
    EXPECT_EQ(prefs->getInt("gemsValue", -1), 42);
    EXPECT_EQ(prefs->getFloat("timePlayed", -1), 12.5f);
    EXPECT_FALSE(prefs->hasKey("gameRunCounter"));
    EXPECT_FALSE(prefs->hasKey("FreePlayProgress"));
}
