// The home screen's commands and the answers to the questions of the home screen and menus.
#include "MenuFixture.h"

#include "engine/Engine.h"
#include "ui/ScreensOfGame.h"
#include "ui/StoreController.h"

namespace {
// The links, panels and videos the answers reach, recorded instead of opened.
struct LinkSpy : ForwardingScreens {
    using ForwardingScreens::ForwardingScreens;
    // Each override adds one entry and forwards nothing, so comparing the whole list checks which
    // calls were made, their arguments and their order, and also that no other recorded call
    // happened.
    std::vector<std::string> calls;
    void updateInAppStore() override { calls.push_back("store page"); }
    void rateInAppStore() override { calls.push_back("rate"); }
    void shareSocial() override { calls.push_back("share"); }
    void emailFeedback() override { calls.push_back("feedback"); }
    void showLeaderBoards() override { calls.push_back("leaderboards"); }
    void showInfoCreditsPanel(int tab) override { calls.push_back("info panel " + std::to_string(tab)); }
    // The reward's name is part of the entry, so "video gems" checks both the call and what was
    // asked for. The caller is told true although no video runs.
    bool showRewardedVideo(const std::string& reward) override {
        calls.push_back("video " + reward);
        return true;
    }
};

// The order of construction matters: the base builds the harness and the game, the spy then wraps
// the harness's screens, the reference binds to the spy's list, and only then does the constructor
// hand the spy to the game.
struct MenuAnswers : MenuScene {
    LinkSpy spy{h.screens()};
    std::vector<std::string>& calls = spy.calls;  // the services and screens reached

    MenuAnswers() { g.setScreens(&spy); }
    // Shows the question directly but with the game's own result method, so the real handler runs
    // without the command that normally asks. The layout is YESNO for every id, since the handler
    // receives just the id, the answer and the parameter.
    void ask(const char* id, const std::string& param) { m.ShowModalYesNo(id, ModalButtonsType::YESNO, "?", g.modalResultMethod(), param); }
    // A missing text object reads as an empty bar, so rows that expect "" hold in both cases.
    std::string infoBar() const { return g.achievementInfoText ? g.achievementInfoText->text : ""; }
};
}  // namespace

TEST_F(MenuAnswers, EachAnswerDoesItsRowAndClosesTheDialog) {
    struct Row {
        const char* id;
        const char* param;
        const char* result;
        std::vector<std::string> calls;
        const char* shownAfter;
        const char* infoBar;
    };
    // An answer may replace the question with another: refusing the update with "exitapp" must end
    // on QUIT_APP, and refusing to rate on EMAIL_FEEDBACK. Ids the handler does not know still
    // close the dialog. YES to QUIT_APP has its own test, because no row here may request a quit.
    const Row rows[] = {
        {"UPDATEAVAILABLE", "exitapp", "YES", {"store page"}, "(closed)", ""},
        {"UPDATEAVAILABLE", "exitapp", "NO", {}, "QUIT_APP", ""},
        {"RATE_SHARE", "", "YES", {"rate"}, "(closed)", ""},
        {"RATE_SHARE", "", "NO", {"share"}, "(closed)", ""},
        {"RATE_PROMPT", "", "YES", {"rate"}, "(closed)", ""},
        {"RATE_PROMPT", "", "NO", {}, "EMAIL_FEEDBACK", ":-("},
        {"EMAIL_FEEDBACK", "", "YES", {"feedback"}, "(closed)", ""},
        {"EMAIL_FEEDBACK", "", "NO", {}, "(closed)", ":-("},
        {"EARNGEMS", "", "YES", {"video gems"}, "(closed)", ""},
        {"EARNGEMS", "", "NO", {}, "(closed)", ""},
        {"QUIT_APP", "", "NO", {}, "(closed)", ""},
        {"GOTO_LEVELSELECTOR", "", "NO", {}, "(closed)", ""},
        {"NO_SUCH_QUESTION", "", "YES", {}, "(closed)", ""},
        {"NO_SUCH_QUESTION", "", "NO", {}, "(closed)", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.id) + " " + r.result);
        calls.clear();
        // The bar's text is emptied before each question, so a ":-(" from an earlier row cannot
        // count for this one.
        if (g.achievementInfoText) g.achievementInfoText->text.clear();
        ask(r.id, r.param);
        answer(r.result);
        EXPECT_EQ(calls, r.calls);
        EXPECT_EQ(shown(), r.shownAfter);
        EXPECT_EQ(infoBar(), r.infoBar);
        EXPECT_FALSE(h.engine().platform().quitRequested());
        // Rows that end on a follow-up question leave it open, so it is closed here and given time
        // to fall out before the next one is asked.
        if (m.isModalVisible()) m.CloseModalYesNo();
        h.run(0.6);
    }
    EXPECT_FALSE(g.LevelSelector->activeSelf()) << "no row opened a menu";
}

TEST_F(MenuAnswers, QuestionsShownInPlaceCarryTheirOwnTexts) {
    ask("UPDATEAVAILABLE", "exitapp");
    answer("NO");
    EXPECT_EQ(dialogText(), g.tr("CODE.MODAL.GAME.EXIT"));
    // The follow-up question starts with an empty parameter and does not inherit "exitapp" from
    // the one it replaced.
    EXPECT_EQ(m.parameters, "");
    m.CloseModalYesNo();
    h.run(0.6);
    ask("RATE_PROMPT", "");
    answer("NO");
    EXPECT_EQ(dialogText(), g.tr("CODE.MODAL.EMAILFEEDBACK"));
    EXPECT_EQ(m.parameters, "");
}

