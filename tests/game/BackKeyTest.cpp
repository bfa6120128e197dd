// The back key closes one layer per press, front first, and on the home screen asks to quit.
#include "harness/DialogAnswers.h"
#include "harness/SceneHarness.h"

#include "game/ContinueController.h"
#include "game/Overlay.h"
#include "progress/Settings.h"
#include "ui/FreePlayController.h"
#include "ui/ModalController.h"
#include "ui/ScreensOfGame.h"
#include "ui/StoreController.h"
#include "ui/WonStarsScreen.h"

#include <gtest/gtest.h>

namespace {
// A screen that is not built yet: only shown or not.
struct FakeOverlay : engine::Component, Overlay {
    bool visible = false;
    bool isOverlayVisible() const override { return visible; }
};

// The back steps of the fake screens, recorded; the rest reaches the scene.
struct BackStepSpy : ForwardingScreens {
    using ForwardingScreens::ForwardingScreens;
    // Must be set before either override runs, because calling an empty std::function throws. The
    // fixture sets it in its constructor.
    std::function<void(const char*)> step;
    void hideInfoCreditsPanel(bool) override { step("info"); }
    void leaderBoardsBackKey() override { step("leaderboards"); }
};

// A whole game scene with the two screens that are only faked put in place. Members are
// initialised in order of declaration, so the harness comes first: the references, the fakes and
// the spy are all taken from it.
struct BackKey : ::testing::Test {
    SceneHarness h;
    GameControllerScript& g = h.game();
    ModalController& m = *gameDialog(&g);
    StoreController& store = *gameStore(&g);
    ContinueController& cc = *g.continueController();
    FreePlayController& fp = *g.freePlaySelector->getComponent<FreePlayController>();
    FakeOverlay& info = fake("InfoCreditsSettings", g.infoCreditsSetting);
    FakeOverlay& boards = fake("LeaderBoards", g.LeaderBoardsGUI);
    std::vector<std::string> calls;  // the fake screens' back steps
    BackStepSpy spy{h.screens()};

    BackKey() {
        // Besides recording the call it hides the fake, as a real screen would. Otherwise the
        // overlay would stay in front and take the next press as well.
        spy.step = [this](const char* screen) {
            calls.push_back(screen);
            (std::string(screen) == "info" ? info : boards).visible = false;
        };
        g.setScreens(&spy);
    }
    // The slot is a reference to the game's own pointer, so the game itself finds the fake object
    // where it expects the real screen.
    FakeOverlay& fake(const char* name, engine::GameObject*& slot) {
        auto& o = h.scene().create(name);
        slot = &o;
        return o.addComponent<FakeOverlay>();
    }
    std::string shown() const { return shownDialog(m); }
    void settle() { h.run(0.8); }
    // Plays until a lost game offers to continue: the second throw ends it. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void loseFreePlay() {
        Settings::freePlayWheelName = "Circle";
        Settings::freePlayWheelColors = 3;
        g.restartInFreeplayMode();
        h.throwBall(true);
        h.throwBall(false);
        ASSERT_TRUE(g.isContinuePossible);
    }
    void startStory(int points) {
        Settings::currentWheelName = "Hearts";
        Settings::currentColorsNumber = 2;
        Settings::currentGameMode = GameMode::STORYMODE;
        g.loadWheelTheme(2, "Hearts");
        // The score is written directly once a ball is waiting, so a test can sit exactly on a
        // points limit without throwing. Setting it before the restart could lose it.
        g.RestartGameInStoryMode();
        h.runUntil([&] { return h.ballWaiting(); }, 2);
        g.scoreValue = points;
    }
};
}  // namespace

