/*
 * Plays the store screen through a simulated game and checks what each purchase, tab change and
 * closing leaves behind. A test opens the store on a tab, presses an item's button or calls the
 * controller directly, and lets simulated time run so that slides and dialogs finish. It then
 * compares the balance and unlock flags in Settings with the labels, sounds and dialog on screen.
 * Settings is shared by the game and the test, so a test writes the balance it needs just before
 * the press it checks.
 */
#include "harness/Colors.h"
#include "harness/DialogAnswers.h"
#include "harness/SceneHarness.h"
#include "harness/ScriptedVideoService.h"

#include "game/ContinueController.h"
#include "l10n/FormatText.h"
#include "progress/Settings.h"
#include "themes/Constants.h"
#include "ui/ModalController.h"
#include "ui/ScreensOfGame.h"
#include "ui/StoreController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
struct Store : ::testing::Test {
    Store() = default;
    explicit Store(SceneHarness::Config config) : h(std::move(config)) {}
    // The harness must stay the first member: the references below are initialised from its scene,
    // and members are built in the order they are declared.
    SceneHarness h;
    GameControllerScript& g = h.game();
    StoreController& store = *gameStore(&g);
    ModalController& m = *gameDialog(&g);

    std::string shown() const { return shownDialog(m); }
    void answer(const char* result) { answerDialog(m, result); }
    // The object of a store item on a tab ("ItemsTab", "StagesTab").
    engine::GameObject& item(const char* tab, const std::string& name) const {
        // Any tab name other than "ItemsTab" means the stages tab. The items hang under the tab's
        // first child, so the search starts there, and a wrong name throws instead of handing a
        // null object to press().
        engine::GameObject* tabObject = tab == std::string("ItemsTab") ? store.ItemsTab : store.StagesTab;
        engine::Transform* found = tabObject->transform().child(0)->find(name);
        if (!found) throw std::runtime_error("no store item " + name);
        return found->gameObject();
    }
    void press(engine::GameObject& o) { o.getComponent<engine::Button>()->click(); }
    engine::Text* price(engine::GameObject& o) const { return StoreController::getPriceLabelForItem(&o); }
    engine::Image* gem(engine::GameObject& o) const { return StoreController::getItemGemForItem(&o); }
    // showStore() on the tab that is already open closes the store, so call this with the store
    // closed or on another tab. After 0.6 s the slide-in is over.
    void openOn(int tab) {
        g.showStore(tab);
        h.run(0.6);
    }
    // The store still counts as visible while it slides out, so the wait is needed before a test
    // opens it again.
    void closeNow() {
        store.hideStore(false);
        h.run(0.4);
    }
};

}  // namespace

TEST_F(Store, OpeningSwitchingAndClosingByTab) {
    g.showStore(0);
    EXPECT_TRUE(store.isStoreVisible());
    EXPECT_EQ(h.countSound("menu_open"), 1);
    EXPECT_EQ(h.countLog("MENU: SHOP GEMS"), 1);
    EXPECT_TRUE(store.GemsTab->activeSelf());
    EXPECT_FALSE(store.ItemsTab->activeSelf());
    EXPECT_EQ(store.GemsCounter->getComponent<engine::Text>()->text, std::to_string(Settings::gemsValue));
    h.run(0.6);
    EXPECT_EQ(store.gameObject().getComponent<engine::RectTransform>()->anchoredPosition().y, 0.0f) << "slid into place";

    g.showStore(2);  // open: switches
    EXPECT_TRUE(store.isStoreVisible());
    EXPECT_EQ(store.tabIndex, 2);
    EXPECT_TRUE(store.ItemsTab->activeSelf());
    EXPECT_FALSE(store.GemsTab->activeSelf());
    EXPECT_EQ(h.countSound("swipe"), 1);
    EXPECT_EQ(h.countLog("MENU: SHOP FREEPLAY"), 1);
    EXPECT_TRUE(sameColor(store.ItemsBTN->gameObject().getComponent<engine::Image>()->color, Constants::colorForActiveTab));
    EXPECT_TRUE(sameColor(store.GemsBTN->gameObject().getComponent<engine::Image>()->color, Constants::colorForInActiveTab));
    EXPECT_TRUE(sameColor(store.ItemsBTNCaption->color, Constants::colorForLightBG));
    h.run(0.4);

    g.showStore(2);  // open on that tab: closes
    // The closing sound is due at the start of the slide, so it is counted before any time runs;
    // visibility is checked only after the 0.4 s.
    EXPECT_EQ(h.countSound("menu_close"), 1);
    h.run(0.4);
    EXPECT_FALSE(store.isStoreVisible());
    EXPECT_FALSE(store.gameObject().activeSelf());

    g.showStore(-1);  // the tab survives between openings
    EXPECT_EQ(store.tabIndex, 2);
    EXPECT_TRUE(store.ItemsTab->activeSelf());
    // With the store open, -1 stands for the current tab, so the second call closes it just as 2
    // on tab 2 does.
    g.showStore(-1);
    h.run(0.4);
    EXPECT_FALSE(store.isStoreVisible());

    // Index 0 gets its own open and close, since a zero taken for "no tab given" would go
    // unnoticed in the steps above.
    g.showStore(0);
    h.run(0.6);
    g.showStore(0);
    h.run(0.4);
    EXPECT_FALSE(store.isStoreVisible()) << "tab 0 on tab 0 closes";
}

