// The leaderboards screen in the real scene against a stand-in server that answers what each
// test sets: what is asked for, how replies fill the podium and the list, the filters, the
// refresh, the tabs, the back key and the account panel's checks.
#include "CannedServer.h"
#include "LeaderBoardsScene.h"
#include "harness/Colors.h"

#include "progress/AppConfig.h"
#include "progress/Settings.h"
#include "protocol/Crypt.h"
#include "themes/Constants.h"
#include "ui/ListScroller.h"
#include "ui/ModalController.h"
#include "ui/ScreensOfGame.h"
#include "ui/WonStarsScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using testing_support::CannedServer;
using testing_support::rankingReply;

namespace {

// The scene takes the server's address and is declared after it, so it is built second and
// destroyed first. Each test gets a fresh pair, with the player's state held in memory.
struct LeaderBoardsScreen : ::testing::Test {
    CannedServer server;
    LeaderBoardsScene s{server.baseUrl()};
    LeaderBoardsController& lb = s.lb;

    engine::Color placeholderColor(const std::string& field) {
        return VantroUtils::Find(&s.at(field), "Placeholder", true)->getComponent<engine::Text>()->color;
    }
};

TEST_F(LeaderBoardsScreen, OpeningWithoutAnAccountAsksOnlyForTheRankingWithTheStoredFilters) {
    // Set before opening, because the request sent on opening carries this value as "ref".
    Settings::highScoreValue = 77;
    s.open();
    EXPECT_TRUE(lb.isLeaderBoardsVisible());
    EXPECT_TRUE(s.g.isGamePaused);
    EXPECT_EQ(s.h.countSound("menu_open"), 1);
    // Counts the messages of both endpoints together, so an account request would show up here.
    ASSERT_EQ(server.received().size(), 1u) << "no account is stored: no account request";
    const auto m = server.received("lb").at(0);
    EXPECT_EQ(m["aid"], "com.vantro.wheel");
    EXPECT_EQ(m["lbt"], "scores");
    EXPECT_EQ(m["lmt"], 20);
    EXPECT_EQ(m["for"], "month") << "the stored period filter starts as this month";
    EXPECT_EQ(m["os"], "all");
    EXPECT_EQ(m["ref"], 77);
    EXPECT_EQ(lb.FiltersLBL->text, s.tr("CODE.LEADERBOARD.PERIOD.MONTH") + ", " + s.tr("CODE.LEADERBOARD.ALL"));
}

TEST_F(LeaderBoardsScreen, TheHomeScreenAndTheResultsScreenOpenIt) {
    server.setRankingAnswer({200, rankingReply(2, 1)});
    s.open();
    EXPECT_TRUE(lb.isLeaderBoardsVisible());
    // The screen is closed first so that the results screen's button has something to open. That
    // button is a second way in and does not go through the menu command.
    s.g.gameMenuClick("leaderBoards");  // the same command again closes it
    s.settle();
    EXPECT_FALSE(lb.isLeaderBoardsVisible());
    ASSERT_NE(gameResults(&s.g), nullptr);
    gameResults(&s.g)->leaderBoardBTNClick();
    s.settle();
    EXPECT_TRUE(lb.isLeaderBoardsVisible());
    EXPECT_TRUE(s.g.isAnyPausingPaused());
    // Two openings, one download: the second shows the board already loaded.
    EXPECT_EQ(server.received("lb").size(), 1u) << "the board stays loaded while the screen is closed";
}

TEST_F(LeaderBoardsScreen, TheReplyCountSaysHowManyRowsAreRead) {
    struct Case {
        int count, rows;  // rows the reply holds
        int podium;       // filled podium slots
        size_t listed;
    };
    // The last: a reply promising more rows than it holds keeps the rows it has.
    const Case cases[] = {{4, 3, 3, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 5, 0, 0}, {6, 5, 3, 2}, {21, 20, 3, 17}, {500, 4, 3, 1}};
    s.open();
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", rows " + std::to_string(c.rows));
        // The count is passed on even when it is 0; just a negative one makes the helper work it
        // out from the rows.
        server.setRankingAnswer({200, rankingReply(c.rows, 9, {}, c.count)});
        s.h.run(6);  // past the refresh guard
        s.click("RefreshBTN");
        s.settle();
        // ResultsCount() is one less than the rows kept, so an empty board gives -1. For count 6
        // and 5 rows: min(5, 5) - 1 = 4.
        EXPECT_EQ(lb.GetCurrentLeaderBoardObj()->ResultsCount(), std::min(std::max(c.count - 1, 0), c.rows) - 1);
        for (int place = 1; place <= 3; ++place) {
            if (place <= c.podium) {
                EXPECT_EQ(s.slotScore(place), std::to_string(1000 - place));
                EXPECT_EQ(s.slotName(place), "Name p" + std::to_string(place));
            } else {
                // The cases share one screen, so this also checks that an earlier reply is wiped:
                // the second case follows one that filled all three slots.
                EXPECT_EQ(s.slotScore(place), "0") << "empty slot " << place;
                EXPECT_EQ(s.slotName(place), "");
            }
        }
        const auto rows = s.rows();
        ASSERT_EQ(rows.size(), c.listed);
        if (!rows.empty()) {
            // The podium holds places 1 to 3, so a list that has rows starts at 4.
            EXPECT_EQ(LeaderBoardsScene::textOf(s.child(s.child(rows[0], 0), 0)), "4");
        }
        // A ranking without rows is still a good reply: the podium stays in view, empty, and the
        // connection text is not shown.
        EXPECT_TRUE(s.shown(lb.BestPlayersAcrossTabs));
        EXPECT_FALSE(s.shown(lb.NotAvailableInfo));
    }
}

