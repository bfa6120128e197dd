/*
 * Checks how a requested language code becomes a loaded table and a code to save. SYS is resolved
 * through the device, a code without a table of its own falls back to a related one and finally to
 * English, and the loaded table then answers the lookups. The translator writes the code into a
 * string it was given by reference, which the tests read directly. An override for one run changes
 * language and string but keeps the earlier choice for saving.
 */
#include "l10n/Translator.h"

#include "TableFolder.h"

#include <gtest/gtest.h>

namespace {

struct SwitchCase {
    const char* name;
    std::vector<std::string> tables;
    const char* deviceLang;  // LANG of the device, nullptr for none
    const char* requested;
    // May differ from the code stored: a request for de-AT loads de but stores de-at, so the
    // region is not lost.
    const char* loads;
    const char* stores;
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

class LanguageSwitch : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(LanguageSwitch, LoadsWithFallbacksAndStoresTheRequest) {
    const auto& c = GetParam();
    TableFolder folder;
    for (const auto& code : c.tables) folder.table(code);
    engine::Localization package(folder.path());
    std::map<std::string, std::string> env;
    // LANG is left out of the map for a null pointer, which makes the lookup return null as for an
    // unset variable; a std::string must not be built from null.
    if (c.deviceLang) env["LANG"] = c.deviceLang;
    package.setGetenv(fakeEnvironment(env));
    // A marker that no case stores, so that the empty code of the last case is seen to be written
    // and not merely left over.
    std::string stored = "untouched";
    Translator translator(package, stored);

    translator.SwitchLanguage(c.requested);