TEST_F(Store, TabSwipesStopAtTheEnds) {
    openOn(0);
    // From tab 0 the three steps give 1, 2 and 2 again: the last one runs against the end and must
    // neither wrap round nor leave the range.
    for (int expected : {1, 2, 2}) {
        store.nextTab();
        EXPECT_EQ(store.tabIndex, expected);
    }
    for (int expected : {1, 0, 0}) {
        store.previousTab();
        EXPECT_EQ(store.tabIndex, expected);
    }
    h.run(0.5);
    EXPECT_EQ(store.GemsTab->getComponent<engine::RectTransform>()->anchoredPosition().x, 0.0f) << "back in place after swipes";
}

TEST_F(Store, TheStorePausesTheGameAndTheCountdownUntilItIsGone) {
    Settings::freePlayWheelName = "Circle";
    Settings::freePlayWheelColors = 3;
    g.restartInFreeplayMode();
    h.throwBall(true);
    ASSERT_FALSE(g.isGameOver);
    openOn(0);
    EXPECT_TRUE(g.isGamePaused);
    EXPECT_TRUE(g.isContinuePaused);
    EXPECT_TRUE(g.isAnyPausingPaused());
    // Read with the store already open, so the same value serves twice: it must be unchanged after
    // a second of pause and different once the game runs again.
    const float angle = g.myCircle->localEulerAngles().z;
    h.run(1);
    EXPECT_EQ(g.myCircle->localEulerAngles().z, angle) << "the wheel stands while the store is open";
    // Back only starts the slide-out. The pause flags are checked after it ends, when the store is
    // really gone.
    h.back();
    EXPECT_TRUE(store.isStoreVisible()) << "still sliding out";
    h.run(0.4);
    EXPECT_FALSE(store.isStoreVisible());
    EXPECT_FALSE(g.isGamePaused);
    EXPECT_FALSE(g.isContinuePaused);
    EXPECT_FALSE(g.isAnyPausingPaused());
    h.run(0.5);
    EXPECT_NE(g.myCircle->localEulerAngles().z, angle) << "turning again";
}

TEST_F(Store, ClosedOverTheContinueDialogTheGameStaysPaused) {
    Settings::freePlayWheelName = "Circle";
    Settings::freePlayWheelColors = 3;
    Settings::gemsValue = 50;
    Settings::bonusContinueCount = 0;
    g.restartInFreeplayMode();
    // The missed ball leads to the continue prompt. The ASSERT stops the test here if no continue
    // is possible, since the rest relies on that dialog being open.
    h.throwBall(false);
    ASSERT_TRUE(g.isContinuePossible);
    g.RestartGame(true);  // the continue prompt opens the dialog
    h.run(0.6);
    ContinueController& cc = *g.continueController();
    ASSERT_TRUE(cc.isContinueVisible());

    struct Row {
        const char* button;
        int tab;
    };
    // The dialog has two ways into the store: its gems button leads to tab 0 and its credits
    // button to tab 2. Each round closes the store again, so the next click opens it afresh.
    for (Row r : {Row{"gemsBuyBTN", 0}, Row{"creditsBuyBTN", 2}}) {
        SCOPED_TRACE(r.button);
        ASSERT_TRUE(h.script(std::string("click ") + r.button));
        EXPECT_TRUE(store.isStoreVisible());
        EXPECT_EQ(store.tabIndex, r.tab);
        h.run(1.5);
        EXPECT_TRUE(g.isContinuePossible) << "the countdown holds";
        h.back();  // the store first, the continue dialog stays
        h.run(0.4);
        EXPECT_FALSE(store.isStoreVisible());
        EXPECT_TRUE(cc.isContinueVisible());
        // Two screens hold the pause here. Closing the store must give up only its own hold, or
        // the game would run on behind the open dialog.
        EXPECT_TRUE(g.isGamePaused) << "the continue dialog still pauses";
        EXPECT_TRUE(g.isAnyPausingPaused());
    }
}