TEST_F(LeaderBoardsScreen, ThePlayersOwnRowsAreHighlightedAndGiveThePublicName) {
    // The account must be stored before the screen opens, as opening it is what logs in.
    Settings::userAccountLogin = "ann";
    Settings::userAccountPassword = online::GetSha256HashOnly("secret1");
    // Ann is second on top scores (podium) and fifth on richest (list).
    server.setRankingAnswer({200, rankingReply(6, 2, {"p1", "ann"})});
    s.open();
    EXPECT_TRUE(lb.playerProfile.isLoggedIn);
    // An own row is marked twice: the name, child 1 of the slot, takes the highlight colour, and
    // the slot's background image is switched on.
    EXPECT_TRUE(sameColor(s.child(s.slot(2), 1)->getComponent<engine::Text>()->color, Constants::colorForHighlightenBTN));
    EXPECT_TRUE(s.slot(2)->getComponent<engine::Image>()->enabled());
    EXPECT_FALSE(s.slot(1)->getComponent<engine::Image>()->enabled());
    EXPECT_EQ(lb.playerProfile.userName, "Name ann");
    EXPECT_EQ(LeaderBoardsScene::textOf(&s.at("PlayerName")), s.tr("CODE.LEADERBOARD.YOUNICK") + ": Name ann (ann)");
    EXPECT_EQ(LeaderBoardsScene::textOf(s.child(s.child(lb.UserInfoAcrossTabs, 0), 0)), "2") << "playerpos";
    EXPECT_FALSE(s.shown(&s.at("LoginBtn")));

    // Set before the tab is clicked, because the richest board has not been loaded yet and the
    // click downloads it.
    server.setRankingAnswer({200, rankingReply(6, 5, {"p1", "p2", "p3", "p4", "ann"})});
    s.click("Richest_Button");
    s.settle();
    const auto rows = s.rows();
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The list starts at place 4, so index 1 is place 5.
        const bool own = i == 1;  // place 5
        EXPECT_EQ(rows[i]->getComponent<engine::Image>()->enabled(), own) << i;
        EXPECT_TRUE(sameColor(s.child(rows[i], 1)->getComponent<engine::Text>()->color,
                              own ? Constants::colorForHighlightenBTN : Constants::colorDefaultHUDText));
    }
    // The fifth row of the canned ranking has 500 - 5 = 495 gems.
    EXPECT_EQ(LeaderBoardsScene::textOf(s.child(rows[1], 3)), s.tr("CODE.LEADERBOARD.GEMS") + ": 495");
    // The tabs share the same podium slots, so the highlight left by the top scores has to be
    // taken off when another board is shown.
    EXPECT_FALSE(s.slot(2)->getComponent<engine::Image>()->enabled()) << "no longer on this podium";
}

