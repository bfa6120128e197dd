// The leaderboards screen against a server out to hurt the game: names of megabytes, more rows
// than asked for, a gzip bomb, a redirect from https down to plain http. The game must keep
// running, show only what fits and never send the password digest in clear.
#include "CannedServer.h"
#include "LeaderBoardsScene.h"

#include "engine/Utf8.h"
#include "harness/GzipBomb.h"
#include "harness/TestCertificate.h"
#include "progress/Settings.h"
#include "protocol/Crypt.h"
#include "protocol/MessagePacking.h"
#include "protocol/ServerMessages.h"
#include "render/OffscreenRenderer.h"

#include <gtest/gtest.h>

using testing_support::CannedServer;
using testing_support::rankingReply;

namespace {

// A ranking whose rows carry the given public name, account name and country.
std::string rankingOf(int rows, const std::string& usr, const std::string& login, const std::string& country) {
    // The rows share their values and public name; the number added to the login is what tells the
    // accounts apart.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (int i = 1; i <= rows; ++i)
        data[std::to_string(i)] = {{"userid", login + std::to_string(i)},
                                   {"usr", usr},
                                   {"scr", "10"},
                                   {"gem", "5"},
                                   {"ply", "3"},
                                   {"tme", "60"},
                                   {"os", "and"},
                                   {"country", country}};
    // The count is one above the rows, because the game reads count - 1 of them.
    return nlohmann::ordered_json{{"count", rows + 1}, {"playerpos", 1}, {"data", data}}.dump();
}

// The server is declared before the scene that uses its address, so it is destroyed after it.
struct HostileServer : ::testing::Test {
    CannedServer server;
    LeaderBoardsScene s{server.baseUrl()};
    LeaderBoardsController& lb = s.lb;

    void refresh() {
        // Settling alone passes about 1.4 seconds of game time, less than the guard's five, so a
        // click right after the last refresh would be ignored and the new answer not fetched.
        s.h.run(6);  // past the refresh guard
        s.click("RefreshBTN");
        s.settle();
    }
    // Draws the screen as the window would; a text too big for the font library crashes here.
    void draw() {
        render::OffscreenRenderer r;
        std::string error;
        ASSERT_TRUE(r.render(s.h.engine(), error)) << error;
        EXPECT_GT(r.stats().texts, 0);
    }
    // Every name and country on the podium and in the list.
    std::vector<std::string> shownTexts() {
        // The name is child 1 in both places, but the country is child 2 of a podium slot and
        // child 4 of a list row.
        std::vector<std::string> out;
        for (int place = 1; place <= 3; ++place) {
            out.push_back(s.slotName(place));
            out.push_back(LeaderBoardsScene::textOf(s.child(s.slot(place), 2)));
        }
        for (auto* row : s.rows()) {
            out.push_back(LeaderBoardsScene::textOf(s.child(row, 1)));
            out.push_back(LeaderBoardsScene::textOf(s.child(row, 4)));
        }
        return out;
    }
};

TEST_F(HostileServer, NamesAndCountriesAreCutToTheirFieldsBeforeTheyAreShown) {
    struct Case {
        const char* what;
        std::string usr, login, country;
        std::string name, countryShown;  // on the podium's first slot
    };
    // With two-byte letters, forty letters are 80 bytes. A limit that counted bytes would cut
    // these names at twenty letters, so the cases tell letters from bytes.
    const std::string ze = "\xC5\xBC";  // ż, two bytes
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += ze;
    // Names are cut to 40 letters and countries to 64. In the second case the public name is
    // empty, so the account name is shown: 80 letters and the row number, cut to the first 40. The
    // third has exactly 40 and must lose nothing.
    const Case cases[] = {
        {"long public names", std::string(2000, 'N'), "p", std::string(400, 'C'), std::string(40, 'N'), std::string(64, 'C')},
        {"a long account name stands in", "", forty + forty, "PL", forty, "PL"},
        {"names at the limit stay whole", forty, "p", "PL", forty, "PL"},
    };
    s.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.setRankingAnswer({200, rankingOf(20, c.usr, c.login, c.country)});
        refresh();
        ASSERT_EQ(s.rows().size(), 17u);
        EXPECT_EQ(s.slotName(1), c.name);
        EXPECT_EQ(LeaderBoardsScene::textOf(s.child(s.slot(1), 2)), c.countryShown);
        for (const std::string& t : shownTexts()) {
            // The country limit is the larger of the two, so it bounds names and countries alike.
            // The message prints just the first 80 bytes, to keep a failure readable.
            ASSERT_LE(engine::codePoints(t), PlayerProfile::MAX_COUNTRY_LETTERS) << t.substr(0, 80) << "...";
            EXPECT_EQ(engine::firstCodePoints(t, engine::codePoints(t)), t) << "cut inside a letter";
        }
        draw();
    }
}

TEST_F(HostileServer, ARankingKeepsNoMoreRowsThanItAskedFor) {
    // The reply holds 100 rows and a matching count of 101, so the number asked for is the one
    // thing that can stop the reading. ResultsCount() is one less than the rows kept: 19 for 20,
    // of which 3 stand on the podium and 17 in the list.
    server.setRankingAnswer({200, rankingReply(100, 1)});
    s.open();
    EXPECT_EQ(lb.GetCurrentLeaderBoardObj()->ResultsCount(), 19) << "20 rows asked for";
    EXPECT_EQ(s.rows().size(), 17u);
    EXPECT_EQ(s.slotName(1), "Name p1");
}

