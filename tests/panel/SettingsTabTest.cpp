// The settings tab: the three switches, the language buttons and the two resets.
#include "PanelFixture.h"

#include "engine/PlayerPrefs.h"
#include "game/AudioManager.h"
#include "l10n/Translator.h"

namespace {
// Each test starts with the panel open on the settings tab. toggle() finds a switch by its row and
// throws if there is none, so a missing switch fails the test with a message instead of a null
// dereference.
struct SettingsTab : PanelScene {
    SettingsTab() { open(0); }
    engine::Toggle& toggle(int row) {
        engine::Toggle* t = panel.rowToggle(row);
        if (!t) throw std::runtime_error("no toggle in row " + std::to_string(row));
        return *t;
    }
    // What the next save writes (a key that is not written reads as the other value).
    bool stored(const char* key, bool expected) {
        // The save is made here, so the check covers what a save writes and not whether the switch
        // saved by itself.
        Settings::saveSettings();
        return Settings::prefs()->getBool(key, !expected) == expected;
    }
};
}  // namespace

TEST_F(SettingsTab, EachSwitchFlipsItsSettingWhichTheNextSaveStores) {
    struct Row {
        int row;
        const char* name;  // the row's toggle, pressed through the pointer
        bool* setting;
        const char* key;
    };
    // The rows point at the settings themselves, so *r.setting reads the current value after each
    // press.
    const Row rows[] = {{0, "MusicToggle", &Settings::playBackgroundMusic, "playBackgroundMusic"},
                        {1, "VoicesToggle", &Settings::playVoiceMessages, "playVoiceMessages"},
                        {2, "SoundsToggle", &Settings::playSoundsMusic, "playSoundsMusic"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const bool before = *r.setting;
        ASSERT_EQ(toggle(r.row).isOn(), before) << "the panel shows the setting";
        h.sounds.clear();
        press(r.name);
        EXPECT_EQ(*r.setting, !before);
        EXPECT_EQ(toggle(r.row).isOn(), !before);
        EXPECT_EQ(h.countSound("menuitem_selected"), 1);
        EXPECT_TRUE(stored(r.key, !before));
        // The second press checks the way back and also restores the setting, so the next row
        // starts with the others unchanged.
        press(r.name);
        EXPECT_EQ(*r.setting, before) << "and back";
        EXPECT_TRUE(stored(r.key, before));
    }
}

TEST_F(SettingsTab, TheSwitchesReachMusicVoicesAndSounds) {
    // The clicks below only flip, so their meaning depends on all three switches being on at the
    // start.
    ASSERT_TRUE(Settings::playBackgroundMusic && Settings::playVoiceMessages && Settings::playSoundsMusic);
    toggle(0).click();
    // The music fades rather than stops at once; 1.2 seconds are enough for the volume to reach
    // exactly 0, and later 1.
    h.run(1.2);
    EXPECT_FLOAT_EQ(g.backgroundMusic->volume(), 0.0f) << "the music faded out";
    toggle(0).click();
    h.run(1.2);
    EXPECT_TRUE(g.backgroundMusic->isPlaying());
    EXPECT_FLOAT_EQ(g.backgroundMusic->volume(), 1.0f);

    toggle(1).click();
    const float lastVoice = g.lastPlayedVoiceTime;
    // Time moves on before the voice is asked for, so an accepted one would get a later time than
    // lastVoice and the comparison would show it.
    h.run(1.5);
    g.playAudio("voice", "voice_perfect", 1.0f);
    EXPECT_EQ(g.lastPlayedVoiceTime, lastVoice) << "voices are dropped";

    // The click of the sounds switch is asked for after the switch: heard only when turning on.
    struct ClickSpy : ForwardingScreens {
        using ForwardingScreens::ForwardingScreens;
        std::vector<bool> soundsOnAtClick;
        void soundRequested(const std::string& type, const std::string& name, float volume) override {
            // Notes the state of the sounds setting at the moment the click is requested, then
            // passes the request on so that the usual handling still happens.
            if (name == "menuitem_selected") soundsOnAtClick.push_back(Settings::playSoundsMusic);
            ForwardingScreens::soundRequested(type, name, volume);
        }
    } spy{h.screens()};
    std::vector<bool>& soundsOnAtClick = spy.soundsOnAtClick;
    g.setScreens(&spy);
    toggle(2).click();
    EXPECT_FALSE(g.audioManager->PlaySoundsAndMusic());
    toggle(2).click();
    EXPECT_TRUE(g.audioManager->PlaySoundsAndMusic());
    // The first click turns sounds off and its request already sees false; the second turns them
    // on and sees true. If the request came before the change, the order would be true, false.
    EXPECT_EQ(soundsOnAtClick, (std::vector<bool>{false, true}));
    engine::GameObject* icon = h.scene().findWithTag("MusicImage");
    ASSERT_NE(icon, nullptr);
    // The music was turned off and on again above, so the icon has to be back at its "on" picture.
    EXPECT_EQ(spriteOf(*icon->getComponent<engine::Image>()), "Sprites/music_on") << "the home screen's icon follows";
}

TEST_F(SettingsTab, SettingTheTogglesFromTheSettingsChangesNothingElse) {
    // The settings are changed behind the switches' backs, so two switches are out of date until
    // the refresh.
    Settings::playVoiceMessages = false;
    Settings::playBackgroundMusic = false;
    h.sounds.clear();
    g.setMusicImage();  // refreshes the panel
    EXPECT_FALSE(toggle(0).isOn());
    EXPECT_FALSE(toggle(1).isOn());
    EXPECT_TRUE(toggle(2).isOn());
    // Moving a switch from code must not count as a click. If it did, the refresh would flip these
    // settings back to true and play the click sound.
    EXPECT_FALSE(Settings::playVoiceMessages) << "no change event went through";
    EXPECT_FALSE(Settings::playBackgroundMusic);
    EXPECT_TRUE(Settings::playSoundsMusic);
    EXPECT_EQ(h.countSound("menuitem_selected"), 0);
    // The flag marks a refresh in progress and has to be down again when the refresh is over.
    EXPECT_FALSE(panel.updatingToggleUI);
}

TEST_F(SettingsTab, TheHomeScreensMusicButtonIsShownWhenThePanelOpensAgain) {
    close();
    // The music is turned off while the panel is closed, so the switch can learn of it only from a
    // refresh by the time the panel is open again.
    g.gameMenuClick("musiconoffBTN");
    ASSERT_FALSE(Settings::playBackgroundMusic);
    open(0);
    EXPECT_FALSE(toggle(0).isOn());
    toggle(0).click();
    EXPECT_TRUE(Settings::playBackgroundMusic) << "the switch turns the music on, not off again";
}

TEST_F(SettingsTab, ALanguageButtonSwitchesEveryTextAndKeepsItsCode) {
    const std::string englishCaption = panel.SettingsBTNCaption->text;
    // Looks up the caption at each call, so it gives the text in the language loaded at that
    // moment.
    auto resetCaption = [&] {
        return at(g.infoCreditsSetting, "ResetStoryBTN").transform().find("Text")->gameObject().getComponent<engine::Text>()->text;
    };
    const std::string englishReset = resetCaption();
    h.sounds.clear();
    press("de");
    EXPECT_EQ(h.countSound("menuitem_selected"), 1);
    // The loaded language and the remembered code are separate values, and a press has to change
    // both.
    EXPECT_EQ(g.translator->loadedLanguage(), "de");
    EXPECT_EQ(Settings::currentLangCode, "de");
    EXPECT_NE(panel.SettingsBTNCaption->text, englishCaption);
    EXPECT_EQ(panel.SettingsBTNCaption->text, g.tr("GUI.INFO.TAB.SETTINGS"));
    EXPECT_EQ(part<engine::Text>(g.infoCreditsSetting, "CreditsThanks").text, g.tr("GUI.CREDITS.THANKS")) << "hidden tabs too";
    EXPECT_NE(resetCaption(), englishReset);
    EXPECT_EQ(resetCaption(), g.tr("GUI.SETTINGS.RESET.STORY"));

    // The code has a region part and capitals; it must reach the setting and the saved preferences
    // exactly as written.
    press("zh-CN");
    EXPECT_EQ(g.translator->loadedLanguage(), "zh-CN");
    EXPECT_EQ(Settings::currentLangCode, "zh-CN") << "the button's name, unchanged";
    Settings::saveSettings();
    EXPECT_EQ(Settings::prefs()->getString("currentLangCode", ""), "zh-CN");

    press("en");
    // Going back to English must give the very text read at the start, so no German or Chinese
    // remains.
    EXPECT_EQ(panel.SettingsBTNCaption->text, englishCaption);
}

TEST_F(SettingsTab, TheFreePlayResetAsksFirstThenClearsTheRecord) {
    Settings::highScoreValue = 42;
    Settings::highLevelValue = 9;
    // NO comes first on purpose: the record is set just once, so finding 42 again in the YES round
    // proves that NO cleared nothing.
    for (const char* result : {"NO", "YES"}) {
        SCOPED_TRACE(result);
        press("ResetFreePlayBTN");
        ASSERT_EQ(shown(), "RESET_HIGHSCORES");
        EXPECT_EQ(dialogText(), g.tr("CODE.SETTINGS.RESET.FREEPLAY"));
        // Both resets use the id RESET_HIGHSCORES; this parameter tells them apart, "freeplay"
        // here and "story" in the other test.
        EXPECT_EQ(m.parameters, "freeplay");
        EXPECT_EQ(Settings::highScoreValue, 42) << "nothing before the answer";
        answer(result);
        h.run(0.5);
        EXPECT_EQ(shown(), "(closed)");
    }
    EXPECT_EQ(Settings::highScoreValue, 0);
    // The level goes back to 1 while the score goes back to 0, and the home screen's texts must
    // show the same.
    EXPECT_EQ(Settings::highLevelValue, 1);
    EXPECT_EQ(g.highScoreText->text, "0");
    EXPECT_EQ(g.highLevelText->text, "1");
    EXPECT_TRUE(panel.isInfoCreditsVisible()) << "the panel stays";
}

TEST_F(SettingsTab, TheStoryResetAsksFirstThenClearsStarsAndScoresButNoOpenLevel) {
    // Hearts gets an unlocked level and two results, Gear gets one result, and free play a score.
    // This lets the checks below tell what the story reset clears from what it must leave.
    Settings::unlockColors("Hearts", 3);
    Settings::setStarsForStage("Hearts", 2, 33);
    Settings::setStarsForStage("Hearts", 3, 50);
    Settings::setStarsForStage("Gear", 2, 16);
    Settings::highScoreValue = 42;
    press("ResetStoryBTN");
    ASSERT_EQ(shown(), "RESET_HIGHSCORES");
    EXPECT_EQ(dialogText(), g.tr("CODE.SETTINGS.RESET.STORY"));
    EXPECT_EQ(m.parameters, "story");
    answer("NO");
    // The stars set for three colours are still there after NO.
    EXPECT_EQ(Settings::getStageProgressForName("Hearts")->stars3Colors, 3);

    press("ResetStoryBTN");
    answer("YES");
    EXPECT_EQ(shown(), "(closed)");
    for (const char* stage : {"Hearts", "Gear"}) {
        SCOPED_TRACE(stage);
        StageProgress& p = *Settings::getStageProgressForName(stage);
        // Covers each number of colours from 2 to 5, including those that never had a result, for
        // both stages.
        for (int colors = 2; colors <= 5; ++colors) {
            EXPECT_EQ(*p.starsFor(colors), 0);
            EXPECT_EQ(*p.highScoreFor(colors), 0);
        }
    }
    // Being unlocked is kept apart from stars and scores, so the reset must not touch it.
    EXPECT_TRUE(Settings::getStageProgressForName("Hearts")->unlocked3colors) << "a paid or earned level stays open";
    EXPECT_EQ(Settings::highScoreValue, 42) << "free play is not story mode";
}