TEST_F(LeaderBoardsScreen, RepliesThatAreNoRankingLeaveTheBoardEmptyAndSaySo) {
    struct Case {
        const char* what;
        CannedServer::Answer answer;
        bool connectionError;  // else the panels show, empty
    };
    // Two outcomes are told apart. The body "error" and a failing status count as no connection,
    // the latter even though its body is valid JSON. A 200 with anything else unusable counts as
    // an empty ranking. The count of 1e300 is a valid JSON number that no int can hold, so it must
    // be checked before it is converted.
    const Case cases[] = {
        {"error body", {200, "error"}, true},
        {"server failure", {500, "{\"count\":4}"}, true},
        {"not JSON", {200, "<html>busy</html>"}, false},
        {"broken JSON", {200, "{\"count\":4,\"data\":"}, false},
        {"rows of the wrong kind", {200, R"({"count":3,"playerpos":"x","data":{"1":7,"2":[]}})"}, false},
        {"absurd count", {200, R"({"count":1e300,"playerpos":1,"data":{}})"}, false},
    };
    s.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.setRankingAnswer(c.answer);
        s.h.run(6);
        s.click("RefreshBTN");
        s.settle();
        EXPECT_EQ(s.shown(lb.NotAvailableInfo), c.connectionError);
        if (c.connectionError) {
            EXPECT_EQ(s.notAvailableText(), s.tr("CODE.LEADERBOARD.CONNECTIONERROR") + "\n" + s.tr("CODE.LEADERBOARD.CONNECTINTERNET"));
            // At least one, not exactly one, because the log is not cleared between the cases.
            EXPECT_GE(s.h.countLog("lb error: "), 1);
        }
        for (int place = 1; place <= 3; ++place) EXPECT_EQ(s.slotScore(place), "0");
        EXPECT_TRUE(s.rows().empty());
        // The spinner's abort button must not be left over once a reply is in. Without a spinner
        // there is nothing to find, and shown() answers false for null.
        EXPECT_FALSE(s.shown(s.g.mySpinner ? VantroUtils::Find(s.g.mySpinner, "AbortBTN", true) : nullptr));
    }
    EXPECT_TRUE(lb.isLeaderBoardsVisible()) << "the screen is still there";
}

TEST_F(LeaderBoardsScreen, ALongListScrollsAndShowsOnlyTheRowsInItsWindow) {
    server.setRankingAnswer({200, rankingReply(20, 1)});
    s.open();
    const auto rows = s.rows();
    ASSERT_EQ(rows.size(), 17u);
    // Rows outside the window are switched off, not destroyed, so rows() still returns all 17 and
    // the active flag tells which ones are in view.
    auto shownPlaces = [&] {
        std::vector<std::string> out;
        for (auto* r : s.rows())
            if (r->activeSelf()) out.push_back(LeaderBoardsScene::textOf(s.child(s.child(r, 0), 0)));
        return out;
    };
    const auto atRest = shownPlaces();
    ASSERT_FALSE(atRest.empty());
    EXPECT_EQ(atRest.front(), "4");
    EXPECT_LT(atRest.size(), rows.size()) << "the window holds only some rows";
    auto& scroller = s.part<ListScroller>("TopScores_Contents");
    // Far more than the list is long, so this relies on the scroller stopping at the end: the last
    // row in view is place 20. The same distance back must stop at the top and show exactly the
    // rows seen at rest.
    scroller.scrollBy(10000);
    // The rows in view are read after a frame has passed, to let the scroller switch them.
    s.h.step();
    EXPECT_EQ(shownPlaces().back(), "20");
    scroller.scrollBy(-10000);
    s.h.step();
    EXPECT_EQ(shownPlaces(), atRest);
}

