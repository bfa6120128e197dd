/*
 * Checks bindings that look up a key through the translator and hand the text to a callback, at
 * once and again after each language switch. The callbacks write to strings captured by reference,
 * so every test declares those strings before the binding that uses them.
 */
#include "l10n/LocalizedText.h"

#include "TableFolder.h"

#include <gtest/gtest.h>

namespace {

class LocalizedTextTest : public ::testing::Test {
protected:
    // Runs once all members exist, and loads English so that a new binding has a text to show at
    // once.
    LocalizedTextTest() { translator.SwitchLanguage("en"); }
    std::string writeTables() const {
        folder.table("en", {{"GUI.STORE.TAB.GEMS", "Gems"}, {"GUI.BTN.BACK", "Back"}});
        folder.table("pl", {{"GUI.STORE.TAB.GEMS", "Klejnoty"}, {"GUI.BTN.BACK", "Wróć"}});
        return folder.path();
    }
    TableFolder folder;
    engine::Localization package{writeTables()};
    std::string stored;
    Translator translator{package, stored};
};

TEST_F(LocalizedTextTest, ShowsAtOnceAndFollowsEverySwitch) {
    std::string caption;
    LocalizedText text(translator, "GUI.STORE.TAB.GEMS", [&](const std::string& s) { caption = s; });
    EXPECT_EQ(caption, "Gems");
    translator.SwitchLanguage("pl");
    EXPECT_EQ(caption, "Klejnoty");
    // No xx table exists, so English is loaded and the caption returns from Klejnoty to Gems.
    translator.SwitchLanguage("xx");
    EXPECT_EQ(caption, "Gems");
}

TEST_F(LocalizedTextTest, ANewKeyShowsAtOnce) {
    std::string caption;
    LocalizedText text(translator, "GUI.STORE.TAB.GEMS", [&](const std::string& s) { caption = s; });
    text.setKey("GUI.BTN.BACK");
    EXPECT_EQ(caption, "Back");
    translator.SwitchLanguage("pl");
    EXPECT_EQ(caption, "Wróć");
    text.setKey("NO.SUCH.KEY");
    // An unknown key clears the caption; the previous text is not kept.
    EXPECT_EQ(caption, "");
}

TEST_F(LocalizedTextTest, AGoneTextIsNoLongerWritten) {
    std::string kept, dropped;
    LocalizedTexts screen(translator);
    screen.bind("GUI.BTN.BACK", [&](const std::string& s) { kept = s; });
    {
        LocalizedText shortLived(translator, "GUI.STORE.TAB.GEMS", [&](const std::string& s) { dropped = s; });
    }
    translator.SwitchLanguage("pl");
    EXPECT_EQ(kept, "Wróć");
    EXPECT_EQ(dropped, "Gems");

    // Releases the bindings while the screen object itself lives on, so the switch to English
    // leaves the Polish text in place.
    screen.clear();
    translator.SwitchLanguage("en");
    EXPECT_EQ(kept, "Wróć") << "released with its screen";
}

}  // namespace
