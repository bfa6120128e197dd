// Checks the shipped string tables: every language has every key, the placeholders of a key
// agree across languages, the keys the game looks up are there, and the static screen keys
// are listed for the screen builders.
#include "engine/Localization.h"

#include "TableFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

namespace {

// The source folder, not the build's copy, so the fixture below tests the tables as they are
// edited. VANTRO_SOURCE_DIR has to be defined as a string by the build.
const std::string SOURCE_TABLES = std::string(VANTRO_SOURCE_DIR) + "/assets/lang";
// Compared as a whole vector, so order matters: a new language has to be added here at the place
// where supportedLanguages() returns it. Both the source tables and the built ones are held
// against this list.
const std::vector<std::string> SHIPPED = {"de", "en", "es", "fr", "it", "pl", "pt", "zh-CN"};

// The keys the game's code looks up by name.
const std::vector<std::string> CODE_KEYS = {"CODE.APPNAME",
                                            "CODE.CONTINUE.Q",
                                            "CODE.EMAILFEEDBACK.BODY",
                                            "CODE.EMAILFEEDBACK.SUBJECT",
                                            "CODE.FREEPLAY.GEOMETRIC.COUNT",
                                            "CODE.FREEPLAY.GEOMETRIC.UNCOUNT",
                                            "CODE.LEVEL.INF",
                                            "CODE.SCORE.INF",
                                            "CODE.MESSAGES.THANKYOU",
                                            "CODE.VERSIONCHECK.NEWAVAILABLE",
                                            "CODE.GAME.INFO.GAMESPLAYED.GIFT",
                                            "CODE.GAME.INFO.GOODLUCK",
                                            "CODE.GAME.INFO.HIGHSCORE.GIFT",
                                            "CODE.GAME.INFO.LEVEL.GIFT",
                                            "CODE.GAME.INFO.NEWHIGHSCORE",
                                            "CODE.GAME.INFO.PLAY",
                                            "CODE.GAME.INFO.SPEEDUP",
                                            "CODE.GAME.MODAL.BUYCONTINUES",
                                            "CODE.GAME.MODAL.NOGEMSINFO",
                                            "CODE.GAME.MODAL.VIDEOREWARD",
                                            "CODE.GAME.TUTORIAL1",
                                            "CODE.GAME.TUTORIAL1INF",
                                            "CODE.GAME.TUTORIAL2",
                                            "CODE.GAME.TUTORIAL3",
                                            "CODE.GAME.TUTORIAL4",
                                            "CODE.GAME.TUTORIAL5",
                                            "CODE.LEADERBOARD.ACCOUNTCREATED",
                                            "CODE.LEADERBOARD.ACCOUNTEMAIL",
                                            "CODE.LEADERBOARD.ACCOUNTFIELDS1",
                                            "CODE.LEADERBOARD.ACCOUNTFIELDS2",
                                            "CODE.LEADERBOARD.ALL",
                                            "CODE.LEADERBOARD.BADDATA",
                                            "CODE.LEADERBOARD.BADLOGINDATA",
                                            "CODE.LEADERBOARD.CONNECTINTERNET",
                                            "CODE.LEADERBOARD.CONNECTIONERROR",
                                            "CODE.LEADERBOARD.GAMESPLAYED",
                                            "CODE.LEADERBOARD.GEMS",
                                            "CODE.LEADERBOARD.HIGHSCORE",
                                            "CODE.LEADERBOARD.INVITE.FRIENDS",
                                            "CODE.LEADERBOARD.INVITE.GETGAME",
                                            "CODE.LEADERBOARD.INVITE.MYSCORE",
                                            "CODE.LEADERBOARD.LOGGEDIN",
                                            "CODE.LEADERBOARD.NOREPLAY",
                                            "CODE.LEADERBOARD.WATCHEND",
                                            "CODE.LEADERBOARD.WATCHING",
                                            "CODE.LEADERBOARD.PASSWORDSHORT",
                                            "CODE.LEADERBOARD.SCORESNOTSENT",
                                            "CODE.LEADERBOARD.BADUSERNAME",
                                            "CODE.LEADERBOARD.SCREENSHARE.MSG",
                                            "CODE.LEADERBOARD.SCREENSHARE.TIT",
                                            "CODE.LEADERBOARD.TIMEPLAYED",
                                            "CODE.LEADERBOARD.YOUNICK",
                                            "CODE.LEADERBOARD.YOURGEMS",
                                            "CODE.LEADERBOARD.YOURHIGHSCORE",
                                            "CODE.LEADERBOARD.PERIOD.TODAY",
                                            "CODE.LEADERBOARD.PERIOD.WEEK",
                                            "CODE.LEADERBOARD.PERIOD.MONTH",
                                            "CODE.LEADERBOARD.PERIOD.ALL",
                                            "CODE.LEVELUNLOCK.COLOR",
                                            "CODE.LEVELUNLOCK.FREEPLAY",
                                            "CODE.MODALINFO.LOCKEDITEM",
                                            "CODE.MODAL.BTN.CANCEL",
                                            "CODE.MODAL.BTN.EARN",
                                            "CODE.MODAL.BTN.NO",
                                            "CODE.MODAL.BTN.NO.UPPER",
                                            "CODE.MODAL.BTN.OK",
                                            "CODE.MODAL.BTN.RATE",
                                            "CODE.MODAL.BTN.SHARE",
                                            "CODE.MODAL.BTN.USE",
                                            "CODE.MODAL.BTN.YES",
                                            "CODE.MODAL.EMAILFEEDBACK",
                                            "CODE.MODAL.GAME.EXIT",
                                            "CODE.MODAL.PLAYMODE.ABANDON",
                                            "CODE.MODAL.RATESHARE",
                                            "CODE.MODAL.RATINGREMINDER",
                                            "CODE.RESULTS.CONGRATULATIONS.INFO",
                                            "CODE.RESULTS.DONTWORRY",
                                            "CODE.RESULTS.MARVELOUS",
                                            "CODE.RESULTS.PERFECT",
                                            "CODE.RESULTS.SHARE.MORE",
                                            "CODE.RESULTS.SHARE.TITLE",
                                            "CODE.RESULTS.STAGECOMPLETE",
                                            "CODE.RESULTS.STAGECOMPLETE.INFO",
                                            "CODE.RESULTS.TRYAGAIN",
                                            "CODE.RESULTS.TRYONEMORETIME.INFO",
                                            "CODE.RESULTS.YOUWIN",
                                            "CODE.SETTINGS.RESET.FREEPLAY",
                                            "CODE.SETTINGS.RESET.STORY",
                                            "CODE.STORE.BUYCOLORS.MODAL",
                                            "CODE.STORE.UNLOCK.FREEPLAY.MODAL",
                                            "CODE.UTILS.SHARE.DESCR",
                                            "CODE.UTILS.SHARE.TEXT",
                                            "CODE.UTILS.SHARE.TITLE",
                                            "GAME.MODAL.ADNOTAVAILABLE.TRYAGAIN",
                                            "GAME.MODAL.INTERNETOFF.TRYAGAIN",
                                            "GUI.BIRTHDAY.FREEPLAY.INFO2",
                                            "GUI.CONGRATULATIONS.UPPERCASE",
                                            "GUI.GEMS.FREE.50.INFO",
                                            "GUI.LEVELUP",
                                            "GUI.SPINNER.PLEASEWAIT",
                                            "GUI.TRYONEMORETIME.UPPERCASE"};

// Placeholders the code fills, by key; every other key must have none.
const std::map<std::string, std::multiset<std::string>> FILLED = {
    {"CODE.FREEPLAY.GEOMETRIC.COUNT", {"{0}", "{1}"}},
    {"CODE.FREEPLAY.GEOMETRIC.UNCOUNT", {"{0}", "{1}"}},
    {"CODE.GAME.INFO.GAMESPLAYED.GIFT", {"{0}"}},
    {"CODE.GAME.INFO.HIGHSCORE.GIFT", {"{0}"}},
    {"CODE.LEADERBOARD.WATCHEND", {"{0}"}},
    {"CODE.GAME.INFO.LEVEL.GIFT", {"{0}"}},
    {"CODE.GAME.MODAL.BUYCONTINUES", {"{0}", "{1}"}},
    {"CODE.GAME.MODAL.NOGEMSINFO", {"{1}"}},
    {"CODE.LEADERBOARD.INVITE.GETGAME", {"{0}"}},
    {"CODE.LEADERBOARD.INVITE.MYSCORE", {"{0}"}},
    {"CODE.LEADERBOARD.PASSWORDSHORT", {"{0}"}},
    {"CODE.LEVELUNLOCK.COLOR", {"{0}"}},
    {"CODE.LEVELUNLOCK.FREEPLAY", {"{0}"}},
    {"CODE.MODALINFO.LOCKEDITEM", {"{0}"}},
    {"CODE.MODAL.RATINGREMINDER", {"{0}"}},
    {"CODE.RESULTS.SHARE.MORE", {"{0}", "{1}"}},
    {"CODE.STORE.UNLOCK.FREEPLAY.MODAL", {"{0}"}},
};

// Collects placeholders without their order, since a translation may have to rearrange them, but
// with their number: "{1}: {0}, {0}" gives {0}, {0}, {1} and so differs from a text that uses {0}
// once. A format is part of the item, so {0:D2} and {0} do not match each other.
std::multiset<std::string> placeholders(const std::string& text) {
    // Static, because building a std::regex is costly and this function runs for each key of each
    // language. It takes digits with an optional colon and alphanumeric format; {} and {x} count
    // as plain text, just as formatText() leaves them.
    static const std::regex pattern(R"(\{[0-9]+(:[A-Za-z0-9]+)?\})");
    std::multiset<std::string> found;
    // A default-constructed iterator marks the end. The matches point into text, which therefore
    // must not be a temporary that dies before the loop ends; the reference parameter ensures that
    // here.
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.insert(it->str());
    return found;
}

// Gives a comparable and readable form for failure messages. A multiset iterates in sorted order,
// so equal sets give equal strings: {1} and {0} become "{0} {1} " whichever was inserted first. No
// placeholder contains a space, so the separator is unambiguous, and an empty set gives an empty
// string.
std::string join(const std::multiset<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += item + " ";
    return out;
}

class ShippedTables : public ::testing::Test {
protected:
    LogRecorder log;  // a malformed shipped table is a failure below, not noise
    // Declared after the recorder so that lines logged while the tables are read are caught.
    // GoogleTest builds a new fixture for each test, so each one reads the folder afresh.
    engine::Localization package{SOURCE_TABLES};
};

TEST_F(ShippedTables, EveryLanguageLoads) {
    EXPECT_EQ(package.supportedLanguages(), SHIPPED);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// Gathers the keys of all tables first and then holds each table against that union. No language
// is the reference, so a key found only in pl is reported as lacking in the seven others, English
// included, just as a forgotten translation would be.
TEST_F(ShippedTables, EveryTableHasEveryKeyAnotherHas) {
    std::set<std::string> all;
    for (const auto& code : package.supportedLanguages()) {
        // table() returns a pointer; dereferencing it relies on the code having just come from
        // supportedLanguages().
        for (const auto& [key, text] : *package.table(code)) all.insert(key);
    }
    for (const auto& code : package.supportedLanguages()) {
        const auto& table = *package.table(code);
        for (const auto& key : all) EXPECT_TRUE(table.count(key)) << code << " lacks " << key;
    }
}

// Works in two steps for each English key: the English placeholders must be those listed in
// FILLED, then every language must have the same ones as English. Walking the English keys is
// enough, because a key missing there is already reported by the key check.
TEST_F(ShippedTables, PlaceholdersAgreeAcrossLanguages) {
    const auto& english = *package.table("en");
    for (const auto& [key, text] : english) {
        auto expected = placeholders(text);
        auto filled = FILLED.find(key);
        // A key without an entry in FILLED is expected to have no placeholders, which join() gives
        // as an empty string. CODE.GAME.MODAL.BUYCONTINUES must give "{0} {1} ", while
        // CODE.GAME.MODAL.NOGEMSINFO must give "{1} " alone: the numbers are argument positions,
        // so that text must not be renumbered to start at {0}.
        EXPECT_EQ(join(expected), filled == FILLED.end() ? "" : join(filled->second))
            << "en " << key << " does not take what the code fills";
        for (const auto& code : package.supportedLanguages()) {
            auto it = package.table(code)->find(key);
            if (it == package.table(code)->end()) continue;  // reported by the key check
            EXPECT_EQ(join(placeholders(it->second)), join(expected)) << code << " " << key;
        }
    }
}

TEST_F(ShippedTables, HoldEveryKeyTheCodeLooksUp) {
    // Looking in English is enough, since the key check holds all languages to the same keys. A
    // key that new code looks up by name is covered only once it is added to CODE_KEYS.
    for (const auto& key : CODE_KEYS) EXPECT_TRUE(package.table("en")->count(key)) << key;
}

TEST_F(ShippedTables, NoTextIsEmptyOrPadded) {
    for (const auto& code : package.supportedLanguages()) {
        for (const auto& [key, text] : *package.table(code)) {
            EXPECT_FALSE(text.empty()) << code << " " << key;
            // EXPECT_FALSE records the failure but lets the test go on, and front() and back() are
            // undefined on an empty string.
            if (text.empty()) continue;
            EXPECT_NE(text.front(), ' ') << code << " " << key;
            EXPECT_NE(text.back(), ' ') << code << " " << key;
        }
    }
}

// Each English key must be either in CODE_KEYS or in the README of the tables, so a new key cannot
// be added without being recorded in one of the two places.
TEST_F(ShippedTables, EveryScreenKeyIsListedForTheScreenBuilders) {
    std::ifstream in(SOURCE_TABLES + "/README.md");
    std::stringstream readme;
    // If the README cannot be opened, nothing is copied and the text stays empty; every key
    // outside CODE_KEYS then fails below, so a missing file does not pass unnoticed.
    readme << in.rdbuf();
    std::set<std::string> codeKeys(CODE_KEYS.begin(), CODE_KEYS.end());
    for (const auto& [key, text] : *package.table("en")) {
        // Membership in CODE_KEYS decides, not the prefix: GUI.LEVELUP is exempt because it is
        // listed there, although it starts with GUI.
        if (codeKeys.count(key)) continue;
        // The backticks on both sides demand the whole key. Without them GUI.BTN would count as
        // listed as soon as `GUI.BTN.BACK` was.
        EXPECT_NE(readme.str().find("`" + key + "`"), std::string::npos) << key << " is not in README.md";
    }
}

// Uses the default constructor, and so the folder the package picks by itself, which is why this
// test does not share the fixture above. Malformed tables are skipped on loading, so a damaged
// copy shows up here as a missing language. Only the list of languages is compared; the texts are
// checked on the source tables.
TEST(BuiltTables, TheBuildShipsEveryLanguage) {
    LogRecorder log;
    engine::Localization package;
    EXPECT_EQ(package.supportedLanguages(), SHIPPED);
}

}  // namespace