TEST_F(Store, TenContinuesCostExactlyEightHundred) {
    openOn(2);
    engine::GameObject& credits = item("ItemsTab", "10 CREDITS");
    EXPECT_EQ(price(credits)->text, "- 800");
    struct Row {
        int gems;
        bool bought;
    };
    // One gem short, the exact price, and more than enough: 799 stays 799, 800 leaves 0 and 1234
    // leaves 434.
    for (Row r : {Row{799, false}, Row{800, true}, Row{1234, true}}) {
        SCOPED_TRACE(r.gems);
        Settings::gemsValue = r.gems;
        // Read anew in each row, because the count carries over: the second purchase adds its 10
        // on top of the first.
        const int continues = Settings::bonusContinueCount;
        // Sounds add up over the whole test, so the list is emptied to count only this row's
        // refusal voice.
        h.sounds.clear();
        press(credits);
        EXPECT_EQ(Settings::gemsValue, r.bought ? r.gems - 800 : r.gems);
        EXPECT_EQ(Settings::bonusContinueCount, continues + (r.bought ? 10 : 0));
        EXPECT_EQ(shown(), r.bought ? "(closed)" : "VISIT_STORE");
        EXPECT_EQ(h.countSound("voice_nogems"), r.bought ? 0 : 1);
        if (!r.bought) {
            EXPECT_EQ(m.modalDialogYesNoText->text, g.tr("CODE.STORE.BUYCOLORS.MODAL"));
            // The refusal dialog has to be gone before the next row, which expects "(closed)"
            // after its purchase.
            m.CloseModalYesNo();
            h.run(0.6);
        } else {
            // The balance appears both in the game and in the store, and both labels must follow
            // the purchase without the store being reopened.
            EXPECT_EQ(g.gemsText->text, std::to_string(Settings::gemsValue));
            EXPECT_EQ(store.GemsCounter->getComponent<engine::Text>()->text, std::to_string(Settings::gemsValue));
            EXPECT_EQ(g.continueText->text, std::to_string(Settings::bonusContinueCount));
            EXPECT_EQ(price(credits)->text, "- 800") << "the pack can be bought again";
            // The fallback of -1 can't equal a balance, so a value that was never written fails
            // the check.
            EXPECT_EQ(Settings::prefs()->getInt("gemsValue", -1), Settings::gemsValue) << "saved with the purchase";
        }
    }
}

