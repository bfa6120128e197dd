/*
 * Follows a stage's menu from the saved record to the screen and back: stars and unlocks in
 * Settings decide how the four level buttons look, and presses on them unlock a level, ask for its
 * price or start a game. The tests change the record first and then open the menu, because it
 * reads the record when it opens. Dialog answers run through the same modal controller as in play,
 * so a purchase is checked in the gems, the record and the button together.
 */
#include "MenuFixture.h"

#include "l10n/FormatText.h"
#include "themes/Constants.h"
#include "ui/StageMenuController.h"

#include <set>

namespace {
struct StageMenu : MenuScene {
    engine::GameObject& panel = *g.StageMenuSelector;
    StageMenuController& menu = *panel.getComponent<StageMenuController>();
    // Refers to the live record, so a test can change it directly, but an open menu shows the
    // change only after reopen().
    StageProgress& hearts = *Settings::getStageProgressForName("Hearts");

    void open(GameMode stage = GameMode::STAGEMENU_HEARTS) {
        g.showStageMenu(stage);
        settle();
    }
    // The menu has to be hidden first, because showing it while it is up sets the mode and
    // refreshes nothing.
    void reopen(GameMode stage = GameMode::STAGEMENU_HEARTS) {
        g.hideStageMenu(false);
        settle();
        open(stage);
    }
    engine::GameObject& level(int colors) { return at(&panel, std::to_string(colors) + " colors"); }
    // Both signs are required: the lock is visible and the button below it takes no press. A level
    // with just one of them counts as not locked.
    bool locked(int colors) {
        engine::GameObject& b = level(colors);
        return at(&b, "Locked").activeSelf() && !b.getComponent<engine::Button>()->interactable;
    }
    bool freeUnlockText(int colors) { return part<engine::Text>(&level(colors), "FreeUnlock").enabled(); }
    int goldStars(int colors) {
        int n = 0;
        // Each comparison adds 1 or 0, so the sum is the number of stars in the active colour.
        for (const char* s : {"1", "2", "3"})
            n += sameColor(part<engine::Image>(&at(&level(colors), "stars"), s).color, Constants::colorForActiveTab);
        return n;
    }
    std::string background(int colors) { return spriteOf(*level(colors).getComponent<engine::Image>()); }
};
}  // namespace

TEST_F(StageMenu, ANewStageHasOnlyItsTwoColourLevelOpen) {
    open();
    EXPECT_EQ(Settings::currentGameMode, GameMode::STAGEMENU_HEARTS);
    EXPECT_EQ(h.countLog("MENU: STORY STAGEMENU_HEARTS"), 1);
    EXPECT_EQ(h.countSound("levelmenu_open"), 1);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(level(2).getComponent<engine::Button>()->interactable);
    EXPECT_FALSE(at(&level(2), "Locked").activeSelf());
    for (int n = 2; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(spriteOf(part<engine::Image>(&level(n), "Icon")), "PlayerThemes/Colors/Hearts/" + std::to_string(n));
        EXPECT_EQ(goldStars(n), 0);
        EXPECT_EQ(background(n), "Sprites/StageMenuBTNBG");
        // The checks below are about locked levels, and two colours is open from the start.
        if (n == 2) continue;
        EXPECT_TRUE(locked(n));
        EXPECT_FALSE(freeUnlockText(n));
        EXPECT_TRUE(sameColor(part<engine::Image>(&level(n), "Icon").color, Constants::colorIconLocked));
    }
    EXPECT_TRUE(menu.TapToPlayInfoPanel->activeSelf());
    EXPECT_FALSE(menu.StageCompletePanel->activeSelf());
}

TEST_F(StageMenu, StarsBackgroundsAndTheCompletionNoticeFollowTheRecord) {
    hearts.stars2Colors = 2;
    hearts.stars3Colors = 0;
    hearts.stars4Colors = 3;
    hearts.stars5Colors = 1;
    open();
    // In the order of two to five colours, hence the index n - 2. Three colours has 0 and must
    // keep the plain background.
    const int stars[] = {2, 0, 3, 1};
    for (int n = 2; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(goldStars(n), stars[n - 2]);
        EXPECT_EQ(background(n), stars[n - 2] ? "Sprites/StageMenuBTNBG_completed" : "Sprites/StageMenuBTNBG");
    }
    EXPECT_TRUE(menu.TapToPlayInfoPanel->activeSelf()) << "three colours is not yet complete";

    hearts.stars3Colors = 1;
    reopen();
    EXPECT_FALSE(menu.TapToPlayInfoPanel->activeSelf());
    EXPECT_TRUE(menu.StageCompletePanel->activeSelf());
    EXPECT_EQ(goldStars(3), 1);
}

