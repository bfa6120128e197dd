/*
 * Drives the level menu of the real game scene through named presses and direct controller calls,
 * then checks panels, game mode, sounds, sprites and stored progress. Opening goes through a
 * helper that shows the menu and waits out its slide, because presses travel through the pointer
 * and need the buttons at rest. Progress, gems and the current mode live in the shared Settings,
 * which the tests write directly. A menu that is already up ignores most of a second show call, so
 * tests that change progress or locks within a loop hide it and open it again.
 */
#include "MenuFixture.h"

#include "l10n/FormatText.h"
#include "themes/Constants.h"
#include "ui/LevelActivity.h"
#include "ui/MainMenuController.h"

namespace {
struct LevelMenu : MenuScene {
    engine::GameObject& panel = *g.LevelSelector;
    MainMenuController& menu = *panel.getComponent<MainMenuController>();

    LevelActivity& level(const std::string& name) { return part<LevelActivity>(&panel, name); }
    void open() {
        g.showLevelMenu(true);
        settle();
    }
    // Writes one star through the pointer that starsFor() returns, starting at level 2: with
    // levels = 3 it marks 2, 3 and 4, with levels = 4 also 5, and with 0 it writes nothing. Stars
    // are never taken away, so repeated calls can only add to a stage.
    void giveStars(const std::string& stage, int levels) {
        for (int n = 2; n < 2 + levels; ++n) *Settings::getStageProgressForName(stage)->starsFor(n) = 1;
    }
    // The flag is cleared before setUpLevelButton() runs, so that the button is set up from the
    // locked state.
    void lockFreePlay() {
        Settings::freePlayProgress.isFreePlayUnlocked = false;
        level(LevelActivity::FREEPLAY).setUpLevelButton();
    }
    // True only when the cover is shown and the button refuses presses; if just one of the two
    // holds, the result is false.
    bool freePlayLocked() {
        LevelActivity& fp = level(LevelActivity::FREEPLAY);
        return fp.currentLocked->gameObject().activeSelf() && !fp.currentButton->interactable;
    }
};
}  // namespace

TEST_F(LevelMenu, ThePlayButtonOfTheHomeScreenOpensItFromAbove) {
    ASSERT_TRUE(g.isGameOver);
    press("playButton");
    EXPECT_EQ(Settings::currentGameMode, GameMode::LEVELMENU);
    EXPECT_EQ(h.countLog("MENU: SELECTING STAGE"), 1);
    // A tenth of a second is the delay before the slide, so the panel must be active by now
    // although it has not reached its place.
    h.run(0.1);
    EXPECT_TRUE(panel.activeSelf()) << "shown as its slide starts";
    EXPECT_EQ(h.countSound("levelmenu_open"), 1);
    settle();
    auto& rect = *panel.getComponent<engine::RectTransform>();
    EXPECT_NEAR(rect.anchoredPosition().y, -7, 0.5) << "at rest";
}

TEST_F(LevelMenu, ShowingItWhenUpOnlySetsTheModeAndHidingItWhenHiddenDoesNothing) {
    // The menu starts hidden, so this call must not reach the closing sound.
    g.hideLevelMenu(true);
    settle();
    EXPECT_EQ(h.countSound("menu_close"), 0);
    open();
    // The mode is changed and the sounds are cleared so that the second show call leaves a visible
    // trace: the mode must come back, while a replayed opening would add a sound.
    Settings::currentGameMode = GameMode::FREEPLAY;
    h.sounds.clear();
    g.showLevelMenu(true);
    settle();
    EXPECT_EQ(Settings::currentGameMode, GameMode::LEVELMENU);
    EXPECT_TRUE(h.sounds.empty());

    g.hideLevelMenu(true);
    h.step();
    EXPECT_EQ(h.countSound("menu_close"), 1);
    settle();
    EXPECT_FALSE(panel.activeSelf());
    // Once hidden, the panel is back at its resting height of -7 and not left where the slide
    // ended.
    EXPECT_NEAR(panel.transform().localPosition().y, -7, 1e-3);
    // The count below is still 1, the one from the real close above, so this second hide added
    // nothing.
    g.hideLevelMenu(false);
    settle();
    EXPECT_EQ(h.countSound("menu_close"), 1);
}

