/*
 * Exercises language detection and string tables against throw-away folders and a map that stands
 * for the environment, so results do not depend on the machine. Environment values first become a
 * language code, the code is matched to a table found in the folder, the table is loaded, and
 * listeners are told. The tests write their tables before they construct the package that reads
 * them. Failures are expected to leave the loaded table alone and to show up as log lines, which
 * the fixture records.
 */
#include "engine/Localization.h"

#include "TableFolder.h"

#include <gtest/gtest.h>

using engine::Localization;

namespace {

struct EnvCase {
    const char* name;
    std::map<std::string, std::string> env;
    std::optional<std::string> expected;
    // GoogleTest finds this through argument-dependent lookup and prints the case name on a
    // failure; otherwise it would dump the bytes of the struct.
    friend void PrintTo(const EnvCase& c, std::ostream* os) { *os << c.name; }
};

class DeviceLanguage : public ::testing::TestWithParam<EnvCase> {};

// LANGUAGE is asked first, then LC_ALL, LC_MESSAGES and LANG. LANGUAGE is a colon-separated list
// whose first non-empty entry counts, so ":pt_BR:en" gives pt-BR. Empty or malformed values are
// passed over, but C and POSIX are answers in themselves: LC_ALL=POSIX ends the search with no
// language even though LANG names Polish.
TEST_P(DeviceLanguage, FollowsTheEnvironmentInOrder) {
    const auto& c = GetParam();
    EXPECT_EQ(Localization::deviceLanguage(fakeEnvironment(c.env)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environment, DeviceLanguage,
    ::testing::Values(EnvCase{"LanguageFirst", {{"LANGUAGE", "pl:en"}, {"LC_ALL", "de_DE.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "pl"},
                      EnvCase{"LcAllBeforeMessages", {{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES"}, {"LANG", "fr_FR"}}, "de-DE"},
                      EnvCase{"MessagesBeforeLang", {{"LC_MESSAGES", "es_ES.UTF-8"}, {"LANG", "fr_FR"}}, "es-ES"},
                      EnvCase{"LangAlone", {{"LANG", "pl_PL.UTF-8"}}, "pl-PL"},
                      EnvCase{"ModifierDropped", {{"LANG", "de_AT@euro"}}, "de-AT"},
                      EnvCase{"EmptyValuesSkipped", {{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "it_IT.UTF-8"}}, "it-IT"},
                      EnvCase{"EmptyListEntriesSkipped", {{"LANGUAGE", ":pt_BR:en"}}, "pt-BR"},
                      EnvCase{"CMeansNone", {{"LANG", "C"}}, std::nullopt}, EnvCase{"CUtf8MeansNone", {{"LANG", "C.UTF-8"}}, std::nullopt},
                      EnvCase{"PosixOverridesLang", {{"LC_ALL", "POSIX"}, {"LANG", "pl_PL.UTF-8"}}, std::nullopt},
                      EnvCase{"NothingSet", {}, std::nullopt},
                      EnvCase{"GarbagePassedOver", {{"LC_ALL", "../../x"}, {"LANG", "pl_PL"}}, "pl-PL"}),
    [](const auto& info) { return std::string(info.param.name); });

// The encoding after the dot is dropped, underscores become hyphens and the case of each part is
// normalised: language lower, script capitalised, region upper, as sr_latn_RS shows with
// sr-Latn-RS.
TEST(LocaleCode, LocaleNamesBecomeLanguageCodes) {
    EXPECT_EQ(Localization::codeFromLocale("pl_PL.UTF-8"), "pl-PL");
    EXPECT_EQ(Localization::codeFromLocale("EN_us"), "en-US");
    EXPECT_EQ(Localization::codeFromLocale("sr_latn_RS"), "sr-Latn-RS");
    EXPECT_EQ(Localization::codeFromLocale("zh-TW"), "zh-TW");
    EXPECT_EQ(Localization::codeFromLocale("C"), std::nullopt);
    EXPECT_EQ(Localization::codeFromLocale("p"), std::nullopt);
    // One bad character rejects the whole name; it is not cut down to the valid part "pl".
    EXPECT_EQ(Localization::codeFromLocale("pl_P/L"), std::nullopt);
}

class LocalizationPackage : public ::testing::Test {
protected:
    TableFolder folder;
    // Already recording when a test body constructs its package, so lines logged during
    // construction are counted too.
    LogRecorder log;
};

TEST_F(LocalizationPackage, SupportsTheTablesPresentWithoutRegardToCase) {
    folder.table("en");
    folder.table("zh-CN");
    // Must be ignored without a log line, unlike a .json file that cannot be used; the empty log
    // at the end checks this.
    folder.write("README.md", "not a table");
    Localization package(folder.path());
    EXPECT_EQ(package.supportedLanguages(), (std::vector<std::string>{"en", "zh-CN"}));
    EXPECT_TRUE(package.isLanguageSupported("ZH-cn"));
    // Support means the same code apart from case. The looser match, where zh_TW is served by
    // zh-CN, belongs to deviceCultureIfSupported().
    EXPECT_FALSE(package.isLanguageSupported("zh"));
    EXPECT_EQ(package.supportedCode("zh-cn"), "zh-CN");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(LocalizationPackage, LooksUpKeysInTheLoadedTableOnly) {
    folder.table("en", {{"HELLO", "Hello"}});
    folder.table("pl", {{"HELLO", "Cześć"}});
    Localization package(folder.path());
    EXPECT_EQ(package.text("HELLO"), nullptr) << "nothing is loaded before the first change";
    ASSERT_TRUE(package.changeLanguage("PL"));
    // The code is reported as the table file spells it, not as the caller did.
    EXPECT_EQ(package.currentLanguage(), "pl");
    // An ASSERT, because the next line dereferences the pointer and must not run on null.
    ASSERT_NE(package.text("HELLO"), nullptr);
    EXPECT_EQ(*package.text("HELLO"), "Cześć");
    EXPECT_EQ(package.text("MISSING"), nullptr);
    EXPECT_FALSE(package.changeLanguage("de"));
    EXPECT_EQ(package.currentLanguage(), "pl") << "a failed change keeps the loaded table";
}

TEST_F(LocalizationPackage, MalformedTablesAreLoggedOnceAndSkipped) {
    folder.table("en", {{"HELLO", "Hello"}});
    folder.write("pl.json", "{ \"HELLO\": \"Cze");      // cut off
    folder.write("de.json", "[\"HELLO\", \"Hallo\"]");  // not an object
    folder.write("fr.json", "{\"HELLO\": 3}");          // a number for a text
    folder.write("es.json", "");
    // The bytes 0xff and 0xfe never occur in valid UTF-8. The literal is split by the compiler
    // only at the escapes, so both reach the file as single bytes.
    folder.write("it.json", "{\"HELLO\": \"\xff\xfe\"}");  // not UTF-8
    // The content is a valid empty object here; the space in the name is what keeps it from being
    // a language code.
    folder.write("bad name.json", "{}");
    Localization package(folder.path());
    EXPECT_EQ(package.supportedLanguages(), std::vector<std::string>{"en"});
    // Six bad files, six lines. The loop below then rules out that one file is named twice while
    // another is not named at all.
    ASSERT_EQ(log.lines.size(), 6u);
    for (const char* name : {"pl.json", "de.json", "fr.json", "es.json", "it.json", "bad name.json"}) {
        int mentions = 0;
        // Adds a bool, so it counts the lines that name the file, not how often the name occurs
        // within a line.
        for (const auto& line : log.lines) mentions += line.find(name) != std::string::npos;
        EXPECT_EQ(mentions, 1) << name;
    }
    EXPECT_FALSE(package.changeLanguage("pl"));
}

TEST_F(LocalizationPackage, AMissingFolderIsOneLogLineAndNoLanguages) {
    Localization package(folder.path() + "/nowhere");
    EXPECT_TRUE(package.supportedLanguages().empty());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(package.changeLanguage("en"));
    EXPECT_EQ(package.text("ANY"), nullptr);
}

struct DeviceCultureCase {
    const char* name;
    const char* lang;
    std::optional<std::string> expected;
    friend void PrintTo(const DeviceCultureCase& c, std::ostream* os) { *os << c.name; }
};

class DeviceCulture : public ::testing::TestWithParam<DeviceCultureCase> {};

// The folder has no pt, zh or ja table, which sets up each fallback: pt_BR matches exactly, pl_PL
// drops its region to reach pl, zh_TW takes zh-CN as another region of the same language, and
// ja_JP finds nothing.
TEST_P(DeviceCulture, MatchesTheDeviceLanguageToATable) {
    TableFolder folder;
    for (const char* code : {"en", "pl", "pt-BR", "zh-CN"}) folder.table(code);
    Localization package(folder.path());
    package.setGetenv(fakeEnvironment({{"LANG", GetParam().lang}}));
    auto culture = package.deviceCultureIfSupported();
    // Reduced to an optional code so that "no culture" can be compared with nullopt in the same
    // expectation.
    EXPECT_EQ(culture ? std::optional(culture->languageCode) : std::nullopt, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Tables, DeviceCulture,
                         ::testing::Values(DeviceCultureCase{"Exact", "pt_BR.UTF-8", "pt-BR"},
                                           DeviceCultureCase{"RegionDropped", "pl_PL.UTF-8", "pl"},
                                           DeviceCultureCase{"OtherRegionOfTheLanguage", "zh_TW.UTF-8", "zh-CN"},
                                           DeviceCultureCase{"PortugalReadsBrazil", "pt_PT", "pt-BR"},
                                           DeviceCultureCase{"Unsupported", "ja_JP.UTF-8", std::nullopt},
                                           DeviceCultureCase{"NoLanguage", "C", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// Setting the handler removes "early", while a listener added afterwards stays and is called after
// the handler. The last entry also shows that currentLanguage() already gives the new code when
// listeners run.
TEST(LanguageChanged, ASetHandlerReplacesEveryEarlierOne) {
    TableFolder folder;
    folder.table("en");
    Localization package(folder.path());
    std::vector<std::string> calls;
    package.addLanguageChangedListener([&](Localization&) { calls.push_back("early"); });
    package.setLanguageChangedHandler([&](Localization&) { calls.push_back("handler"); });
    package.addLanguageChangedListener([&](Localization& p) { calls.push_back("text " + p.currentLanguage()); });
    package.changeLanguage("en");
    EXPECT_EQ(calls, (std::vector<std::string>{"handler", "text en"}));
}

TEST(LanguageChanged, AListenerMayRemoveItselfAndOthersWhileNotified) {
    TableFolder folder;
    folder.table("en");
    Localization package(folder.path());
    int first = 0, second = 0;
    // Both ids are captured by reference because they are assigned only after the listener has
    // been registered; the lambda reads them later, when it is notified.
    Localization::ListenerId secondId = 0;
    Localization::ListenerId firstId = package.addLanguageChangedListener([&](Localization& p) {
        ++first;
        p.removeLanguageChangedListener(firstId);
        p.removeLanguageChangedListener(secondId);
    });
    secondId = package.addLanguageChangedListener([&](Localization&) { ++second; });
    package.changeLanguage("en");
    package.changeLanguage("en");
    EXPECT_EQ(first, 1);
    // The second listener is removed by the first during the same notification and must be skipped
    // even in that round.
    EXPECT_EQ(second, 0);
}

}  // namespace
