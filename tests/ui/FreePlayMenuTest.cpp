/*
 * Drives the free-play menu inside the running game scene, partly by pressing its items by name
 * and partly by calling its controller. Most tests open the menu through enter(), which leaves the
 * game paused and the wheel raised, and then check the choices kept in Settings against what the
 * menu and the wheel show. Closing takes time: the game is released half a second after the call,
 * so tests run the clock before looking at the result. Locks and prices depend on the item and on
 * whether it is a wheel or a background.
 */
#include "MenuFixture.h"

#include "l10n/FormatText.h"
#include "themes/Constants.h"
#include "ui/FreePlayController.h"

namespace {
// Adds the free-play controller to the menu scene. fp is taken from g, which the base class has
// already set up by the time this member is initialised.
struct FreePlayMenu : MenuScene {
    FreePlayController& fp = *g.freePlaySelector->getComponent<FreePlayController>();

    // Runs after the base has started the scene and puts the choices back to known values. They
    // are static, so a choice made elsewhere would otherwise reach the highlights and paths
    // checked here.
    FreePlayMenu() {
        Settings::freePlayWheelName = "Vantro";
        Settings::freePlayWheelColors = 3;
        Settings::freePlayWheelTheme = "Geometric";
        Settings::lastGeometricFileName = 1;
    }
    // As the level menu's free-play button leaves it: the free-play screen, its menu open.
    void enter() {
        g.enterFreePlay();
        settle();
    }
    engine::GameObject& item(engine::GameObject* tab, const std::string& name) { return at(tab, name); }
    // Tells whether an item shows its lock, and checks on the way that lock and button agree: a
    // locked item must not be interactable and an open one must be. An item without a "Locked"
    // child counts as open.
    bool locked(engine::GameObject* tab, const std::string& name) {
        engine::GameObject& it = item(tab, name);
        engine::Transform* lock = it.transform().find("Locked");
        const bool shown = lock && lock->gameObject().activeSelf();
        EXPECT_EQ(shown, !it.getComponent<engine::Button>()->interactable) << name << ": the lock and the press disagree";
        return shown;
    }
    // The highlight is the alpha of the item's own image: HIGHLIGHT_ALPHA for the current choice,
    // 0 for the others.
    float highlight(engine::GameObject* tab, const std::string& name) { return item(tab, name).getComponent<engine::Image>()->color.a; }
};
}  // namespace

TEST_F(FreePlayMenu, OpeningPausesTheGameAndHighlightsTheCurrentChoices) {
    enter();
    EXPECT_TRUE(fp.isFreeplayMenuVisible());
    EXPECT_TRUE(g.isGamePaused);
    EXPECT_TRUE(g.isContinuePaused);
    EXPECT_TRUE(fp.FreePlayMenuContainer->activeSelf());
    // Opening moves two things: the panel slides to its open height and the wheel is raised, so
    // both have to come back when the menu closes.
    EXPECT_NEAR(fp.FreePlayMenu->transform().localPosition().y, FreePlayController::PANEL_OPEN_Y, 1e-3);
    EXPECT_NEAR(g.circle->transform().localPosition().y, FreePlayController::WHEEL_RAISED_Y, 1e-3);
    EXPECT_EQ(h.countSound("menu_open"), 1);
    EXPECT_EQ(h.countLog("MENU: FREEPLAY MENU WHEELS"), 1);
    EXPECT_NEAR(highlight(fp.WheelsTab, "Vantro"), FreePlayController::HIGHLIGHT_ALPHA, 1e-4);
    EXPECT_NEAR(highlight(fp.ColorsTab, "3 colors"), FreePlayController::HIGHLIGHT_ALPHA, 1e-4);
    EXPECT_NEAR(highlight(fp.ThemesTab, "Geometric"), FreePlayController::HIGHLIGHT_ALPHA, 1e-4);
    EXPECT_EQ(highlight(fp.WheelsTab, "Circle"), 0.0f);
}

