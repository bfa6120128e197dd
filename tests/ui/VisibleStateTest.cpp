// What the menus show of the player's choices: the music switch on its own button, the
// language in use among the language buttons, the open tab and a dialog's main answer in
// the one chosen look, page turns that are not the back arrow, the filters over a dimmed list.
#include "ui/MenuFixture.h"

#include "themes/Constants.h"
#include "game/scene/ButtonLook.h"
#include "ui/InfoCreditsSettingsController.h"
#include "ui/MusicSwitchIcon.h"

namespace {
struct VisibleState : MenuScene {
    // The command is the name of the object in the scene. The result is dereferenced unchecked, so
    // the object must exist and carry an image.
    engine::Image& homeIcon(const std::string& command) { return *h.scene().find(command)->getComponent<engine::Image>(); }
    InfoCreditsSettingsController& panel() { return *g.infoCreditsSetting->getComponent<InfoCreditsSettingsController>(); }
    // Each language button and whether it has the chosen look.
    std::vector<std::pair<std::string, bool>> languageMarks() {
        std::vector<std::pair<std::string, bool>> out;
        for (engine::Transform* t : at(g.infoCreditsSetting, "LanguageButtons").transform().children())
            out.emplace_back(t->gameObject().name(), spriteOf(*t->gameObject().getComponent<engine::Image>()) == buttonlook::BRIGHT_SPRITE);
        return out;
    }
    // Tests compare the whole list with a single name, so a missing mark fails just as a second
    // one does.
    std::vector<std::string> marked() {
        std::vector<std::string> out;
        for (auto& [name, chosen] : languageMarks())
            if (chosen) out.push_back(name);
        return out;
    }
};
}  // namespace

TEST_F(VisibleState, TheMusicButtonHasItsOwnIconAndShowsTheMusicSwitch) {
    // One step lets the icon take on the state of the switch before it is read.
    h.step();
    EXPECT_EQ(spriteOf(homeIcon("musiconoffBTN")), MusicSwitchIcon::ON_SPRITE);
    EXPECT_NE(spriteOf(homeIcon("musiconoffBTN")), spriteOf(homeIcon("allSoundsMusicOnOff"))) << "music and sounds look different";

    ASSERT_TRUE(h.script("click musiconoffBTN\nwait 0.1\n"));
    EXPECT_FALSE(Settings::playBackgroundMusic);
    EXPECT_EQ(spriteOf(homeIcon("musiconoffBTN")), MusicSwitchIcon::OFF_SPRITE);
    EXPECT_EQ(spriteOf(homeIcon("allSoundsMusicOnOff")), "Sprites/music_on") << "the sounds stay on";

    // Turned back on from the settings, the home button follows.
    panel().showInfoCreditsPanel(0);
    settle();
    // The switch is changed through the settings row and not through the home button, so the home
    // icon has to pick up a change it did not make itself.
    panel().rowToggle(0)->setIsOn(true);
    h.step();
    EXPECT_TRUE(Settings::playBackgroundMusic);
    EXPECT_EQ(spriteOf(homeIcon("musiconoffBTN")), MusicSwitchIcon::ON_SPRITE);
}

TEST_F(VisibleState, TheLanguageInUseIsMarkedAndTheMarkFollowsAPick) {
    panel().showInfoCreditsPanel(0);
    settle();
    // The starting language, checked first so that the move to "de" below is a real change.
    EXPECT_EQ(marked(), std::vector<std::string>{"en"});
    ASSERT_TRUE(h.script("click de\nwait 0.1\n"));
    EXPECT_EQ(marked(), std::vector<std::string>{"de"});
    auto& de = at(g.infoCreditsSetting, "de");
    EXPECT_TRUE(sameColor(de.transform().find("Text")->gameObject().getComponent<engine::Text>()->color, Constants::colorForLightBG))
        << "dark text on the bright button";
    // Stored codes come back in lower case.
    Settings::currentLangCode = "zh-cn";
    // Setting the code directly redraws nothing, so the options are set up again. The button is
    // named "zh-CN", so the match must ignore case.
    panel().SetUpOptions();
    EXPECT_EQ(marked(), std::vector<std::string>{"zh-CN"});
    // Picking SYS marks the SYS button itself and not the language it leads to.
    ASSERT_TRUE(h.script("click SYS\nwait 0.1\n"));
    EXPECT_EQ(marked(), std::vector<std::string>{"SYS"});
}