TEST_F(StageMenu, ShowingItWhenUpOnlySetsTheModeWithoutARefresh) {
    open();
    // Changed while the menu is up, so a refresh would show three gold stars; the check for 0
    // below proves that there was none.
    hearts.stars2Colors = 3;
    h.sounds.clear();
    g.showStageMenu(GameMode::STAGEMENU_PIZZA);
    settle();
    EXPECT_EQ(Settings::currentGameMode, GameMode::STAGEMENU_PIZZA);
    EXPECT_EQ(menu.stageMode(), GameMode::STAGEMENU_HEARTS);
    EXPECT_EQ(goldStars(2), 0) << "not refreshed";
    EXPECT_TRUE(h.sounds.empty());
}

TEST_F(StageMenu, AStarBelowOpensTheNextLevelForFreeWithItsEffect) {
    hearts.stars2Colors = 1;
    // Enough gems to notice a charge: the balance must be the same after the free unlock.
    Settings::gemsValue = 1000;
    open();
    EXPECT_TRUE(freeUnlockText(3));
    EXPECT_FALSE(freeUnlockText(4));
    EXPECT_FALSE(freeUnlockText(5));
    // Counted before the press, because the effect is seen only as additional objects in the
    // scene.
    const size_t objects = h.scene().objects().size();
    press("3 colors");  // its lock lies over it and takes the press
    EXPECT_EQ(shown(), "(closed)") << "no question for a free unlock";
    EXPECT_FALSE(locked(3));
    EXPECT_TRUE(hearts.unlocked3colors);
    EXPECT_EQ(Settings::gemsValue, 1000);
    EXPECT_EQ(h.countSound("unlock_explosion"), 1);
    EXPECT_GT(h.scene().objects().size(), objects) << "the unlock effect's copy";
    EXPECT_TRUE(sameColor(part<engine::Image>(&level(3), "Icon").color, Constants::colorFullAlpha));
    EXPECT_TRUE(locked(4));
}

TEST_F(StageMenu, ALockWithoutAStarBelowAsksForThePriceAndRefusingChangesNothing) {
    // The gems cover the price of 1000 exactly, so it is the refusal, and not a lack of gems, that
    // leaves the level locked.
    Settings::gemsValue = 1000;
    open(GameMode::STAGEMENU_HALLOWEEN);
    // The back key must count as a NO and be used up by the dialog, leaving the menu behind it
    // open.
    for (bool byBackKey : {false, true}) {
        menu.unlockColors(&level(4));
        ASSERT_EQ(shown(), "UNLOCK_COLORS");
        EXPECT_EQ(m.parameters, "4");
        EXPECT_EQ(dialogText(), formatText(g.tr("CODE.LEVELUNLOCK.COLOR"), {1000LL}));
        if (byBackKey)
            h.back();
        else
            answer("NO");
        EXPECT_EQ(shown(), "(closed)");
        EXPECT_TRUE(locked(4));
        EXPECT_EQ(Settings::gemsValue, 1000);
        EXPECT_TRUE(panel.activeSelf()) << "the back key closed only the dialog";
        settle();
    }
}