TEST_F(FreePlayMenu, ClosingSlidesItAwayAndReleasesTheGameHalfASecondLater) {
    enter();
    // Drops the sounds of the opening, so that the counts below belong to the closing alone.
    h.sounds.clear();
    fp.hideFreePlayMenu();
    EXPECT_EQ(h.countSound("menu_close"), 1);
    // The two runs lie on either side of the half second: at 0.4 s the menu still counts as
    // visible and the game is paused, at 0.6 s both have changed.
    h.run(0.4);
    EXPECT_TRUE(fp.isFreeplayMenuVisible());
    EXPECT_TRUE(g.isGamePaused);
    h.run(0.2);
    EXPECT_FALSE(fp.isFreeplayMenuVisible());
    EXPECT_FALSE(g.isGamePaused);
    EXPECT_FALSE(g.isContinuePaused);
    EXPECT_FALSE(fp.FreePlayMenuContainer->activeSelf());
    // The panel and the wheel are checked later than the release, once their slides have had time
    // to end.
    h.run(0.5);
    EXPECT_NEAR(fp.FreePlayMenu->transform().localPosition().y, FreePlayController::PANEL_CLOSED_Y, 1e-3);
    EXPECT_NEAR(g.circle->transform().localPosition().y, 0, 1e-3);
    fp.hideFreePlayMenu();
    EXPECT_EQ(h.countSound("menu_close"), 1) << "closing a closed menu does nothing";
}

// Chooses a wheel and a colour count on two tabs, then starts the game from the menu. The choices
// must reach Settings and the wheel actually built, which has one collider for each colour.
TEST_F(FreePlayMenu, ItsPlayButtonStartsAFreePlayGameOfTheChosenWheel) {
    // The second argument tells a background from a wheel; false opens the Hearts wheel, which
    // would otherwise be locked and answer the press with an offer to buy it.
    Settings::unlockFreePlayItem("Hearts", false);
    enter();
    press("Hearts");
    press("ColorsBTN");
    // Gives the tab change time to finish before an item on the new tab is pressed.
    h.run(0.4);
    press("5 colors");
    press("FreePlayPlayBTN");
    EXPECT_FALSE(g.isGameOver);
    EXPECT_EQ(Settings::currentGameMode, GameMode::FREEPLAY);
    EXPECT_EQ(Settings::freePlayWheelName, "Hearts");
    EXPECT_EQ(Settings::freePlayWheelColors, 5);
    EXPECT_EQ(g.getCurrentWheelCollidersCount(), 5);
    ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting() && !g.isGamePaused; }, 2));
}

// Enters from the level menu and starts a game while the wheel is raised. The wheel has to be back
// at height 0, as the throws that follow are aimed at it: a hit scores 1 and a miss ends the game.
TEST_F(FreePlayMenu, PlayFromTheLevelMenuPutsTheWheelBackAndTheGamePlays) {
    g.showLevelMenu(false);
    settle();
    press("FREEPLAY");
    settle();
    ASSERT_TRUE(fp.isFreeplayMenuVisible());
    ASSERT_NEAR(g.circle->transform().localPosition().y, FreePlayController::WHEEL_RAISED_Y, 1e-3);
    press("FreePlayPlayBTN");
    h.run(1.0);
    EXPECT_NEAR(g.circle->transform().localPosition().y, 0, 1e-3);
    EXPECT_FALSE(g.isGamePaused);
    h.throwBall(true);
    EXPECT_EQ(g.scoreValue, 1);
    h.throwBall(false);
    EXPECT_TRUE(g.isGameOver);
}