TEST_F(HostileServer, HugeRepliesAreCutOffAndTheGameCarriesOn) {
    struct Case {
        const char* what;
        CannedServer::Answer answer;
    };
    // The size limit has to hold whatever the reply is: plain text, a gzip body that grows as it
    // is unpacked, or an error page. The last one shows that size comes before status, as a 500 is
    // also reported as too large.
    const Case cases[] = {
        {"a 10 MB name", {200, rankingOf(1, std::string(10 << 20, 'N'), "p", "PL")}},
        {"a 1 MB name", {200, rankingOf(1, std::string(1 << 20, 'N'), "p", "PL")}},
        {"a gzip bomb", {200, gzipBomb(size_t{64} << 20), {{"Content-Encoding", "gzip"}}}},
        {"a huge error page", {500, std::string(1 << 20, 'E')}},
    };
    s.open();
    // Built from the same address and limit the game uses, so the log line has to match both.
    const std::string cutOff = "http: the reply of " + server.baseUrl() + std::string(online::LEADERBOARD_ENDPOINT) + " passed " +
                               std::to_string(online::LEADERBOARD_REPLY_LIMIT) + " bytes; transfer stopped";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, since the counts of exactly 1 below would otherwise include the
        // lines of earlier cases.
        s.h.logLines.clear();
        server.setRankingAnswer(c.answer);
        refresh();
        EXPECT_EQ(s.h.countLog(cutOff), 1);
        EXPECT_EQ(s.h.countLog("lb error: reply larger than " + std::to_string(online::LEADERBOARD_REPLY_LIMIT) + " bytes"), 1);
        EXPECT_TRUE(s.shown(lb.NotAvailableInfo));
        EXPECT_EQ(s.notAvailableText(), s.tr("CODE.LEADERBOARD.CONNECTIONERROR") + "\n" + s.tr("CODE.LEADERBOARD.CONNECTINTERNET"));
        // Nothing of the part received before the cut may turn into rows.
        EXPECT_TRUE(lb.leaderBoards.IsLeaderboardEmpty(LeaderBoardTypes::LBTYPES_TOPSCORES));
        for (const std::string& t : shownTexts()) ASSERT_LE(t.size(), 80u);
        draw();
    }
    // The next honest reply fills the board again.
    server.setRankingAnswer({200, rankingReply(5, 1)});
    refresh();
    EXPECT_EQ(s.slotName(1), "Name p1");
    EXPECT_EQ(s.rows().size(), 2u);
}

TEST_F(HostileServer, AHugeAccountReplyIsNoReply) {
    Settings::userAccountLogin = "ann";
    Settings::userAccountPassword = online::GetSha256HashOnly("secret1");
    // The reply is properly packed and says "ok", so it would log the player in if it were read.
    // Size alone turns it down.
    server.setAccountAnswer({200, online::CryptSimple(R"({"status":"ok","x":")" + std::string(1 << 20, 'x') + "\"}")});
    s.open();
    EXPECT_FALSE(lb.playerProfile.isLoggedIn);
    EXPECT_EQ(s.h.countLog(" login error: reply larger than " + std::to_string(online::ACCOUNT_REPLY_LIMIT) + " bytes"), 1);
}

TEST(HostileSecureServer, ARedirectToPlainHttpIsNotFollowedWithThePasswordDigest) {
    TestCertificate cert;
    CannedServer plain;
    CannedServer secure(&cert), other(&cert);  // servers outlive the game's open connections
    // Both endpoints redirect to the plain server, so the login and the ranking are each put to
    // the test.
    secure.setAccountAnswer({200, "", {}, plain.baseUrl()});
    secure.setRankingAnswer({200, "", {}, plain.baseUrl()});
    LeaderBoardsScene s(secure.baseUrl());
    // Set before the screen opens, because opening it sends the first https requests, and these
    // need the test certificate to be accepted.
    s.h.engine().http().setCertificateFile(cert.certFile());
    Settings::userAccountLogin = "ann";
    Settings::userAccountPassword = online::GetSha256HashOnly("secret1");
    s.open();
    // The secure server records a message before it redirects. Seeing the digest arrive here gives
    // the empty list of the plain server its meaning: the login was sent, and went no further.
    ASSERT_EQ(secure.received("account").size(), 1u);
    EXPECT_EQ(secure.received("account")[0]["pwd"], online::GetSha256HashOnly("secret1"));
    EXPECT_TRUE(plain.received().empty()) << "the digest went out in clear";
    EXPECT_FALSE(s.lb.playerProfile.isLoggedIn);
    EXPECT_EQ(
        s.h.countLog("http: " + secure.baseUrl() + std::string(online::ACCOUNT_ENDPOINT) + " redirects away from https; not followed"), 1);
    EXPECT_EQ(s.h.countLog(" login error: redirect to a weaker scheme refused"), 1);
    EXPECT_TRUE(s.shown(s.lb.NotAvailableInfo));

    // Moving up to https, or staying there, is followed.
    other.setRankingAnswer({200, rankingReply(4, 1)});
    // The redirect keeps the path and query, so the second server receives the request at its own
    // leaderboard endpoint and records it as "lb".
    secure.setRankingAnswer({200, "", {}, other.baseUrl()});
    s.h.run(6);
    s.click("RefreshBTN");
    s.settle();
    EXPECT_EQ(other.received("lb").size(), 1u);
    EXPECT_EQ(s.slotName(1), "Name p1");
}

}  // namespace