TEST_F(LeaderBoardsScreen, RefreshTwiceWithinFiveSecondsDownloadsOnce) {
    s.open();
    // Opening the screen has just downloaded the board, so the guard must run out before the first
    // click can count.
    s.h.run(6);
    const size_t before = server.received("lb").size();
    s.click("RefreshBTN");
    s.settle();
    // Settling took about 1.4 seconds of game time, so this click still falls within the five
    // seconds and is ignored.
    s.click("RefreshBTN");
    s.settle();
    EXPECT_EQ(server.received("lb").size(), before + 1);
    // More than five seconds have now passed since the refresh that went through, so the next
    // click downloads again.
    s.h.run(5);
    s.click("RefreshBTN");
    s.settle();
    EXPECT_EQ(server.received("lb").size(), before + 2);
}

TEST_F(LeaderBoardsScreen, TabsShowALoadedBoardWithoutDownloadingItAgain) {
    server.setRankingAnswer({200, rankingReply(4, 1)});
    s.open();
    s.click("TopPlayers_Button");
    s.settle();
    s.click("TopScores_Button");
    s.settle();
    const auto asked = server.received("lb");
    // Three boards have been shown, scores, players and scores again, for two requests. The return
    // to the scores used what was already loaded.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1]["lbt"], "players");
    EXPECT_EQ(lb.tabIndex, 0);
    EXPECT_EQ(s.h.countSound("swipe"), 2);
    s.click("TopPlayers_Button");
    s.settle();
    EXPECT_EQ(server.received("lb").size(), 2u);
    // The first canned row has 100 - 1 = 99 games and 3725 seconds, which is 1 hour, 2 minutes and
    // 5 seconds; the seconds are not shown.
    EXPECT_EQ(s.slotScore(1), "99 | 01:02'") << "games played and play time";
    // The label gives the player's own totals, zero in a fresh install, not those of a row.
    EXPECT_EQ(LeaderBoardsScene::textOf(&s.at("ScoreLabel")),
              s.tr("CODE.LEADERBOARD.GAMESPLAYED") + ": 0 | " + s.tr("CODE.LEADERBOARD.TIMEPLAYED") + ": 00:00'");
}

TEST_F(LeaderBoardsScreen, AppliedFiltersAreStoredAndAskedForAfresh) {
    s.open();
    s.click("FiltersBTN");
    s.settle();
    ASSERT_TRUE(lb.isFiltersPanelOpen());
    EXPECT_TRUE(VantroUtils::Find(&s.at("PeriodToggles"), "Toggle2", true)->getComponent<engine::Toggle>()->isOn()) << "the stored month";
    // The clicks pick today and iOS on the panel; the apply button then closes it, and the new
    // choice is found in the settings and in the next request.
    VantroUtils::Find(&s.at("PeriodToggles"), "Toggle0", true)->getComponent<engine::Toggle>()->click();
    VantroUtils::Find(&s.at("PlatformToggles"), "Toggle1", true)->getComponent<engine::Toggle>()->click();
    s.click("FiltersApplyBTN");
    s.settle();
    EXPECT_FALSE(lb.isFiltersPanelOpen());
    EXPECT_EQ(Settings::LBFiltersDate, LeaderBoardFiltersDate::LBFILTER_TODAY);
    EXPECT_EQ(Settings::LBFiltersOS, LeaderBoardFiltersOS::LBFILTER_IOS);
    // The last message, because the first came from opening the screen with the old filters.
    const auto m = server.received("lb").back();
    EXPECT_EQ(m["for"], "today");
    EXPECT_EQ(m["os"], "ios");
    EXPECT_EQ(lb.FiltersLBL->text, s.tr("CODE.LEADERBOARD.PERIOD.TODAY") + ", ios");
}

TEST_F(LeaderBoardsScreen, TheBackKeyClosesTheFiltersThenTheScreen) {
    s.open();
    s.click("FiltersBTN");
    s.settle();
    // Each press closes one layer. The screen itself goes only when neither the filters nor the
    // login panel is open.
    s.h.back();
    s.settle();
    EXPECT_FALSE(lb.isFiltersPanelOpen());
    EXPECT_TRUE(lb.isLeaderBoardsVisible());
    s.click("LoginBtn");
    s.settle();
    ASSERT_TRUE(lb.isLoginPanelOpen());
    s.h.back();
    s.settle();
    EXPECT_FALSE(lb.isLoginPanelOpen());
    EXPECT_TRUE(lb.isLeaderBoardsVisible());
    s.h.back();
    s.settle();
    EXPECT_FALSE(lb.isLeaderBoardsVisible());
    EXPECT_FALSE(s.shown(lb.LeaderBoardsHUD));
    // Both pause flags have to be released, or the game would stay halted behind the closed
    // screen.
    EXPECT_FALSE(s.g.isGamePaused);
    EXPECT_FALSE(s.g.isContinuePaused);
}