TEST_F(BackKey, EveryLayerClosesFrontFirstOnePerPress) {
    // The stage menu with the results screen over it, the free-play menu, the leaderboards,
    // the continue dialog, the info panel, the store and a question.
    g.showStageMenu(GameMode::STAGEMENU_HEARTS);
    settle();
    Settings::currentWheelName = "Hearts";
    Settings::currentColorsNumber = 2;
    gameResults(&g)->showWonMessageWithStars(20);
    g.freePlaySelector->setActive(true);
    fp.showFreePlayMenu();
    boards.visible = true;
    cc.showContinue();
    info.visible = true;
    store.showStore(0);
    settle();
    // The layers were opened from the back to the front, so the presses below must close them in
    // exactly the reverse order, starting with this question.
    g.askToQuit();
    ASSERT_EQ(shown(), "QUIT_APP");

    h.back();
    EXPECT_EQ(shown(), "(closed)");
    EXPECT_TRUE(store.isStoreVisible()) << "one layer per press";
    h.back();
    settle();
    EXPECT_FALSE(store.isStoreVisible());
    EXPECT_TRUE(info.visible);
    h.back();
    // No settling is needed for the fakes, since their visible flag changes within the press
    // itself.
    EXPECT_EQ(calls, std::vector<std::string>{"info"});
    EXPECT_TRUE(cc.isContinueVisible());
    h.back();
    settle();
    EXPECT_FALSE(cc.isContinueVisible());
    EXPECT_TRUE(boards.visible);
    h.back();
    EXPECT_EQ(calls, (std::vector<std::string>{"info", "leaderboards"}));
    EXPECT_TRUE(fp.isFreeplayMenuVisible());
    h.back();
    settle();
    EXPECT_FALSE(fp.isFreeplayMenuVisible());
    EXPECT_TRUE(g.HUDWonGame->activeSelf());
    Settings::currentGameMode = GameMode::STORYMODE;  // the results screen of a story game
    h.back();
    settle();
    EXPECT_FALSE(g.HUDWonGame->activeSelf());
    EXPECT_TRUE(g.StageMenuSelector->activeSelf());
    EXPECT_EQ(Settings::currentGameMode, GameMode::STAGEMENU_HEARTS) << "a won result goes back to its stage";
    h.back();
    settle();
    EXPECT_FALSE(g.StageMenuSelector->activeSelf());
    EXPECT_TRUE(g.LevelSelector->activeSelf());
    EXPECT_EQ(Settings::currentGameMode, GameMode::LEVELMENU);
    // Counted just before the press, because menus closed earlier may have played the same sound.
    // Only the difference of one matters.
    const int closes = h.countSound("menu_close");
    h.back();
    settle();
    EXPECT_FALSE(g.LevelSelector->activeSelf());
    EXPECT_EQ(h.countSound("menu_close"), closes + 1) << "the level menu closes with its sound";
    EXPECT_EQ(shown(), "(closed)");
    h.back();
    EXPECT_EQ(shown(), "QUIT_APP") << "the home screen is left last";
}

TEST_F(BackKey, TheLevelMenuClosesBeforeTheResultsScreenUnderIt) {
    g.showStageMenu(GameMode::STAGEMENU_HEARTS);
    Settings::currentWheelName = "Hearts";
    Settings::currentColorsNumber = 2;
    gameResults(&g)->showWonMessageWithStars(20);
    // The level menu is opened last, over the results screen and the stage menu. One press may
    // take away only this layer and must leave both others active.
    g.showLevelMenu(true);
    settle();
    h.back();
    settle();
    EXPECT_FALSE(g.LevelSelector->activeSelf());
    EXPECT_TRUE(g.HUDWonGame->activeSelf());
    EXPECT_TRUE(g.StageMenuSelector->activeSelf());
}

TEST_F(BackKey, OnTheHomeScreenItAsksToQuitOrOffersTheUpdateFirst) {
    struct Row {
        bool checked, available, updated;
        const char* id;
        const char* key;
        const char* param;
    };
    // The update is offered only when the version was checked, an update exists and the user has
    // not taken it yet. The first three rows each miss one of these and get the plain quit
    // question.
    for (Row r :
         {Row{false, false, false, "QUIT_APP", "CODE.MODAL.GAME.EXIT", ""}, Row{true, false, false, "QUIT_APP", "CODE.MODAL.GAME.EXIT", ""},
          Row{true, true, true, "QUIT_APP", "CODE.MODAL.GAME.EXIT", ""},
          Row{true, true, false, "UPDATEAVAILABLE", "CODE.VERSIONCHECK.NEWAVAILABLE", "exitapp"}}) {
        SCOPED_TRACE(r.id);
        Settings::wasVersionChecked = r.checked;
        Settings::isUpdateAvailable = r.available;
        Settings::userHasUpdatedTheApp = r.updated;
        h.back();
        EXPECT_EQ(shown(), r.id);
        EXPECT_EQ(m.parameters, r.param);
        EXPECT_EQ(m.modalDialogYesNoText->text, g.tr(r.key));
        // The next ball is held back until half a second after the press. The 0.6 s run at the end
        // of each row outlasts that, so the next row starts with the hold over.
        EXPECT_NEAR(g.nextFire, h.engine().time().time() + 0.5f, 0.02f) << "the press cannot also release a ball";
        // Back on an open question counts as refusing it.
        h.back();
        // Refusing the update from the home screen still asks to quit.
        if (std::string(r.id) == "UPDATEAVAILABLE") {
            EXPECT_EQ(shown(), "QUIT_APP");
            h.back();
        }
        EXPECT_EQ(shown(), "(closed)");
        h.run(0.6);
    }
}

