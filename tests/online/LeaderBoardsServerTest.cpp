// The leaderboards screen and the player's account end to end: the real scene against the
// real vantro-server started for each test on 127.0.0.1 with its own SQLite file and salt.
#include "LeaderBoardsScene.h"
#include "ServerProcess.h"

#include "harness/TempFolder.h"
#include "progress/Settings.h"
#include "protocol/Crypt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using testing_support::ServerProcess;

namespace {

struct LeaderBoardsOnline : ::testing::Test {
    ServerProcess server;
    std::unique_ptr<LeaderBoardsScene> s;

    void SetUp() override {
        ASSERT_TRUE(server.running()) << server.log();
        s = std::make_unique<LeaderBoardsScene>(server.baseUrl(), ServerProcess::SALT);
    }

    void setTotals(int score, int gems, int games, float seconds) {
        Settings::highScoreValue = score;
        Settings::gemsValue = gems;
        Settings::gamesPlayedValue = games;
        Settings::timePlayed = seconds;
    }
    void openLoginPanel() { s->openLoginPanel(); }
    size_t accountRequests() const {
        // Access lines reach the log at the server's next flush, once a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        const std::string log = server.log();
        size_t n = 0;
        for (size_t at = log.find("GET /activate/mobile_account.php"); at != std::string::npos;
             at = log.find("GET /activate/mobile_account.php", at + 1))
            ++n;
        return n;
    }
    void signUp(const std::string& user, const std::string& password, const std::string& publicName) { s->signUp(user, password, publicName); }
    void logIn(const std::string& user, const std::string& password) { s->logIn(user, password); }
    void closeScreen() { s->closeScreen(); }
    /// Another player's account and totals, as another device would report them.
    void otherPlayer(const std::string& user, int score, int gems, int games) {
        signUp(user, "other-pass", "");
        setTotals(score, gems, games, 60);
        logIn(user, "other-pass");
        closeScreen();
        // This device forgets them again, so the next opening reports nobody's totals.
        Settings::userAccountLogin = "?";
        Settings::userAccountPassword.clear();
    }
};

TEST_F(LeaderBoardsOnline, RegisterLogInAndSeeTheThreeRankingsWithAFilter) {
    otherPlayer("zed", 900, 10, 5);
    otherPlayer("max", 50, 700, 80);

    setTotals(120, 56, 31, 3725);
    signUp("ann", "secret1", "Annie");
    EXPECT_EQ(s->h.countLog("create account"), 0);
    EXPECT_FALSE(s->lb.playerProfile.isLoggedIn);
    logIn("ann", "secret1");
    ASSERT_TRUE(s->lb.playerProfile.isLoggedIn) << server.log();
    EXPECT_EQ(Settings::userAccountLogin, "ann");

    // Top scores: zed 900, ann 120, max 50; the player is second.
    EXPECT_EQ(s->slotName(1), "zed") << "no public name: the account name";
    EXPECT_EQ(s->slotName(2), "Annie");
    EXPECT_EQ(s->slotScore(2), "120");
    EXPECT_TRUE(s->slot(2)->getComponent<engine::Image>()->enabled());
    EXPECT_EQ(LeaderBoardsScene::textOf(s->child(s->child(s->lb.UserInfoAcrossTabs, 0), 0)), "2");
    EXPECT_EQ(LeaderBoardsScene::textOf(&s->at("PlayerName")), s->tr("CODE.LEADERBOARD.YOUNICK") + ": Annie (ann)");

    s->click("Richest_Button");
    s->settle();
    EXPECT_EQ(s->slotName(1), "max");
    EXPECT_EQ(s->slotScore(2), "56");
    EXPECT_EQ(LeaderBoardsScene::textOf(s->child(s->child(s->lb.UserInfoAcrossTabs, 0), 0)), "2");

    s->click("TopPlayers_Button");
    s->settle();
    EXPECT_EQ(s->slotName(1), "max");
    EXPECT_EQ(s->slotScore(2), "31 | 01:02'");

    // Only Windows players: nobody here.
    s->click("FiltersBTN");
    s->settle();
    VantroUtils::Find(&s->at("PlatformToggles"), "Toggle2", true)->getComponent<engine::Toggle>()->click();
    s->click("FiltersApplyBTN");
    s->settle();
    EXPECT_EQ(s->lb.FiltersLBL->text, s->tr("CODE.LEADERBOARD.PERIOD.MONTH") + ", windows");
    EXPECT_EQ(s->slotName(1), "");
    EXPECT_EQ(s->slotScore(1), "0");
    EXPECT_TRUE(s->lb.leaderBoards.IsLeaderboardEmpty(LeaderBoardTypes::LBTYPES_TOPPLAYERS));
    EXPECT_FALSE(s->shown(s->lb.NotAvailableInfo));
    EXPECT_EQ(s->h.countLog("lb error"), 0) << server.log();
}

TEST_F(LeaderBoardsOnline, AWrongPasswordIsNouserAndTheCredentialsStayStored) {
    signUp("ann", "secret1", "Annie");
    logIn("ann", "wrong-one");
    EXPECT_FALSE(s->lb.playerProfile.isLoggedIn);
    EXPECT_FALSE(s->lb.isLoginPanelOpen());
    ASSERT_FALSE(s->tr("CODE.LEADERBOARD.BADLOGINDATA").empty());
    EXPECT_EQ(s->h.countLog(s->tr("CODE.LEADERBOARD.BADLOGINDATA")), 0) << "shown, not logged";
    EXPECT_EQ(s->g.achievementInfoText->text, s->tr("CODE.LEADERBOARD.BADLOGINDATA"));
    EXPECT_TRUE(s->shown(&s->at("LoginBtn")));
    // They are sent again the next time the screen opens.
    EXPECT_EQ(Settings::userAccountLogin, "ann");
    EXPECT_EQ(Settings::userAccountPassword, online::GetSha256HashOnly("wrong-one"));
    closeScreen();
    const size_t asked = accountRequests();
    s->open();
    EXPECT_FALSE(s->lb.playerProfile.isLoggedIn);
    EXPECT_EQ(accountRequests(), asked + 1);
}

TEST_F(LeaderBoardsOnline, ARefusedSignupSaysSoAndLeavesThePlayerOut) {
    signUp("ann", "secret1", "Annie");
    s->h.run(1);
    signUp("ANN", "secret2", "Other");  // names are unique whatever their case
    EXPECT_FALSE(s->lb.playerProfile.isLoggedIn);
    EXPECT_EQ(s->g.achievementInfoText->text, s->tr("CODE.LEADERBOARD.BADDATA"));
    EXPECT_TRUE(s->part<engine::Toggle>("RegisterToggle").isOn()) << "the form stays for another try";
    EXPECT_EQ(Settings::userAccountLogin, "?");
    EXPECT_EQ(s->h.countLog("create account refused: error_user_exists"), 1);
}

TEST_F(LeaderBoardsOnline, TwoInstallsShareOneAccountWithoutLoweringItsTotals) {
    TempFolder phone, tablet;
    auto install = [&](const TempFolder& prefs) {
        s.reset();  // the one before has quit
        s = std::make_unique<LeaderBoardsScene>(server.baseUrl(), ServerProcess::SALT, prefs.str());
    };
    auto quit = [&] { s->h.engine().notifyApplicationQuit(); };
    auto topScore = [&] {
        s->click("TopScores_Button");
        s->settle();
        return s->slotScore(1);
    };

    // The phone: best score 120 after 31 games.
    install(phone);
    setTotals(120, 56, 31, 3725);
    signUp("ann", "secret1", "Annie");
    logIn("ann", "secret1");
    ASSERT_TRUE(s->lb.playerProfile.isLoggedIn) << server.log();
    EXPECT_EQ(topScore(), "120");
    quit();

    // A fresh install logs in to the same account and reports what it knows: nothing yet.
    install(tablet);
    ASSERT_EQ(Settings::userAccountLogin, "?");
    setTotals(0, 15, 0, 0);
    logIn("ann", "secret1");
    ASSERT_TRUE(s->lb.playerProfile.isLoggedIn) << server.log();
    EXPECT_EQ(s->slotName(1), "Annie");
    EXPECT_EQ(topScore(), "120") << "the best score stays";
    s->click("TopPlayers_Button");
    s->settle();
    EXPECT_EQ(s->slotScore(1), "31 | 01:02'") << "games and time played stay";
    s->click("Richest_Button");
    s->settle();
    EXPECT_EQ(s->slotScore(1), "15") << "gems follow the report: they can be spent";

    // A better game on the tablet raises the best score for both.
    closeScreen();
    setTotals(150, 20, 1, 60);
    s->open();
    EXPECT_EQ(topScore(), "150");
    quit();

    // The phone still knows 120 and its own gems: it does not lower the account either.
    install(phone);
    ASSERT_EQ(Settings::userAccountLogin, "ann") << "the phone kept its login";
    ASSERT_EQ(Settings::highScoreValue, 120);
    s->open();
    ASSERT_TRUE(s->lb.playerProfile.isLoggedIn);
    EXPECT_EQ(topScore(), "150");
    s->click("TopPlayers_Button");
    s->settle();
    EXPECT_EQ(s->slotScore(1), "31 | 01:02'");
    EXPECT_EQ(LeaderBoardsScene::textOf(s->child(s->child(s->lb.UserInfoAcrossTabs, 0), 0)), "1");
}

TEST_F(LeaderBoardsOnline, NamesOfEveryScriptAreStoredAndShownWhole) {
    setTotals(80, 5, 3, 100);
    signUp("Kai 凯", "secret1", "Zofia Łukasiewicz");
    EXPECT_EQ(s->g.achievementInfoText->text, s->tr("CODE.LEADERBOARD.ACCOUNTCREATED")) << server.log();
    logIn("KAI 凯", "secret1");  // the case of a name does not matter
    ASSERT_TRUE(s->lb.playerProfile.isLoggedIn) << server.log();
    EXPECT_EQ(s->slotName(1), "Zofia Łukasiewicz");
    EXPECT_TRUE(s->slot(1)->getComponent<engine::Image>()->enabled()) << "the own row, found whatever the case";
    closeScreen();
    Settings::userAccountLogin = "?";

    // One name, however it is written: case and full-width letters fold together.
    for (const char* twin : {"kai 凯", "ＫＡＩ 凯"}) {
        SCOPED_TRACE(twin);
        s->h.run(1);
        signUp(twin, "secret2", "");
        EXPECT_EQ(s->g.achievementInfoText->text, s->tr("CODE.LEADERBOARD.BADDATA"));
        s->lb.OnLoginBtnClick();
        s->settle();
        closeScreen();
    }
    EXPECT_EQ(s->h.countLog("create account refused: error_user_exists"), 2);
}

TEST_F(LeaderBoardsOnline, WithTheServerDownNothingBreaksAndNothingStoredIsLost) {
    signUp("ann", "secret1", "Annie");
    logIn("ann", "secret1");
    ASSERT_TRUE(s->lb.playerProfile.isLoggedIn);
    closeScreen();
    setTotals(300, 40, 12, 100);
    server.kill();

    s->open();
    EXPECT_FALSE(s->lb.playerProfile.isLoggedIn);
    EXPECT_EQ(s->h.countLog(" login error: "), 1);
    EXPECT_TRUE(s->shown(&s->at("LoginBtn")));
    // The ranking downloaded before is still shown.
    EXPECT_EQ(s->slotName(1), "Annie");
    EXPECT_EQ(Settings::userAccountLogin, "ann");
    EXPECT_EQ(Settings::userAccountPassword, online::GetSha256HashOnly("secret1"));
    EXPECT_EQ(Settings::highScoreValue, 300);
    EXPECT_EQ(s->h.countLog(online::GetSha256HashOnly("secret1")), 0);

    // A ranking not downloaded yet says the server cannot be reached; the next try asks again.
    s->click("Richest_Button");
    s->settle();
    EXPECT_EQ(s->h.countLog("lb error: "), 1);
    EXPECT_TRUE(s->shown(s->lb.NotAvailableInfo));
    EXPECT_FALSE(s->shown(s->lb.BestPlayersAcrossTabs));
    EXPECT_EQ(s->notAvailableText(), s->tr("CODE.LEADERBOARD.CONNECTIONERROR") + "\n" + s->tr("CODE.LEADERBOARD.CONNECTINTERNET"));
    s->click("TopPlayers_Button");
    s->settle();
    s->click("Richest_Button");
    s->settle();
    EXPECT_EQ(s->h.countLog("lb error: "), 3);
    s->h.back();
    s->settle();
    EXPECT_FALSE(s->lb.isLeaderBoardsVisible());
    EXPECT_FALSE(s->g.isGamePaused);
}

}  // namespace