TEST_F(LeaderBoardsScreen, TheConfirmButtonWantsANameAndSixCharacters) {
    s.open();
    s.click("LoginBtn");
    s.settle();
    s.type("UserName", "ann");
    s.type("Password", "12345");
    s.click("LoginRegisterBTN");
    s.settle();
    EXPECT_TRUE(server.received("account").empty());
    // The name is fine and the password is one character short, yet both hints turn red: the login
    // does not say which field is at fault.
    EXPECT_TRUE(sameColor(placeholderColor("UserName"), Constants::ErrorColorForText));
    EXPECT_TRUE(sameColor(placeholderColor("Password"), Constants::ErrorColorForText));
    // "?" is what the settings hold while no account is stored, so the refused login left nothing
    // behind.
    EXPECT_EQ(Settings::userAccountLogin, "?");

    // Just the password is typed again; the name is still in its field.
    s.type("Password", "123456");
    s.click("LoginRegisterBTN");
    s.settle();
    EXPECT_TRUE(sameColor(placeholderColor("UserName"), Constants::PlaceHolderColorForText));
    EXPECT_EQ(Settings::userAccountLogin, "ann");
    EXPECT_EQ(Settings::userAccountPassword, online::GetSha256HashOnly("123456"));
    const auto sent = server.received("account");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["op"], "logupd");
    EXPECT_EQ(sent[0]["pwd"], online::GetSha256HashOnly("123456"));
    EXPECT_EQ(sent[0]["os"], "Android");
    // The hash covers the totals and the salt, so this must be the salt the scene uses by default.
    // Changing one without the other fails the test.
    EXPECT_EQ(sent[0]["hsh"],
              online::integrityHash(0, Settings::gemsValue, Settings::gamesPlayedValue, "s4ltS4ltS4ltS4ltS4ltS4ltS4ltS4lt"));
    EXPECT_FALSE(lb.isLoginPanelOpen()) << "a login the server accepted closes the panel";
    EXPECT_TRUE(lb.playerProfile.isLoggedIn);
    // Checked after a complete login, when both the password and its digest have passed through
    // the code.
    EXPECT_EQ(s.h.countLog("123456"), 0);
    EXPECT_EQ(s.h.countLog(online::GetSha256HashOnly("123456")), 0) << "the digest never reaches the log";
}