TEST_F(FreePlayMenu, APlayPressedWhileTheMenuClosesStillPlaysWithTheWheelInPlace) {
    enter();
    // Leaves just 0.1 s after the close button, well before the half second at which closing
    // releases the game.
    press("FreePlayMenuCloseBTN", 0.1);
    g.onPlayButtonClick(false);  // the play button, while the wheel is still on its way down
    h.run(1.0);
    EXPECT_NEAR(g.circle->transform().localPosition().y, 0, 1e-3);
    h.throwBall(true);
    EXPECT_EQ(g.scoreValue, 1);
}

// The count never goes below 2, grows with the games played and stops at 18: 3 games open 3
// backgrounds, 10 open 7, and from 33 on it stays the same.
TEST_F(FreePlayMenu, GeometricBackgroundsOpenWithGamesPlayed) {
    struct Row {
        int games, unlocked;
    };
    for (Row r : {Row{0, 2}, Row{1, 2}, Row{3, 3}, Row{10, 7}, Row{33, 18}, Row{34, 18}, Row{500, 18}}) {
        Settings::gamesPlayedValue = r.games;
        EXPECT_EQ(fp.unlockedGeoBGCount(), r.unlocked) << r.games;
    }
}

// Each choice moves the number on, a Solid one too, and it wraps within the open backgrounds. With
// no games played there are two, so from 1 it goes 2, 1, 2, 1, 2.
TEST_F(FreePlayMenu, EveryThemeChoiceMovesTheGeometricNumberOnWithinTheOpenOnes) {
    Settings::gamesPlayedValue = 0;
    enter();
    std::vector<int> numbers;
    for (const char* theme : {"Geometric", "Solid", "Geometric", "Geometric", "Solid"}) {
        fp.setFreePlayModeWheelTheme(theme);
        numbers.push_back(Settings::lastGeometricFileName);
    }
    EXPECT_EQ(numbers, (std::vector<int>{2, 1, 2, 1, 2}));
    // The last choice was Solid, which moved the number to 2 but left the preview alone. The
    // preview still shows 1, from the fourth choice, which was Geometric.
    EXPECT_EQ(fp.GeometricMenuTextInfo->text,
              formatText(g.tr("CODE.FREEPLAY.GEOMETRIC.COUNT"), {std::string_view("1"), std::string_view("18")}))
        << "the preview shows the number of the last geometric choice";
    EXPECT_EQ(fp.GeometricMenuUnlockedTextInfo->text, formatText(g.tr("CODE.FREEPLAY.GEOMETRIC.UNCOUNT"), {2LL, 18LL}));
    EXPECT_EQ(spriteOf(*fp.GeometricMenuDisplay), "Backgrounds/Icons/1");
    EXPECT_EQ(h.countSound("menuitem_selected"), 5);
}

TEST_F(FreePlayMenu, TheSameWheelIsNotReloadedButTheSameColourCountIs) {
    enter();
    // The collider object stands for the loaded wheel: the same pointer means it was kept, another
    // one that it was built again.
    engine::GameObject* wheel = g.currentWheelCollider;
    fp.setFreePlayModeWheelName("Vantro");
    EXPECT_EQ(g.currentWheelCollider, wheel);
    EXPECT_EQ(h.countSound("menuitem_selected"), 1);
    EXPECT_NEAR(highlight(fp.WheelsTab, "Vantro"), FreePlayController::HIGHLIGHT_ALPHA, 1e-4);
    // Three is already the current count, yet the wheel is built again; unlike the name, the count
    // is not compared first.
    fp.setFreePlayModeWheelColor(3);
    EXPECT_NE(g.currentWheelCollider, wheel);
    wheel = g.currentWheelCollider;
    fp.setFreePlayModeWheelColor(2);
    EXPECT_NE(g.currentWheelCollider, wheel);
    EXPECT_EQ(highlight(fp.ColorsTab, "3 colors"), 0.0f);
    EXPECT_NEAR(highlight(fp.ColorsTab, "2 colors"), FreePlayController::HIGHLIGHT_ALPHA, 1e-4);
    EXPECT_EQ(g.getCurrentWheelCollidersCount(), 2);
}

