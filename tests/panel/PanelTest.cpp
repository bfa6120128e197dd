// The info, credits and settings panel: opening on a tab, the tabs, the back key.
#include "PanelFixture.h"

#include "themes/Constants.h"

namespace {
// Maps a tab number to its content, button and caption: 0 is settings, 1 is info and anything else
// is credits. The tests below use the same numbers.
struct Panel : PanelScene {
    engine::GameObject* content(int tab) const { return tab == 0 ? panel.SettingsTab : tab == 1 ? panel.InfoTab : panel.CreditsTab; }
    engine::Button* tabButton(int tab) const { return tab == 0 ? panel.SettingsBTN : tab == 1 ? panel.InfoBTN : panel.CreditsBTN; }
    engine::Text* tabCaption(int tab) const {
        return tab == 0 ? panel.SettingsBTNCaption : tab == 1 ? panel.InfoBTNCaption : panel.CreditsBTNCaption;
    }
    // Only `tab` shows, and only its button wears the active colours.
    void expectTabShown(int tab) {
        // Goes through all three tabs, so a tab left visible or a button left in the active
        // colours fails as well as a missing one.
        for (int t = 0; t < 3; ++t) {
            SCOPED_TRACE("tab " + std::to_string(t));
            const bool active = t == tab;
            EXPECT_EQ(content(t)->activeSelf(), active);
            EXPECT_TRUE(sameColor(tabButton(t)->gameObject().getComponent<engine::Image>()->color,
                                  active ? Constants::colorForActiveTab : Constants::colorForInActiveTab));
            EXPECT_TRUE(sameColor(tabCaption(t)->color, active ? Constants::colorForLightBG : Constants::colorForDarkBG));
        }
        EXPECT_EQ(panel.tabIndex, tab);
    }
    // Gives the position at this moment. It is the resting place only when no slide is running;
    // during a slide it shows how far the tab still is from it.
    float restX(int tab) const { return content(tab)->getComponent<engine::RectTransform>()->anchoredPosition().x; }
};
}  // namespace

TEST_F(Panel, OpensOnEachTabPausesTheGameAndClosesAgain) {
    struct Row {
        int tab;
        const char* screen;  // recorded on opening
        bool pixelPerfect;   // while open
        int swipes;          // a tab other than the current one slides in
    };
    const Row rows[] = {{0, "MENU: SETTINGS", true, 0}, {1, "MENU: INFO", false, 1}, {2, "MENU: CREDITS", true, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.screen);
        // Each row starts from tab 0, with the look brought into line. The swipe counts rest on
        // this: opening tab 0 has nothing to slide, opening 1 or 2 slides once.
        panel.tabIndex = 0;
        panel.applyTabLook(0);
        h.sounds.clear();
        h.logLines.clear();
        open(r.tab);
        EXPECT_TRUE(panel.isInfoCreditsVisible());
        EXPECT_TRUE(g.infoCreditsSetting->activeSelf());
        EXPECT_TRUE(g.isGamePaused);
        EXPECT_TRUE(g.isContinuePaused);
        EXPECT_EQ(h.countSound("menu_open"), 1);
        EXPECT_EQ(h.countSound("swipe"), r.swipes);
        EXPECT_GE(h.countLog(r.screen), 1);
        // Pixel-perfect drawing is off only while the info tab is open, and it must be back on
        // after closing.
        EXPECT_EQ(pixelPerfect(), r.pixelPerfect);
        expectTabShown(r.tab);
        EXPECT_EQ(g.infoCreditsSetting->getComponent<engine::RectTransform>()->anchoredPosition().y, 0.0f) << "slid into place";

        panel.showInfoCreditsPanel(r.tab);  // open: closes
        EXPECT_EQ(h.countSound("menu_close"), 1);
        // The closing sound comes at once, but the panel stays until its slide has ended, so the
        // hidden state is checked after 0.4 seconds.
        h.run(0.4);
        EXPECT_FALSE(panel.isInfoCreditsVisible());
        EXPECT_FALSE(g.infoCreditsSetting->activeSelf());
        EXPECT_FALSE(g.isGamePaused);
        EXPECT_FALSE(g.isContinuePaused);
        EXPECT_TRUE(pixelPerfect());
    }
}

TEST_F(Panel, TheLastTabSurvivesAndTheInfoTabReopensWithoutASlide) {
    open(1);
    close();
    h.sounds.clear();
    // With -1 the panel opens on the tab it had last, here tab 1.
    panel.showInfoCreditsPanel(-1);
    EXPECT_EQ(panel.tabIndex, 1);
    expectTabShown(1);
    close();
    ASSERT_TRUE(pixelPerfect()) << "closing turned it back on";
    h.sounds.clear();
    // Tab 1 is already current, so there is no slide whose end could turn pixel-perfect off. It
    // has to be off right after the call, before any time has run.
    panel.showInfoCreditsPanel(1);
    EXPECT_FALSE(pixelPerfect());
    EXPECT_EQ(h.countSound("swipe"), 0);
    EXPECT_FALSE(h.engine().tweens().exists(InfoCreditsSettingsController::TAB_SWIPE_ANIM));
}