    EXPECT_EQ(translator.loadedLanguage(), c.loads);
    // TableFolder::table() puts each table's own code under LANG, so this shows which table really
    // answers, independently of what loadedLanguage() claims.
    EXPECT_EQ(translator.Get("LANG"), c.loads) << "the loaded table answers the lookups";
    EXPECT_EQ(stored, c.stores);
}

// Has pt but no pt-BR, which is what makes the Brazilian case fall back.
const std::vector<std::string> MANY = {"en", "pl", "de", "zh-CN", "pt"};

INSTANTIATE_TEST_SUITE_P(Cases, LanguageSwitch,
                         ::testing::Values(SwitchCase{"SysOnUnsupportedDevice", MANY, "ja_JP.UTF-8", "SYS", "en", "en"},
                                           SwitchCase{"SysWithoutDeviceLanguage", MANY, nullptr, "SYS", "en", "en"},
                                           SwitchCase{"SysOnPolishDevice", MANY, "pl_PL.UTF-8", "SYS", "pl", "pl"},
                                           SwitchCase{"SysOnChineseDevice", MANY, "zh_CN.UTF-8", "sys", "zh-CN", "zh-CN"},
                                           SwitchCase{"RegionFallsBackToLanguage", {"en", "de"}, nullptr, "de-AT", "de", "de-at"},
                                           SwitchCase{
                                               "TraditionalChineseLoadsSimplified", {"en", "zh-CN"}, nullptr, "zh-TW", "zh-CN", "zh-tw"},
                                           SwitchCase{"PlainChineseLoadsSimplified", {"en", "zh-CN"}, nullptr, "zh", "zh-CN", "zh"},
                                           SwitchCase{"SupportedRegionCode", {"en", "zh-CN"}, nullptr, "zh-CN", "zh-CN", "zh-cn"},
                                           SwitchCase{"UnknownLoadsEnglish", MANY, nullptr, "xx", "en", "xx"},
                                           SwitchCase{"UpperCaseCode", MANY, nullptr, "PL", "pl", "pl"},
                                           SwitchCase{"BrazilianLoadsPortuguese", MANY, nullptr, "pt-BR", "pt", "pt-br"},
                                           SwitchCase{"EmptyCodeLoadsEnglish", MANY, nullptr, "", "en", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

class TranslatorTest : public ::testing::Test {
protected:
    TranslatorTest() { package.setGetenv(fakeEnvironment({})); }  // a device without a language
    std::string writeTables() const {
        folder.table("en", {{"HELLO", "Hello"}, {"ONLY.EN", "English only"}});
        folder.table("pl", {{"HELLO", "Cześć"}});
        return folder.path();
    }
    TableFolder folder;
    engine::Localization package{writeTables()};
    std::string stored = "SYS";
};

TEST_F(TranslatorTest, AMissingKeyGivesNoText) {
    Translator translator(package, stored);
    EXPECT_EQ(translator.Get("HELLO"), "") << "nothing loaded yet";
    translator.SwitchLanguage("pl");
    EXPECT_EQ(translator.Get("HELLO"), "Cześć");
    EXPECT_EQ(translator.Get("ONLY.EN"), "") << "no fall back to another table";
    EXPECT_EQ(translator.Get("NO.SUCH.KEY"), "");
}

// Cuts at the first hyphen, so sr-Latn-RS gives sr and not sr-Latn; a code without a hyphen comes
// back whole.
TEST_F(TranslatorTest, SupersetCode) {
    EXPECT_EQ(Translator::getSupersetCode("zh-CN"), "zh");
    EXPECT_EQ(Translator::getSupersetCode("sr-Latn-RS"), "sr");
    EXPECT_EQ(Translator::getSupersetCode("pl"), "pl");
    EXPECT_EQ(Translator::getSupersetCode(""), "");
}

TEST_F(TranslatorTest, BecomesTheOnlyLanguageChangedHandler) {
    int earlier = 0;
    package.addLanguageChangedListener([&](engine::Localization&) { ++earlier; });
    // Constructing the translator drops the listeners registered so far, so anything else that
    // listens to the package must be added after this point.
    Translator translator(package, stored);
    translator.SwitchLanguage("pl");
    EXPECT_EQ(earlier, 0);
}

TEST_F(TranslatorTest, NoTableAtAllLogsAndStaysEmpty) {
    TableFolder empty;
    LogRecorder log;
    engine::Localization none(empty.path());
    Translator translator(none, stored);
    translator.SwitchLanguage("pl");
    // The request is stored even though no table, not even English, could be loaded.
    EXPECT_EQ(stored, "pl");
    EXPECT_EQ(translator.loadedLanguage(), "");
    EXPECT_EQ(translator.Get("HELLO"), "");
    // Counts the lines of the whole test, from building the package to the failed switch.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(TranslatorTest, RunOverrideKeepsThePlayersChoiceForSaving) {
    Translator translator(package, stored);
    translator.SwitchLanguage("en");  // start-up with the stored choice
    translator.overrideLanguageForRun("PL");
    EXPECT_EQ(translator.Get("HELLO"), "Cześć");
    EXPECT_EQ(stored, "pl") << "voices and greetings read the stored code";
    EXPECT_EQ(translator.languageCodeToStore(), "en");

    translator.overrideLanguageForRun("de-AT");
    // Still the code from before the first override; taking the current one here would save pl,
    // which the player never chose.
    EXPECT_EQ(translator.languageCodeToStore(), "en") << "a second override keeps the first choice";

    translator.SwitchLanguage("pl");  // the player picks a language in the settings
    // An ordinary switch ends the override, and the code to save follows the player again.
    EXPECT_EQ(translator.languageCodeToStore(), "pl");
}

TEST_F(TranslatorTest, RunOverrideGivenBeforeThePlayerStateIsReadStays) {
    Translator translator(package, stored);
    translator.overrideLanguageForRun("pl");
    // With an override in force the stored request is still resolved, here from SYS to en, but
    // only for saving; pl stays loaded and in the string.
    translator.applyStoredLanguage("SYS");  // first run: the device has no language here
    EXPECT_EQ(translator.loadedLanguage(), "pl");
    EXPECT_EQ(stored, "pl");
    EXPECT_EQ(translator.languageCodeToStore(), "en") << "the first run's own resolution is kept";
}

// With no override to protect, the result is that of SwitchLanguage(): table, string and code to
// save all become pl.
TEST_F(TranslatorTest, StoredLanguageWithoutOverrideIsAPlainSwitch) {
    Translator translator(package, stored);
    translator.applyStoredLanguage("PL");
    EXPECT_EQ(translator.loadedLanguage(), "pl");
    EXPECT_EQ(stored, "pl");
    EXPECT_EQ(translator.languageCodeToStore(), "pl");
}

}  // namespace