TEST_F(LevelMenu, AStageTurnsToTheCompletedLookOnlyWithStarsOnAllFourLevels) {
    struct Row {
        int levelsWithStars;
        bool completed;
    };
    // The rows must go upwards because the stars add up: the second pass marks levels 2 to 4, the
    // third marks them again and adds level 5, which completes the stage.
    for (Row r : {Row{0, false}, Row{3, false}, Row{4, true}}) {
        SCOPED_TRACE(r.levelsWithStars);
        giveStars("Gear", r.levelsWithStars);
        // Showing a menu that is up only sets the mode, so it is hidden first to make open() a
        // real opening that picks up the new stars. On the first pass it is hidden already and
        // this does nothing.
        g.hideLevelMenu(false);
        settle();
        open();
        LevelActivity& gear = level("Gear");
        EXPECT_EQ(spriteOf(*gear.currentImage), r.completed ? "Sprites/menu_button_completed" : "Sprites/level_button");
        EXPECT_TRUE(sameColor(gear.currentTextLabel->color, r.completed ? Constants::colorForActiveTab : engine::Color{0, 0, 0, 1}));
        EXPECT_TRUE(gear.currentButton->interactable) << "every stage is open";
        EXPECT_FALSE(gear.currentLocked->gameObject().activeSelf());
        EXPECT_EQ(spriteOf(*level("Circle").currentImage), "Sprites/level_button") << "other stages keep theirs";
    }
}

TEST_F(LevelMenu, PressingAStageOpensItsColourLevels) {
    open();
    press("Leaves");
    // The mode changes with the press itself; the panels are compared only after the slides have
    // ended.
    EXPECT_EQ(Settings::currentGameMode, GameMode::STAGEMENU_LEAVES);
    settle();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(g.StageMenuSelector->activeSelf());
    EXPECT_EQ(h.countSound("menu_close"), 0) << "leaving for a stage is silent";
}

TEST_F(LevelMenu, StagesOfTheSecondPageAreReachedByThePageControls) {
    open();
    // Christmas sits on the second page: the first page's buttons are drawn, not it.
    ASSERT_TRUE(menu.Page1->activeSelf());
    ASSERT_FALSE(menu.Page2->activeSelf());
    press("NextPageBTN");
    EXPECT_EQ(h.countSound("swipe"), 1);
    h.run(2);
    EXPECT_FALSE(menu.Page1->activeSelf());
    EXPECT_TRUE(menu.Page2->activeSelf());
    // Both pages are checked, since the rows that slid out must also return to x = 0, or their
    // page would come back with its rows displaced.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(menu.Page1->transform().child(i)->localPosition().x, 0, 1e-3) << "rows put back";
        EXPECT_NEAR(menu.Page2->transform().child(i)->localPosition().x, 0, 1e-3);
    }
    // The press takes whatever is drawn at that point, so it reaches this stage only if the second
    // page is active and its rows are at rest.
    press("Christmas");
    EXPECT_EQ(Settings::currentGameMode, GameMode::STAGEMENU_CHRISTMAS);
}