TEST_F(BackKey, AStoryGameEndsWithItsStarsFromFifteenPointsAndAsksBelow) {
    // Covers both sides of the limit within one game: at 14 points the press only asks and the
    // game goes on, at 15 it ends the game at once without a question.
    startStory(14);
    h.back();
    EXPECT_EQ(shown(), "GOTO_LEVELSELECTOR");
    EXPECT_EQ(m.modalDialogYesNoText->text, g.tr("CODE.MODAL.PLAYMODE.ABANDON"));
    EXPECT_FALSE(g.isGameOver);
    h.back();
    EXPECT_EQ(shown(), "(closed)");
    h.run(0.6);

    g.scoreValue = 15;
    h.back();
    EXPECT_EQ(shown(), "(closed)");
    EXPECT_TRUE(g.isGameOver);
    // A game ended by the player is not a lost one, so no countdown to continue may start.
    EXPECT_FALSE(g.isContinuePossible);
    EXPECT_TRUE(g.HUDWonGame->activeSelf()) << "the results screen opens";
    EXPECT_EQ(Settings::getStageProgressForName("Hearts")->stars2Colors, 1);
}

TEST_F(BackKey, DuringTheCountdownOfALostGameItAsksToAbandon) {
    loseFreePlay();
    h.back();
    EXPECT_EQ(shown(), "GOTO_LEVELSELECTOR");
    // Asking does not cancel the offer to continue. That happens only once the question is
    // answered with YES, as the next test shows.
    EXPECT_TRUE(g.isContinuePossible);
}

TEST_F(BackKey, AbandoningTheCountdownStopsItAndReturnsToTheLevelMenu) {
    loseFreePlay();
    // Both values are taken after the loss, so they already include what the lost game counted and
    // paid. Any later change would mean it was settled twice.
    const int played = Settings::gamesPlayedValue;
    const int gems = Settings::gemsValue;
    h.back();
    m.buttonClicked("YES");
    EXPECT_EQ(shown(), "(closed)");
    EXPECT_FALSE(g.isContinuePossible);
    EXPECT_FALSE(g.isContinuePaused);
    EXPECT_FALSE(g.continueTextObject->activeInHierarchy());
    settle();
    EXPECT_TRUE(g.LevelSelector->activeSelf());
    EXPECT_EQ(Settings::currentGameMode, GameMode::LEVELMENU);
    EXPECT_FALSE(g.HUDStats->activeSelf());
    // A countdown that was only hidden would run out during these 12 s and act on a game already
    // left, so the state is checked again afterwards.
    h.run(12);  // past where the countdown would have ended
    EXPECT_TRUE(g.isGameOver) << "no restart from the stopped countdown";
    EXPECT_EQ(Settings::gamesPlayedValue, played);
    EXPECT_EQ(Settings::gemsValue, gems) << "the game's gifts were paid once, when it was lost";
    EXPECT_TRUE(g.LevelSelector->activeSelf());
}

TEST_F(BackKey, AbandoningARunningFreePlayGameWithAnUpdateKnownOffersTheUpdate) {
    Settings::freePlayWheelName = "Circle";
    Settings::freePlayWheelColors = 3;
    g.restartInFreeplayMode();
    h.runUntil([&] { return h.ballWaiting(); }, 2);
    // Set only once the game is running, so the update is already known when the game is
    // abandoned.
    Settings::wasVersionChecked = Settings::isUpdateAvailable = true;
    Settings::userHasUpdatedTheApp = false;
    g.exitFreePlay();
    ASSERT_EQ(shown(), "GOTO_LEVELSELECTOR");
    m.buttonClicked("YES");
    EXPECT_TRUE(g.isGameOver);
    h.step(2);
    EXPECT_EQ(shown(), "UPDATEAVAILABLE");
    // The parameter tells the two origins of this dialog apart: from the home screen it is
    // "exitapp", and refusing leads to the quit question. Here refusing leads on to the level
    // menu.
    EXPECT_EQ(m.parameters, "1") << "the end of a game passes showAds";
    m.buttonClicked("NO");
    settle();
    EXPECT_TRUE(g.LevelSelector->activeSelf());
}
