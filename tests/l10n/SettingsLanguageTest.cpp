/*
 * Checks the hook that joins the translator to the settings: Settings::applyLanguage loads a
 * table, and the translator writes the resulting code into Settings::currentLangCode. That state
 * outlives a single test, so the fixture resets it before and after each one.
 */
#include "l10n/SettingsLanguage.h"

#include "TableFolder.h"
#include "progress/Settings.h"

#include <gtest/gtest.h>

namespace {

class SettingsLanguageTest : public ::testing::Test {
protected:
    SettingsLanguageTest() {
        Settings::reset();
        package.setGetenv(fakeEnvironment({}));
        attachTranslatorToSettings(translator);
    }
    ~SettingsLanguageTest() override { Settings::reset(); }
    std::string writeTables() const {
        folder.table("en");
        folder.table("de");
        return folder.path();
    }
    TableFolder folder;
    engine::Localization package{writeTables()};
    Translator translator{package, Settings::currentLangCode};
};

TEST_F(SettingsLanguageTest, ReadingThePlayerStateSwitchesToTheStoredLanguage) {
    ASSERT_TRUE(Settings::applyLanguage);
    Settings::applyLanguage("de-AT");
    EXPECT_EQ(translator.loadedLanguage(), "de");
    // The stored code keeps the requested region in lower case, although the table loaded is plain
    // de.
    EXPECT_EQ(Settings::currentLangCode, "de-at");
}

TEST_F(SettingsLanguageTest, TheFirstRunStoresWhatTheDeviceGave) {
    // SYS asks for the device language; the empty environment has none, so English is loaded and
    // "en" replaces the request.
    Settings::applyLanguage("SYS");
    EXPECT_EQ(translator.loadedLanguage(), "en");
    EXPECT_EQ(Settings::currentLangCode, "en");
}

}  // namespace