TEST_F(Store, FreePlayItemsAtTheirExactPrices) {
    struct Row {
        const char* itemName;
        const char* flagName;
        bool isBG;
        int price;
    };
    openOn(2);
    // Backgrounds carry a "BG_" prefix in the store but are stored under the bare name with isBG
    // set. No name occurs here as both wheel and background, which the check of the opposite flag
    // below relies on.
    for (Row r :
         {Row{"Circle", "Circle", false, 400}, Row{"Birthday", "Birthday", false, 800}, Row{"Summertime", "Summertime", false, 1000},
          Row{"Christmas", "Christmas", false, 1500}, Row{"BG_Pizza", "Pizza", true, 600}, Row{"BG_Animals", "Animals", true, 1000},
          Row{"BG_Halloween", "Halloween", true, 1500}}) {
        SCOPED_TRACE(r.itemName);
        engine::GameObject& it = item("ItemsTab", r.itemName);
        EXPECT_EQ(price(it)->text, "- " + std::to_string(r.price));
        EXPECT_TRUE(sameColor(gem(it)->color, Constants::colorFullAlpha));

        // One gem below the price, such as 399 for the Circle wheel, must change neither the
        // balance nor the unlock flag.
        Settings::gemsValue = r.price - 1;
        press(it);
        EXPECT_EQ(shown(), "VISIT_STORE");
        EXPECT_EQ(Settings::gemsValue, r.price - 1);
        EXPECT_FALSE(Settings::isFreePlayItemUnlocked(r.flagName, r.isBG));
        m.CloseModalYesNo();
        h.run(0.6);

        Settings::gemsValue = r.price;
        press(it);
        EXPECT_EQ(Settings::gemsValue, 0) << "exactly the price";
        EXPECT_TRUE(Settings::isFreePlayItemUnlocked(r.flagName, r.isBG));
        EXPECT_FALSE(Settings::isFreePlayItemUnlocked(r.flagName, !r.isBG)) << "the wheel and its background are apart";
        EXPECT_FALSE(price(it)->gameObject().activeSelf()) << "shows as owned";
        EXPECT_EQ(shown(), "(closed)");

        // 5000 is above every price in the table, so an unchanged balance comes from the item
        // being owned and not from a lack of gems.
        Settings::gemsValue = 5000;
        press(it);  // owned: nothing happens
        EXPECT_EQ(Settings::gemsValue, 5000);
        EXPECT_EQ(shown(), "(closed)");
    }
    // The gem icon takes on its owned look over time, so its final colour and its height of 50 are
    // read after a wait.
    h.run(1.3);
    engine::Image* icon = gem(item("ItemsTab", "Circle"));
    EXPECT_TRUE(sameColor(icon->color, Constants::boughtItemGemColor));
    EXPECT_NEAR(icon->gameObject().getComponent<engine::RectTransform>()->anchoredPosition().y, 50.0f, 1e-3f);
}

TEST_F(Store, WithFreePlayClosedOnlyTheContinuesCanBeBought) {
    Settings::freePlayProgress.isFreePlayUnlocked = false;
    openOn(2);
    EXPECT_EQ(price(item("ItemsTab", "FREEPLAY"))->text, "- 100");
    // A wheel, a background and the free play entry itself all lead to the same unlock dialog,
    // which quotes the price of 100.
    for (const char* name : {"Hearts", "BG_Hearts", "FREEPLAY"}) {
        SCOPED_TRACE(name);
        // Enough for the 100 gems of free play and for the items, so the balance can't be what
        // holds the purchase back.
        Settings::gemsValue = 5000;
        press(item("ItemsTab", name));
        EXPECT_EQ(shown(), "BUY_FREEPLAYMODE");
        EXPECT_EQ(m.modalDialogYesNoText->text, formatText(g.tr("CODE.STORE.UNLOCK.FREEPLAY.MODAL"), {100LL}));
        // YES closes the dialog and nothing more: free play stays locked and the 5000 gems are
        // untouched.
        answer("YES");
        EXPECT_EQ(shown(), "(closed)");
        EXPECT_FALSE(Settings::isStageUnlocked("FREEPLAY"));
        EXPECT_EQ(Settings::gemsValue, 5000);
        h.run(0.6);
    }
    // The pack of continues is not tied to free play: 5000 - 800 leaves 4200.
    press(item("ItemsTab", "10 CREDITS"));
    EXPECT_EQ(Settings::gemsValue, 4200);
}

TEST_F(Store, EveryStageShowsAsOwned) {
    openOn(1);
    h.run(1.3);
    int stages = 0;
    for (engine::Transform* t : store.StagesTab->transform().child(0)->children()) {
        engine::GameObject& o = t->gameObject();
        // Children without a price label are not items for sale, so they are left out of the
        // count.
        if (!price(o)) continue;
        ++stages;
        SCOPED_TRACE(o.name());
        EXPECT_FALSE(price(o)->gameObject().activeSelf());
        EXPECT_TRUE(sameColor(gem(o)->color, Constants::boughtItemGemColor));
        EXPECT_NEAR(gem(o)->gameObject().getComponent<engine::RectTransform>()->anchoredPosition().y, 50.0f, 1e-3f);
        const int gems = Settings::gemsValue;
        press(o);
        EXPECT_EQ(Settings::gemsValue, gems);
        EXPECT_EQ(shown(), "(closed)");
    }
    // Without the count the loop would also pass on an empty tab, where none of its checks run.
    EXPECT_EQ(stages, 17);
}