TEST_F(MenuAnswers, YesToQuitEndsTheApplication) {
    ask("QUIT_APP", "");
    answer("YES");
    EXPECT_TRUE(h.engine().platform().quitRequested());
    EXPECT_EQ(shown(), "(closed)");
}

TEST_F(MenuAnswers, RefusingTheUpdateAfterAGameOpensTheLevelMenu) {
    // Neither value is "exitapp", so the same refusal that leads to the quit question on the home
    // screen leads to the level menu here.
    for (const char* param : {"1", "0"}) {
        SCOPED_TRACE(param);
        ask("UPDATEAVAILABLE", param);
        answer("NO");
        EXPECT_EQ(shown(), "(closed)");
        EXPECT_EQ(Settings::currentGameMode, GameMode::LEVELMENU);
        settle();
        EXPECT_TRUE(g.LevelSelector->activeSelf());
        // Hidden again so that the second pass has to open the menu itself and cannot pass on the
        // panel left by the first.
        g.hideLevelMenu(false);
        settle();
    }
}

TEST_F(MenuAnswers, TheBackKeyOnTheRateOrShareQuestionClosesItWithoutSharing) {
    g.gameMenuClick("sharerateBTN");
    ASSERT_EQ(shown(), "RATE_SHARE");
    EXPECT_EQ(h.countLog("MENU: RATE or SHARE"), 1);
    EXPECT_EQ(dialogText(), g.tr("CODE.MODAL.RATESHARE"));
    // In this question NO means share, as the table of answers shows, so the back key must close
    // the dialog without reporting NO.
    h.back();
    EXPECT_EQ(shown(), "(closed)");
    EXPECT_TRUE(calls.empty());
}

TEST_F(MenuAnswers, TheHomeScreensButtonsSendTheirCommands) {
    struct Row {
        const char* button;
        std::vector<std::string> calls;
        const char* dialog;
    };
    const Row rows[] = {
        {"settingsBTN", {"info panel 0"}, "(closed)"},
        {"infoBTN", {"info panel 1"}, "(closed)"},
        {"leaderBoards", {"leaderboards"}, "(closed)"},
        {"sharerateBTN", {}, "RATE_SHARE"},
        {GameControllerScript::EARN_GEMS_COMMAND, {}, "EARNGEMS"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        calls.clear();
        press(r.button);
        EXPECT_EQ(calls, r.calls);
        EXPECT_EQ(shown(), r.dialog);
        // The next press goes through the pointer, and an open dialog would lie over the buttons.
        if (m.isModalVisible()) m.CloseModalYesNo();
        h.run(0.6);
    }
}

TEST_F(MenuAnswers, TheStoreButtonOpensTheStoreOnItsGemsTab) {
    StoreController& store = *gameStore(&g);
    // Starts on a different tab, so that finding the gems tab afterwards proves the button
    // selected it.
    store.tabIndex = StoreController::TAB_FREEPLAY;
    press("storeBTN");
    EXPECT_TRUE(store.isStoreVisible());
    EXPECT_EQ(store.tabIndex, StoreController::TAB_GEMS);
}

TEST_F(MenuAnswers, TheEarnGemsCommandHoldsTheCountdownAndAsksWithItsOwnButtons) {
    g.isContinuePaused = false;
    g.gameMenuClick(GameControllerScript::EARN_GEMS_COMMAND);
    ASSERT_EQ(shown(), "EARNGEMS");
    EXPECT_TRUE(g.isContinuePaused);
    std::string text = g.tr("GUI.GEMS.FREE.50.INFO");
    // Guards the write to the first character below, which needs a text that is not empty.
    ASSERT_FALSE(text.empty());
    // toupper() is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char. Only the first byte changes: the dialog reuses the label's text as a
    // sentence, with a capital and a full stop.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    EXPECT_EQ(dialogText(), text + ".");
    answer("NO");
    EXPECT_TRUE(g.isContinuePaused) << "the next game start clears it";
}

TEST_F(MenuAnswers, TheSoundSwitchesToggleAndUnknownCommandsDoNothing) {
    // The values are read first, so the test holds whichever way the switches stand at the start.
    const bool music = Settings::playBackgroundMusic, sounds = Settings::playSoundsMusic;
    press("musiconoffBTN");
    EXPECT_EQ(Settings::playBackgroundMusic, !music);
    press("allSoundsMusicOnOff");
    EXPECT_EQ(Settings::playSoundsMusic, !sounds);
    // Commands are matched by exact case, so neither spelling of the store command opens the
    // store. The play button's name is no command here either, although pressing that button opens
    // the level menu.
    for (const char* command : {"StoreBTN", "storebtn", "", "playButton"}) g.gameMenuClick(command);
    EXPECT_EQ(shown(), "(closed)");
    EXPECT_FALSE(gameStore(&g)->isStoreVisible());
    EXPECT_TRUE(calls.empty());
}