TEST_F(LeaderBoardsScreen, RegistrationChecksItsFieldsAndSendsOnlyTheDigest) {
    s.open();
    s.click("LoginBtn");
    s.settle();
    s.setToggle("RegisterToggle", true);
    s.settle();
    EXPECT_TRUE(s.shown(&s.at("RegisterText")));
    EXPECT_FALSE(s.shown(&s.at("LoginText")));
    s.type("UserName", "bob");
    // Both passwords have six characters, so the length rule is met and the mismatch is what is
    // refused. The terms are not accepted yet either, and one press has to mark both faults.
    s.type("Password", "pass12");
    s.type("ConfirmPassword", "pass13");
    s.click("LoginRegisterBTN");
    auto& dialog = *gameDialog(&s.g);
    EXPECT_TRUE(dialog.isModalVisible());
    EXPECT_EQ(dialog.messageID, "CREATEACCOUNTDATA_MISSING");
    EXPECT_TRUE(sameColor(placeholderColor("ConfirmPassword"), Constants::ErrorColorForText));
    EXPECT_TRUE(
        sameColor(VantroUtils::Find(&s.at("Legal"), "Label", true)->getComponent<engine::Text>()->color, Constants::ErrorColorForText));
    lb.ModalResult("CREATEACCOUNTDATA_MISSING", "YES", "");
    // The dialog needs time to go away, so its visibility is checked after settling.
    s.settle();
    EXPECT_FALSE(dialog.isModalVisible());

    s.type("ConfirmPassword", "pass12");
    s.setToggle("Legal", true);
    s.setToggle("Newsletter", true);
    s.click("LoginRegisterBTN");
    // The same ID serves the different refusals, so the text checked next is what tells that the
    // address is missing.
    EXPECT_EQ(dialog.messageID, "CREATEACCOUNTDATA_MISSING") << "news wanted, no address";
    EXPECT_EQ(gameDialog(&s.g)->modalDialogYesNoText->text, s.tr("CODE.LEADERBOARD.ACCOUNTEMAIL"));
    lb.ModalResult("CREATEACCOUNTDATA_MISSING", "YES", "");
    EXPECT_TRUE(server.received("account").empty());

    // Without the newsletter the address may stay empty; it is then sent as "" with "nnws" at "0".
    s.setToggle("Newsletter", false);
    s.type("PublicName", "a-b!c");
    // Characters that are not allowed are dropped as the public name is set, so the field already
    // holds what will be sent.
    EXPECT_EQ(s.part<engine::InputField>("PublicName").text(), "abc");
    s.click("LoginRegisterBTN");
    s.settle();
    const auto sent = server.received("account");
    ASSERT_EQ(sent.size(), 1u);
    const nlohmann::json expected = {{"op", "signup"},
                                     {"nuid", "bob"},
                                     {"npwd", online::GetSha256HashOnly("pass12")},
                                     {"npub", "abc"},
                                     {"nema", ""},
                                     {"nnws", "0"},
                                     {"naid", "com.vantro.wheel"},
                                     {"endpoint", "account"}};
    EXPECT_EQ(sent[0], expected);
    EXPECT_FALSE(lb.playerProfile.isLoggedIn) << "a new account still has to log in";
    // After signing up the form goes back to login mode, because the new account is neither logged
    // in nor stored.
    EXPECT_FALSE(s.part<engine::Toggle>("RegisterToggle").isOn()) << "back in login mode";
    EXPECT_FALSE(s.shown(lb.RegisterPanel));
    EXPECT_EQ(Settings::userAccountLogin, "?") << "registering stores nothing";
}

TEST_F(LeaderBoardsScreen, FieldColoursFollowTheSixCharacterRule) {
    s.open();
    s.click("LoginBtn");
    s.settle();
    s.setToggle("RegisterToggle", true);
    s.settle();
    // Reads the colour afresh on each call, as it changes while the player types and before any
    // button is pressed.
    auto colorOf = [&](const std::string& f) { return s.part<engine::InputField>(f).textComponent->color; };
    s.type("Password", "12345");
    EXPECT_TRUE(sameColor(colorOf("Password"), Constants::ErrorColorForText));
    s.type("Password", "123456");
    EXPECT_TRUE(sameColor(colorOf("Password"), Constants::AllowedColorForText));
    // Six characters, but not the same as the password: the second field is judged by whether it
    // matches, not just by its length.
    s.type("ConfirmPassword", "123457");
    EXPECT_TRUE(sameColor(colorOf("ConfirmPassword"), Constants::ErrorColorForText));
    s.type("ConfirmPassword", "123456");
    EXPECT_TRUE(sameColor(colorOf("ConfirmPassword"), Constants::AllowedColorForText));
    EXPECT_FALSE(s.shown(VantroUtils::Find(&s.at("Password"), "Placeholder", true))) << "the hint goes while there is text";
}