TEST_F(Store, VisitStoreAnswersFromInsideTheStore) {
    openOn(2);
    // Too few gems for the item, so the press ends in the offer to visit the store, although the
    // store is already open.
    Settings::gemsValue = 10;
    press(item("ItemsTab", "Gear"));
    ASSERT_EQ(shown(), "VISIT_STORE");
    answer("YES");
    EXPECT_EQ(shown(), "(closed)");
    EXPECT_TRUE(store.isStoreVisible());
    EXPECT_EQ(store.tabIndex, 0) << "switched to the gems tab";
    EXPECT_TRUE(store.GemsTab->activeSelf());
    h.run(0.6);

    // YES has moved the store to the gems tab, so it goes back to the items before the second try.
    store.changeTab(2);
    press(item("ItemsTab", "Gear"));
    ASSERT_EQ(shown(), "VISIT_STORE");
    answer("NO");
    EXPECT_EQ(shown(), "SHOW_AD") << "a video for a continue is offered in its place";
    EXPECT_TRUE(store.isStoreVisible());
}

TEST_F(Store, PaymentsForTheOtherMenus) {
    struct Colors {
        const char* stage;
        int price;
    };
    // Each stage has its own price for the fourth colour. It is tried one gem short and then at
    // the exact price, which must leave 0 and must not open the fifth colour as well.
    for (Colors r : {Colors{"Vantro", 300}, Colors{"Planets", 500}, Colors{"Backschool", 700}, Colors{"Christmas", 1000}}) {
        SCOPED_TRACE(r.stage);
        Settings::gemsValue = r.price - 1;
        store.buyColorFromOutside(r.stage, 4, nullptr);
        EXPECT_FALSE(Settings::getStageProgressForName(r.stage)->unlocked4colors);
        EXPECT_EQ(shown(), "VISIT_STORE");
        m.CloseModalYesNo();
        h.run(0.6);
        Settings::gemsValue = r.price;
        store.buyColorFromOutside(r.stage, 4, nullptr);
        EXPECT_TRUE(Settings::getStageProgressForName(r.stage)->unlocked4colors);
        EXPECT_FALSE(Settings::getStageProgressForName(r.stage)->unlocked5colors);
        EXPECT_EQ(Settings::gemsValue, 0);
    }

    // Locked again so that there is something to buy: the 100 gems go and free play opens.
    Settings::freePlayProgress.isFreePlayUnlocked = false;
    Settings::gemsValue = 100;
    store.buyStageFromOutside("FREEPLAY", nullptr);
    EXPECT_TRUE(Settings::isStageUnlocked("FREEPLAY"));
    EXPECT_EQ(Settings::gemsValue, 0);
    Settings::gemsValue = 7;
    store.buyStageFromOutside("Pizza", nullptr);  // no price: nothing is taken, nothing given
    EXPECT_EQ(Settings::gemsValue, 7);

    Settings::gemsValue = 1000;
    EXPECT_TRUE(store.buyFreePlayFromOutside("Planets", true, nullptr));
    EXPECT_EQ(Settings::gemsValue, 0);
    EXPECT_FALSE(store.buyFreePlayFromOutside("Planets", true, nullptr)) << "already open";
    // False for another reason than the line above: only the background is owned, so the wheel is
    // still for sale, but the balance is 0 and the offer to visit the store appears.
    EXPECT_FALSE(store.buyFreePlayFromOutside("Planets", false, nullptr));
    EXPECT_EQ(shown(), "VISIT_STORE");
    EXPECT_FALSE(Settings::isFreePlayItemUnlocked("Planets", false));
}