TEST_F(VisibleState, ChosenTabsAndADialogsMainAnswerAreBrightWithDarkText) {
    g.showStore(1);
    settle();
    for (const char* tab : {"GemsBTN", "StagesBTN", "ItemsBTN"})
        EXPECT_EQ(spriteOf(part<engine::Image>(g.StoreController, tab)), buttonlook::BRIGHT_SPRITE) << tab;
    // All three tabs share the bright sprite, so the sprite can't tell which one is open. The tint
    // and the caption colour do: tab 1 is the stages tab, and the gems caption keeps its colour
    // for a dark ground.
    EXPECT_TRUE(sameColor(part<engine::Image>(g.StoreController, "StagesBTN").color, Constants::colorForActiveTab));
    EXPECT_TRUE(sameColor(part<engine::Text>(g.StoreController, "StagesBTNCaption").color, Constants::colorForLightBG));
    EXPECT_TRUE(sameColor(part<engine::Text>(g.StoreController, "GemsBTNCaption").color, Constants::colorForDarkBG));

    g.screens().showDialog("Q", ModalButtonsType::YESNO, "?", nullptr, "");
    engine::GameObject* dialog = g.screens().dialogObject();
    // Stops the test if no dialog came up, as the checks below look for parts inside it.
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(spriteOf(part<engine::Image>(dialog, "YesBTN")), buttonlook::BRIGHT_SPRITE);
    EXPECT_TRUE(sameColor(part<engine::Text>(dialog, "YesBTNText").color, Constants::colorForLightBG));
    // Only the main answer is bright. NO keeps the plain sprite and the text colour that goes with
    // a dark ground.
    EXPECT_EQ(spriteOf(part<engine::Image>(dialog, "NoBTN")), buttonlook::PLAIN_SPRITE);
    EXPECT_TRUE(sameColor(part<engine::Text>(dialog, "NoBTNText").color, Constants::colorForDarkBG));
}

TEST_F(VisibleState, PageTurnsDoNotLookLikeTheBackArrow) {
    g.showLevelMenu(true);
    settle();
    // The real back button of the same menu is the reference, so the comparison still holds if its
    // picture changes.
    const std::string back = spriteOf(part<engine::Image>(g.LevelSelector, "LevelMenuBackBTN"));
    for (const char* name : {"PreviousPageBTN", "NextPageBTN"}) {
        engine::GameObject& b = at(g.LevelSelector, name);
        engine::Transform* icon = b.transform().find("PageIcon");
        // The picture sits on a child named "PageIcon" and not on the button, so a missing child
        // must end the test before it is dereferenced.
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_NE(spriteOf(*icon->gameObject().getComponent<engine::Image>()), back) << name;
    }
    // Being different from the back arrow is not enough, as any wrong picture would pass, so the
    // next button's icon is also checked by name.
    EXPECT_EQ(spriteOf(*at(g.LevelSelector, "NextPageBTN").transform().find("PageIcon")->gameObject().getComponent<engine::Image>()),
              "Sprites/icon_page_next");
}

TEST_F(VisibleState, TheLeaderboardsDimWhileTheFiltersAreOpen) {
    g.gameMenuClick("leaderBoards");
    h.run(1.5);
    engine::GameObject& shade = at(g.LeaderBoardsGUI, "FiltersShade");
    // The shade must be hidden at first, or finding it active later would prove nothing.
    EXPECT_FALSE(shade.activeSelf());
    ASSERT_TRUE(h.script("click FiltersBTN\nwait 1\n"));
    EXPECT_TRUE(at(g.LeaderBoardsGUI, "FiltersPanel").activeSelf());
    EXPECT_TRUE(shade.activeSelf());
    // The same button closes the panel again. Panel and shade are read after the wait, when the
    // closing has had time to end.
    ASSERT_TRUE(h.script("click FiltersBTN\nwait 1.5\n"));
    EXPECT_FALSE(at(g.LeaderBoardsGUI, "FiltersPanel").activeSelf());
    EXPECT_FALSE(shade.activeSelf()) << "gone with the panel";
}