TEST_F(Panel, TabButtonsSwipesAndTheirDirections) {
    open(0);
    // Read while nothing moves. The tabs share one resting place, which is why this value serves
    // for tabs 0 and 1 further down.
    const float rest = restX(2);
    // No time runs after the press, so the tab is caught at the start of its slide. A higher
    // number comes in from the right and a lower one from the left.
    press("CreditsBTN", 0);
    expectTabShown(2);
    EXPECT_GT(restX(2), rest + 400) << "comes in from the right";
    h.run(0.4);
    EXPECT_FLOAT_EQ(restX(2), rest);

    press("SettingsBTN", 0);
    expectTabShown(0);
    EXPECT_LT(restX(0), rest - 400) << "comes in from the left";
    // Only 0.01 seconds pass, so the slide of tab 0 may be cut short. That tab must still end at
    // its resting place, or it would be out of position when next shown.
    press("InfoBTN", 0.01);  // in the middle of the last slide
    expectTabShown(1);
    h.run(0.4);
    EXPECT_FLOAT_EQ(restX(0), rest) << "the interrupted slide ended in place";
    EXPECT_FLOAT_EQ(restX(1), rest);
    EXPECT_FALSE(pixelPerfect());

    // From tab 1 the first call goes to 2 and the second has no effect. The three steps back then
    // give 1, 0 and 0, so neither end wraps round.
    panel.nextTab();
    panel.nextTab();
    EXPECT_EQ(panel.tabIndex, 2) << "the last tab stays";
    panel.previousTab();
    panel.previousTab();
    panel.previousTab();
    EXPECT_EQ(panel.tabIndex, 0) << "the first tab stays";
    h.logLines.clear();
    // A number out of range is logged and otherwise ignored; both the index and the look stay on
    // tab 0.
    panel.changeTab(7);
    EXPECT_EQ(panel.tabIndex, 0);
    EXPECT_EQ(h.countLog("info panel: no tab 7"), 1);
    expectTabShown(0);
}

TEST_F(Panel, TheHomeScreenButtonsOpenItOnTheirTabs) {
    // This is the home screen's button; the panel's own tab button is InfoBTN, with a capital I.
    press("infoBTN");
    settle();
    EXPECT_TRUE(panel.isInfoCreditsVisible());
    EXPECT_EQ(panel.tabIndex, 1);
    press("InfoCloseBTN");
    h.run(0.4);
    EXPECT_FALSE(panel.isInfoCreditsVisible());
    press("settingsBTN");
    settle();
    EXPECT_TRUE(panel.isInfoCreditsVisible());
    EXPECT_EQ(panel.tabIndex, 0);
}

// One back press closes one layer: first the question, then the panel, and then it is the home
// screen's turn to ask about quitting.
TEST_F(Panel, TheBackKeyClosesTheQuestionFirstThenThePanel) {
    open(0);
    press("ResetFreePlayBTN");
    ASSERT_EQ(shown(), "RESET_HIGHSCORES");
    h.back();
    h.run(0.5);
    EXPECT_EQ(shown(), "(closed)");
    EXPECT_TRUE(panel.isInfoCreditsVisible());
    h.sounds.clear();
    h.back();
    EXPECT_EQ(h.countSound("menu_close"), 1);
    h.run(0.4);
    EXPECT_FALSE(panel.isInfoCreditsVisible());
    EXPECT_FALSE(g.isGamePaused);
    h.back();
    EXPECT_EQ(shown(), "QUIT_APP") << "the next press is the home screen's";
}

TEST_F(Panel, ClosedBeforeItSlidInItStaysClosed) {
    panel.showInfoCreditsPanel(0);
    // No time has run since the opening call. The run of 0.8 seconds is there to catch a slide-in
    // that was not cancelled and would bring the panel back.
    panel.hideInfoCreditsPanel(true);  // within the slide-in's delay
    h.run(0.8);
    EXPECT_FALSE(panel.isInfoCreditsVisible());
    EXPECT_FALSE(g.infoCreditsSetting->activeSelf());
    EXPECT_FALSE(g.isGamePaused);
}

TEST_F(Panel, TheStoreTakesThePanelsPlace) {
    open(0);
    g.showStore(0);
    h.run(0.6);
    EXPECT_FALSE(panel.isInfoCreditsVisible());
    EXPECT_FALSE(g.infoCreditsSetting->activeSelf());
    // Panel and store use the same pause flag, so closing the panel on the way to the store must
    // not leave the game running.
    EXPECT_TRUE(g.isGamePaused) << "the store still pauses";
}

TEST_F(Panel, ShowsTheGamesVersion) {
    open(1);
    ASSERT_NE(panel.LBLVersion, nullptr);
    // The text is fixed here, so it has to change together with the game's version.
    EXPECT_EQ(panel.LBLVersion->text, "1.9.1.0");
}

TEST_F(Panel, IsTitledAboveItsTabsOnEveryTab) {
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE("tab " + std::to_string(tab));
        open(tab);
        const engine::Text& title = part<engine::Text>(g.infoCreditsSetting, "InfoTitle");
        EXPECT_TRUE(title.gameObject().activeInHierarchy());
        EXPECT_EQ(title.text, g.tr("GUI.INFO.TITLE"));
        // The comparison above would also hold if tr() gave back the bare key, so this line rules
        // that out.
        EXPECT_NE(title.text, "GUI.INFO.TITLE") << "translated";
        engine::Vec2 titleAt, titleSize, tabAt, tabSize;
        title.rect()->worldRect(titleAt, titleSize);
        tabButton(tab)->gameObject().getComponent<engine::RectTransform>()->worldRect(tabAt, tabSize);
        // Positions are centres, so half the height gives the edge. A title at 100 with height 20
        // ends at 90, which clears a tab button at 70 with height 30, whose top is at 85.
        EXPECT_GT(titleAt.y - titleSize.y / 2, tabAt.y + tabSize.y / 2) << "above the tabs, clear of them";
        // A second call for the open tab closes the panel, so the next round opens it afresh.
        panel.showInfoCreditsPanel(tab);
        h.run(0.4);
    }
}