TEST_F(LeaderBoardsScreen, InvitationsAndScreenSharesCarryThePlayersTotals) {
    struct Shared {
        std::string title, descr, url;
    };
    std::vector<Shared> shared;
    // Replaces the share hook with one that records the title, the text and the address, so the
    // test can read what would have been shared. The remaining two arguments are ignored.
    VantroUtils::links.share = [&](const std::string& t, const std::string& d, const std::string& u, const std::string&,
                                   const engine::Sprite*) {
        shared.push_back({t, d, u});
    };
    Settings::highScoreValue = 120;
    Settings::gemsValue = 56;
    Settings::gamesPlayedValue = 31;
    // 3725.9 seconds is shown as 01:02: the fraction and the seconds are cut off, not rounded up.
    Settings::timePlayed = 3725.9f;
    s.open();
    s.click("InviteBTN");
    s.click("ShareBTN");
    // The shares are counted two frames after the clicks rather than at once.
    s.h.step(2);
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0].title, s.tr("CODE.LEADERBOARD.INVITE.FRIENDS"));
    EXPECT_EQ(shared[0].url, "");
    const std::string totals = s.tr("CODE.LEADERBOARD.HIGHSCORE") + ": 120\n" + s.tr("CODE.LEADERBOARD.GEMS") + ": 56\n" +
                               s.tr("CODE.LEADERBOARD.GAMESPLAYED") + ": 31\n" + s.tr("CODE.LEADERBOARD.TIMEPLAYED") + ": 01:02'";
    // The totals have to stand as one block with a blank line before and after. The text around
    // them is left open, so a change of wording does not fail the test.
    EXPECT_NE(shared[0].descr.find("\n\n" + totals + "\n\n"), std::string::npos) << shared[0].descr;
    EXPECT_EQ(shared[1].title, s.tr("CODE.LEADERBOARD.SCREENSHARE.TIT"));
    EXPECT_NE(shared[1].descr.find(totals), std::string::npos);
    EXPECT_EQ(shared[1].url, VantroUtils::storePageUrl());
}

TEST_F(LeaderBoardsScreen, TheScreenStaysWhileTheLoginPanelIsOpenAndThePanelOpensForLoggingIn) {
    s.open();
    s.click("LoginBtn");
    s.settle();
    // Left in registration mode on purpose, so that the second opening can show that the mode was
    // reset.
    s.setToggle("RegisterToggle", true);
    s.settle();
    s.click("LeaderBoardsCloseBTN");
    s.settle();
    EXPECT_TRUE(lb.isLeaderBoardsVisible()) << "closing waits for the panel";
    // Cancelling closes the panel and leaves the screen, from which the panel is then opened
    // again.
    s.click("CancelLoginRegisterBTN");
    s.settle();
    EXPECT_FALSE(lb.isLoginPanelOpen());
    s.click("LoginBtn");
    s.settle();
    EXPECT_FALSE(s.part<engine::Toggle>("RegisterToggle").isOn());
    EXPECT_FALSE(s.shown(lb.RegisterPanel));
    EXPECT_TRUE(s.shown(&s.at("LoginText")));
}

TEST(LeaderBoardsWithoutServer, EveryRequestFailsAtOnceWithTheConnectionText) {
    // The test has a meaning only in a build without a game server. Skipping before the scene is
    // made keeps it from sending requests to a real one.
    if (std::string(AppConfig::SERVER_HOST) != "") GTEST_SKIP() << "this build names a game server";
    LeaderBoardsScene s("");
    Settings::userAccountLogin = "ann";
    Settings::userAccountPassword = online::GetSha256HashOnly("secret1");
    s.open();
    // The login and the ranking both fail here: the player is not logged in and the panel shows
    // the connection text.
    EXPECT_FALSE(s.lb.playerProfile.isLoggedIn);
    EXPECT_TRUE(s.shown(s.lb.NotAvailableInfo));
    EXPECT_EQ(s.notAvailableText(), s.tr("CODE.LEADERBOARD.CONNECTIONERROR") + "\n" + s.tr("CODE.LEADERBOARD.CONNECTINTERNET"));
    EXPECT_GE(s.h.countLog("no game server is set"), 1);
    // A failed connection must not forget the account, so the next start can try it again.
    EXPECT_EQ(Settings::userAccountLogin, "ann");
}

TEST(LeaderBoardsPlayTime, HoursAndMinutesOfTheDay) {
    // Seconds are dropped and whole days too: 90061 is 1 day, 1 hour, 1 minute and 1 second and
    // shows as 01:01. 86399 is the last second before the hours wrap to 00. A negative time is
    // shown as zero.
    const std::pair<int, const char*> cases[] = {{0, "00:00'"}, {3725, "01:02'"}, {90061, "01:01'"}, {86399, "23:59'"}, {-5, "00:00'"}};
    for (auto [seconds, shown] : cases) EXPECT_EQ(LeaderBoardsController::GetPlayTimeAsString(seconds), shown) << seconds;
}

}  // namespace