// The random choice is turned into a fixed one: the theme is stored as Solid together with the
// colour drawn. Opening the menu again therefore highlights Solid.
TEST_F(FreePlayMenu, ARandomSolidColourIsStoredAsTheSolidTheme) {
    enter();
    fp.setFreePlayModeWheelTheme("RandomizeSolid");
    EXPECT_EQ(Settings::freePlayWheelTheme, "Solid");
    EXPECT_TRUE(sameColor(Settings::freePlaySolidColor, Settings::backgroundUsedColor));
    EXPECT_TRUE(sameColor(fp.SolidColorMenuDisplay->color, Settings::freePlaySolidColor));
    fp.hideFreePlayMenu();
    settle();
    fp.showFreePlayMenu();
    EXPECT_NEAR(highlight(fp.ThemesTab, "Solid"), FreePlayController::HIGHLIGHT_ALPHA, 1e-4);
}

TEST_F(FreePlayMenu, TabsMoveOneStepAndStopAtTheEnds) {
    enter();
    h.sounds.clear();
    // The menu starts on tab 0, so there is no tab before it and the call must change nothing.
    fp.previousTab();
    EXPECT_EQ(fp.tabIndex, 0);
    EXPECT_EQ(h.countSound("swipe"), 0) << "not even the sound";
    fp.nextTab();
    fp.nextTab();
    EXPECT_EQ(fp.tabIndex, 2);
    fp.nextTab();
    EXPECT_EQ(fp.tabIndex, 2);
    // Three calls to nextTab but two sounds, since the third was already at the last tab.
    EXPECT_EQ(h.countSound("swipe"), 2);
    EXPECT_TRUE(fp.ThemesTab->activeSelf());
    EXPECT_FALSE(fp.WheelsTab->activeSelf());
    EXPECT_FALSE(fp.ColorsTab->activeSelf());
    EXPECT_TRUE(sameColor(fp.ThemesBTN->gameObject().getComponent<engine::Image>()->color, Constants::colorForActiveTab));
    EXPECT_TRUE(sameColor(fp.ThemesBTNCaption->color, Constants::colorForLightBG));
    EXPECT_TRUE(sameColor(fp.WheelsBTN->gameObject().getComponent<engine::Image>()->color, Constants::colorForInActiveTab));
    EXPECT_TRUE(sameColor(fp.WheelsBTNCaption->color, Constants::colorForDarkBG));
    EXPECT_EQ(h.countLog("MENU: FREEPLAY MENU THEMES"), 1);
    fp.hideFreePlayMenu();
    settle();
    fp.showFreePlayMenu();
    EXPECT_EQ(fp.tabIndex, 2) << "it opens on the tab it was left on";
    // The tab's log line is written again on opening, not just when the tab is changed.
    EXPECT_EQ(h.countLog("MENU: FREEPLAY MENU THEMES"), 2);
}

// Wheels and backgrounds are recorded apart under the same names. Gear is opened as a wheel and
// Pizza as a background, so the Pizza wheel stays locked while the Pizza theme is open.
TEST_F(FreePlayMenu, LocksFollowTheFreePlayRecord) {
    Settings::unlockFreePlayItem("Gear", false);
    Settings::unlockFreePlayItem("Pizza", true);
    enter();
    EXPECT_FALSE(locked(fp.WheelsTab, "Gear"));
    EXPECT_TRUE(locked(fp.WheelsTab, "Pizza"));
    EXPECT_TRUE(locked(fp.WheelsTab, "Christmas"));
    EXPECT_FALSE(locked(fp.ThemesTab, "Pizza"));
    EXPECT_TRUE(locked(fp.ThemesTab, "Hearts"));
    // Vantro, Geometric and Solid are never locked.
    EXPECT_TRUE(item(fp.WheelsTab, "Vantro").getComponent<engine::Button>()->interactable);
    EXPECT_TRUE(item(fp.ThemesTab, "Geometric").getComponent<engine::Button>()->interactable);
    EXPECT_TRUE(item(fp.ThemesTab, "Solid").getComponent<engine::Button>()->interactable);
    for (int n = 2; n <= 5; ++n)
        EXPECT_TRUE(item(fp.ColorsTab, std::to_string(n) + " colors").getComponent<engine::Button>()->interactable);
}