TEST_F(LevelMenu, APageControlDuringASwitchCompletesTheRunningMovesAndStartsAgainFromThere) {
    open();
    menu.NextLevelsPage();
    h.run(0.3);  // the first rows are on their way out
    ASSERT_TRUE(menu.Page1->activeSelf());
    menu.NextLevelsPage();
    // The last row's move was completed with the others, and its end switched the pages at once.
    EXPECT_TRUE(menu.Page2->activeSelf());
    EXPECT_FALSE(menu.Page1->activeSelf());
    // Completing the old moves does not leave the new page at rest: its rows already wait one row
    // offset to the left for the slide that the second call started.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(menu.Page2->transform().child(i)->localPosition().x, -MainMenuController::ROW_OFFSET_X, 1e-3);
    h.run(2.5);
    // Two calls for the next page do not wrap round to the first one; the second page stays up.
    EXPECT_TRUE(menu.Page2->activeSelf());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(menu.Page1->transform().child(i)->localPosition().x, 0, 1e-3);
        EXPECT_NEAR(menu.Page2->transform().child(i)->localPosition().x, 0, 1e-3);
    }
    menu.PreviousLevelsPage();
    h.run(2.5);
    EXPECT_TRUE(menu.Page1->activeSelf());
    EXPECT_FALSE(menu.Page2->activeSelf());
    // Two calls forward and one back give three sounds, so the call that interrupted a switch
    // played its own as well.
    EXPECT_EQ(h.countSound("swipe"), 3);
}

TEST_F(LevelMenu, FreePlayIsOpenFromTheStartAndItsIconTurns) {
    open();
    EXPECT_FALSE(freePlayLocked());
    LevelActivity& fp = level(LevelActivity::FREEPLAY);
    EXPECT_TRUE(h.engine().tweens().exists(fp.iconTweenId()));
    // The tween is found by an id made of a common prefix and the stage's name, so a change to
    // either part must be made on both sides.
    EXPECT_EQ(fp.iconTweenId(), std::string(Constants::TWEEN_IDS_INSTAGEMENU) + LevelActivity::FREEPLAY);
    press(LevelActivity::FREEPLAY);
    EXPECT_EQ(Settings::currentGameMode, GameMode::FREEPLAY);
    settle();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(g.freePlaySelector->activeSelf());
}

TEST_F(LevelMenu, LockedFreePlayIsOfferedForItsPriceAndRefusingChangesNothing) {
    lockFreePlay();
    open();
    ASSERT_TRUE(freePlayLocked());
    // 500 gems are well above the price of 100, so an unchanged balance shows that the refusal
    // cost nothing, not that the gems were too few.
    Settings::gemsValue = 500;
    for (bool byBackKey : {false, true}) {
        press("Locked");  // the free-play button's cover is the only lock of this menu
        ASSERT_EQ(shown(), "UNLOCK_LEVEL");
        EXPECT_EQ(m.parameters, LevelActivity::FREEPLAY);
        EXPECT_EQ(dialogText(), formatText(g.tr("CODE.LEVELUNLOCK.FREEPLAY"), {100LL}));
        if (byBackKey)
            h.back();
        else
            answer("NO");
        EXPECT_EQ(shown(), "(closed)");
        EXPECT_TRUE(freePlayLocked());
        EXPECT_EQ(Settings::gemsValue, 500);
        EXPECT_TRUE(panel.activeSelf()) << "the back key closed only the dialog";
        // The dialog must have finished closing before the next pass presses the lock, because
        // anything still drawn on top would take the press.
        settle();
    }
}

TEST_F(LevelMenu, BuyingFreePlayTakesItsPriceOrAsksToVisitTheStore) {
    struct Row {
        int gems;
        bool bought;
    };
    // The two sides of the price: 99 is one short, keeps its gems and leads to the store question;
    // 100 is just enough and leaves 100 - 100 = 0. The buying row comes last because the check
    // after the loop needs free play open.
    for (Row r : {Row{99, false}, Row{100, true}}) {
        SCOPED_TRACE(r.gems);
        // Each pass locks free play anew, so its result does not depend on the pass before.
        lockFreePlay();
        g.hideLevelMenu(false);
        settle();
        open();
        Settings::gemsValue = r.gems;
        press("Locked");
        answer("YES");
        EXPECT_EQ(freePlayLocked(), !r.bought);
        EXPECT_EQ(Settings::gemsValue, r.bought ? 0 : 99);
        EXPECT_EQ(shown(), r.bought ? "(closed)" : "VISIT_STORE");
        m.CloseModalYesNo();
        settle();
    }
    EXPECT_TRUE(h.engine().tweens().exists(level(LevelActivity::FREEPLAY).iconTweenId())) << "its icon turns once open";
}
