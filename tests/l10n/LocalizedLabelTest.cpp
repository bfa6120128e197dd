/*
 * Checks a label component that keeps the Text on its scene object in the current language. A
 * switch through the translator reaches the label as a listener of the package, and the label
 * rewrites the text. Hidden objects, destroyed objects and a Text added late are the cases
 * covered.
 */
#include "l10n/LocalizedLabel.h"

#include "TableFolder.h"
#include "engine/Engine.h"
#include "engine/UI.h"

#include <gtest/gtest.h>

namespace {

class LocalizedLabelTest : public ::testing::Test {
protected:
    std::string writeTables() const {
        folder.table("en", {{"GUI.STORE.TAB.GEMS", "Gems"}});
        folder.table("pl", {{"GUI.STORE.TAB.GEMS", "Klejnoty"}});
        return folder.path();
    }
    // Keep this order: writeTables() runs while package is initialised and needs folder built, and
    // translator refers to both package and stored.
    TableFolder folder;
    engine::Localization package{writeTables()};
    std::string stored;
    Translator translator{package, stored};
    engine::Engine eng{"/nonexistent"};
};

TEST_F(LocalizedLabelTest, KeepsItsTextInTheCurrentLanguageUntilItsObjectGoes) {
    translator.SwitchLanguage("en");
    auto& caption = eng.scene().create("GemsBTNCaption");
    auto& text = caption.addComponent<engine::Text>();
    LocalizedLabel::bind(caption, translator, "GUI.STORE.TAB.GEMS");
    EXPECT_EQ(text.text, "Gems");

    caption.setActive(false);
    translator.SwitchLanguage("pl");
    EXPECT_EQ(text.text, "Klejnoty") << "a hidden caption is ready when it shows again";

    // Compared with an earlier count, so the test does not depend on how many others listen.
    const auto listeners = package.languageChangedListenerCount();
    eng.scene().destroy(caption);
    eng.frame(1.0 / 60);
    EXPECT_EQ(package.languageChangedListenerCount(), listeners - 1);
    translator.SwitchLanguage("en");  // must not reach the freed label
}

TEST_F(LocalizedLabelTest, ALabelBoundBeforeItsTextFillsItOnTheNextSwitch) {
    translator.SwitchLanguage("en");
    auto& caption = eng.scene().create("Caption");
    auto& label = LocalizedLabel::bind(caption, translator, "GUI.STORE.TAB.GEMS");
    // Added after bind(), so the label has to look for its Text at the switch and cannot rely on
    // one found when it was bound.
    auto& text = caption.addComponent<engine::Text>();
    translator.SwitchLanguage("pl");
    EXPECT_EQ(text.text, "Klejnoty");
    EXPECT_EQ(label.key(), "GUI.STORE.TAB.GEMS");
}

}  // namespace