TEST_F(Store, WithoutAVideoServiceTheEarnGemsEntryStaysHidden) {
    engine::GameObject* entry = store.earnOnAdsEntry();
    ASSERT_NE(entry, nullptr);
    engine::RectTransform* below = entry->transform().parent()->child(1)->gameObject().getComponent<engine::RectTransform>();
    // Taken before the store opens, because opening it is what moves the row to close the gap of
    // the hidden entry.
    const float builtAt = below->anchoredPosition().y;
    openOn(0);
    EXPECT_FALSE(entry->activeSelf());
    EXPECT_EQ(below->anchoredPosition().y, builtAt + 170);
}

namespace {
// Made before the harness, which starts the service as it builds the scene.
struct VideosFirst {
    // VideosFirst has to stay ahead of Store in the list of bases. Bases are built in that order,
    // and the harness asks for this pointer while Store is being built.
    std::shared_ptr<ScriptedVideoService> videos = std::make_shared<ScriptedVideoService>();
};

// The store with a video service the test drives, reached the way the game reaches it.
struct StoreWithVideos : VideosFirst, Store {
    // The harness gets a copy of the shared pointer, so the test and the game work on the same
    // service: what the test sets on videos is what the game sees.
    StoreWithVideos()
        : Store([this] {
              SceneHarness::Config c;
              c.videos = [this](engine::Engine&) { return videos; };
              return c;
          }()) {}
};
}  // namespace

TEST_F(StoreWithVideos, TheEarnGemsEntryShowsOnlyWithAVideoReadyAndItsVideoPaysFiftyGems) {
    engine::GameObject* entry = store.earnOnAdsEntry();
    ASSERT_NE(entry, nullptr);
    engine::RectTransform* below = entry->transform().parent()->child(1)->gameObject().getComponent<engine::RectTransform>();
    const float builtAt = below->anchoredPosition().y;
    // With the network forced to reachable, the missing video is what the first opening tests.
    h.engine().platform().setNetworkReachableOverride(true);
    openOn(0);
    EXPECT_FALSE(entry->activeSelf()) << "no video ready";
    EXPECT_EQ(below->anchoredPosition().y, builtAt + 170);
    closeNow();

    // The service becomes ready while the store is closed, and the next opening must show the
    // entry and put the row below back at its built position.
    videos->ready = true;
    Settings::gemsValue = 10;
    openOn(0);
    EXPECT_TRUE(entry->activeSelf());
    EXPECT_EQ(below->anchoredPosition().y, builtAt);
    ASSERT_TRUE(h.script("click EarnOnAdsBTN"));
    EXPECT_EQ(videos->shown, std::vector<std::string>{"rewardedVideo"});
    // The test plays the part of the video's end. Only a finished video is tried here, and it pays
    // 50: 10 + 50 = 60.
    videos->close(engine::ShowResult::Finished);
    h.step();
    EXPECT_EQ(Settings::gemsValue, 60);
    closeNow();
    openOn(0);  // shown twice: moved once
    EXPECT_EQ(below->anchoredPosition().y, builtAt);
}

TEST_F(Store, TheBackKeyClosesTheDialogBeforeTheStore) {
    openOn(2);
    Settings::gemsValue = 0;
    press(item("ItemsTab", "Gear"));
    ASSERT_EQ(shown(), "VISIT_STORE");
    h.back();
    h.run(0.6);
    // Checks only that this dialog has gone, as another offer may have taken its place. Closing
    // the dialog explicitly afterwards lets the next back key reach the store.
    EXPECT_NE(shown(), "VISIT_STORE");
    EXPECT_TRUE(store.isStoreVisible());
    m.CloseModalYesNo();
    h.run(0.6);
    h.back();
    h.run(0.4);
    EXPECT_FALSE(store.isStoreVisible());
}

TEST_F(Store, AHeadlessScriptBuysAWheelByTheNamedButtons) {
    Settings::gemsValue = 450;
    g.showStore(0);
    // The waits let each slide or tab change finish before the next click. The wheel costs 400, so
    // 450 leaves 50.
    ASSERT_TRUE(h.script("wait 0.6\nclick ItemsBTN\nwait 0.4\nclick Hearts\nwait 0.2\nclick StoreCloseBTN\nwait 0.5"));
    EXPECT_TRUE(Settings::isFreePlayItemUnlocked("Hearts", false));
    EXPECT_EQ(Settings::gemsValue, 50);
    EXPECT_FALSE(store.isStoreVisible());
    EXPECT_FALSE(g.isGamePaused);
}