TEST_F(FreePlayMenu, ALockedItemIsOfferedForItsPriceAndRefusingChangesNothing) {
    // More than the price of 1500, so it is the refusal, and not a lack of gems, that leaves the
    // item locked.
    Settings::gemsValue = 5000;
    enter();
    // Refuses once with the NO button and once with the back key. The back key must close the
    // dialog and leave the menu behind it open.
    for (bool byBackKey : {false, true}) {
        press("Christmas");  // its lock lies over it and takes the press
        ASSERT_EQ(shown(), "UNLOCK_ITEM");
        EXPECT_EQ(m.parameters, "Christmas");
        EXPECT_EQ(dialogText(), formatText(g.tr("CODE.MODALINFO.LOCKEDITEM"), {1500LL}));
        if (byBackKey)
            h.back();
        else
            answer("NO");
        EXPECT_EQ(shown(), "(closed)");
        EXPECT_TRUE(fp.isFreeplayMenuVisible()) << "the back key closed only the dialog";
        EXPECT_TRUE(locked(fp.WheelsTab, "Christmas"));
        EXPECT_EQ(Settings::freePlayWheelName, "Vantro");
        EXPECT_EQ(Settings::gemsValue, 5000);
        h.run(0.6);
    }
}

// Buys from both tabs with gems just below, equal to and above the price. A purchase takes the
// price and closes the dialog; too few gems leave the item and the gems as they were and lead to
// the store dialog.
TEST_F(FreePlayMenu, BuyingAnItemTakesItsPriceOrAsksToVisitTheStore) {
    struct Row {
        const char* tab;
        const char* item;
        bool isBackground;
        int gems, price;
        bool bought;
    };
    // The order counts, as what is bought stays bought for the later rows. Circle fails with 399
    // gems and is still locked when it is tried with 400. Hearts is bought as a background for 600
    // and then as a wheel for 400, leaving 600 of 1000.
    for (Row r : {Row{"WheelsTab", "Circle", false, 399, 400, false}, Row{"WheelsTab", "Circle", false, 400, 400, true},
                  Row{"ThemesTab", "Hearts", true, 600, 600, true}, Row{"ThemesTab", "Halloween", true, 1499, 1500, false},
                  Row{"WheelsTab", "Hearts", false, 1000, 400, true}}) {
        SCOPED_TRACE(std::string(r.item) + " " + std::to_string(r.gems));
        enter();
        engine::GameObject* tab = &at(g.freePlaySelector, r.tab);
        // The menu opens on the tab it was left on, so the row's tab is chosen each time: 0 for
        // the wheels, 2 for the themes.
        fp.changeTab(tab == fp.WheelsTab ? 0 : 2);
        h.run(0.4);
        Settings::gemsValue = r.gems;
        press(r.item);
        ASSERT_EQ(shown(), "UNLOCK_ITEM");
        answer("YES");
        EXPECT_EQ(Settings::isFreePlayItemUnlocked(r.item, r.isBackground), r.bought);
        EXPECT_EQ(locked(tab, r.item), !r.bought);
        EXPECT_EQ(Settings::gemsValue, r.bought ? r.gems - r.price : r.gems);
        EXPECT_EQ(shown(), r.bought ? "(closed)" : "VISIT_STORE");
        // Closes the store dialog of a failed purchase, so that the next row starts without a
        // dialog over the menu.
        m.CloseModalYesNo();
        fp.hideFreePlayMenu();
        settle();
    }
}