TEST_F(StageMenu, BuyingALevelTakesTheStagePriceOrAsksToVisitTheStore) {
    struct Row {
        GameMode stage;
        const char* name;
        int gems, price;
        bool bought;
    };
    // The prices differ by stage. Circle is tried one gem short and with exactly 300, Planets
    // leaves 700 - 500 = 200, and Boyslife at 699 is one short of 700 and must lead to the store
    // question with the gems untouched.
    for (Row r :
         {Row{GameMode::STAGEMENU_CIRCLE, "Circle", 299, 300, false}, Row{GameMode::STAGEMENU_CIRCLE, "Circle", 300, 300, true},
          Row{GameMode::STAGEMENU_PLANETS, "Planets", 700, 500, true}, Row{GameMode::STAGEMENU_BOYSLIFE, "Boyslife", 699, 700, false}}) {
        SCOPED_TRACE(r.name + std::string(" ") + std::to_string(r.gems));
        reopen(r.stage);
        Settings::gemsValue = r.gems;
        menu.unlockColors(&level(5));
        answer("YES");
        EXPECT_EQ(locked(5), !r.bought);
        EXPECT_EQ(Settings::getStageProgressForName(r.name)->unlocked5colors, r.bought);
        EXPECT_EQ(Settings::gemsValue, r.bought ? r.gems - r.price : r.gems);
        EXPECT_EQ(shown(), r.bought ? "(closed)" : "VISIT_STORE");
        EXPECT_TRUE(locked(4)) << "only the level asked for";
        // A refused purchase leaves the store question open, which would be in the way of the next
        // row.
        m.CloseModalYesNo();
        settle();
    }
}

TEST_F(StageMenu, AnOpenLevelStartsAStoryGameOnItsStageAndColours) {
    Settings::getStageProgressForName("Pizza")->unlocked4colors = true;
    open(GameMode::STAGEMENU_PIZZA);
    press("4 colors");
    EXPECT_EQ(Settings::currentGameMode, GameMode::STORYMODE);
    EXPECT_EQ(Settings::currentColorsNumber, 4);
    EXPECT_EQ(Settings::currentWheelName, "Pizza");
    EXPECT_EQ(h.countLog("START PLAYING STORY STAGEMENU_PIZZA: 4 colors"), 1);
    EXPECT_FALSE(g.isGameOver);
    // The wheel itself must have the four colours, not just the setting.
    EXPECT_EQ(g.getCurrentWheelCollidersCount(), 4);
    settle();
    EXPECT_FALSE(panel.activeSelf()) << "the game hides the menu";
    // The first ball may need a moment after the menu has gone, so up to one more second is
    // allowed.
    EXPECT_TRUE(h.ballWaiting() || h.runUntil([&] { return h.ballWaiting(); }, 1));
}

TEST_F(StageMenu, ALockedLevelCannotBeStartedByAPressOnIt) {
    open();
    const int played = Settings::gamesPlayedValue;
    press("5 colors");  // the lock lies over it and takes the press
    EXPECT_EQ(shown(), "UNLOCK_COLORS");
    // No game was counted as started, and the game-over state below confirms that none is running.
    EXPECT_EQ(Settings::gamesPlayedValue, played);
    EXPECT_TRUE(g.isGameOver);
}

TEST_F(StageMenu, TheFirstFiveStagesDrawANumberedBackgroundAndTheOthersTheirOwn) {
    std::set<std::string> numbers;
    for (GameMode stage : {GameMode::STAGEMENU_VANTRO, GameMode::STAGEMENU_SQUARE}) {
        menu.setStageMode(stage);
        // With 800 draws over 18 numbers, an even draw misses a given one with a chance of
        // (17/18)^800, practically nil, so comparing with the full set is stable. It also shows
        // that the argument "x" is not used for these stages.
        for (int i = 0; i < 400; ++i) numbers.insert(menu.getRandomBackground("x"));
    }
    std::set<std::string> all;
    for (int i = 1; i <= 18; ++i) all.insert(std::to_string(i));
    EXPECT_EQ(numbers, all);
    for (GameMode stage : {GameMode::STAGEMENU_HEARTS, GameMode::STAGEMENU_CHRISTMAS}) {
        menu.setStageMode(stage);
        // These stages hand the given name back instead of drawing a number.
        EXPECT_EQ(menu.getRandomBackground("Hearts"), "Hearts");
    }
}

TEST_F(StageMenu, UnlockIsPossibleOnlyAboveALevelWithStars) {
    hearts.stars2Colors = 1;
    hearts.stars4Colors = 2;
    open();
    struct Row {
        int colors;
        bool possible;
    };
    // Three and five colours have stars on the level below. Four fails because three colours has
    // none, two has no level below it, and 1 and 6 lie outside the levels and must be refused as
    // well.
    for (Row r : {Row{1, false}, Row{2, false}, Row{3, true}, Row{4, false}, Row{5, true}, Row{6, false}})
        EXPECT_EQ(menu.UnlockPossible(r.colors), r.possible) << r.colors;
}
