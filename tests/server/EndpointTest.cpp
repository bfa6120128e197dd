// The game's three endpoints over real HTTP, against SQLite and PostgreSQL.
#include "BackendTest.h"

#include "protocol/Crypt.h"
#include "protocol/MessagePacking.h"
#include "server/PasswordHasher.h"

namespace {

using namespace testing_support;
using nlohmann::json;

// Plays the game client against a server on a fresh store: accounts sign up, totals arrive through
// logupd, and the rankings read back show what was kept. The suite is instantiated for SQLite and
// PostgreSQL, and a backend that yields no store is skipped. The calendar test moves the server's
// clock between reports. Some tests reach below HTTP to the store itself, to plant an account,
// look at a stored hash, or write totals as another process would.
class Endpoints : public BackendTest {};

// Reads the entries by number from "1" up to count - 1, since JSON object keys sort as text and
// would put "10" before "2". An empty ranking has count 1 and gives an empty list.
std::vector<std::string> userids(const json& reply) {
    std::vector<std::string> out;
    const int count = reply.value("count", 0);
    for (int i = 1; i < count; ++i) out.push_back(reply["data"][std::to_string(i)]["userid"]);
    return out;
}

TEST_P(Endpoints, SignupThenLoginWithTotalsThenTheThreeRankings) {
    EXPECT_EQ(srv().signup("Ann", "secret1", "Annie"), "ok");
    EXPECT_EQ(srv().signup("Bob", "secret2"), "ok");
    EXPECT_EQ(srv().signup("Cid", "secret3", "C.i.d"), "ok");
    // After the name and password come score, gems, games and time: Bob's 300, 10, 40 and 60 in
    // the next call return below as scr, gem, ply and tme.
    EXPECT_EQ(srv().logupd("Ann", "secret1", 120, 56, 31, 3725), "ok");
    EXPECT_EQ(srv().logupd("bob", "secret2", 300, 10, 40, 60, "iOS"), "ok") << "user names ignore case";
    EXPECT_EQ(srv().logupd("Cid", "secret3", 120, 900, 5, 0, "Windows"), "ok");

    const json scores = srv().ranking("scores", "all", "all", 120);
    EXPECT_EQ(scores["count"], 4);
    EXPECT_EQ(userids(scores), (std::vector<std::string>{"Bob", "Ann", "Cid"}));
    // The last argument, 120, is the score to be placed. One stored score, Bob's 300, is higher,
    // so the place is 2, and a tie with Ann and Cid does not push it down.
    EXPECT_EQ(scores["playerpos"], 2);
    const json& first = scores["data"]["1"];
    EXPECT_EQ(first["scr"], "300");
    EXPECT_EQ(first["gem"], "10");
    EXPECT_EQ(first["ply"], "40");
    EXPECT_EQ(first["tme"], "60");
    EXPECT_EQ(first["os"], "ios");
    // Bob signed up without a public name; usr stays empty and does not fall back to the login.
    EXPECT_EQ(first["usr"], "");
    EXPECT_TRUE(first["country"].is_string());
    EXPECT_EQ(scores["data"]["2"]["usr"], "Annie");
    EXPECT_EQ(scores["data"]["2"]["tme"], "3725");

    EXPECT_EQ(userids(srv().ranking("richest", "all", "all", 0)), (std::vector<std::string>{"Cid", "Ann", "Bob"}));
    EXPECT_EQ(srv().ranking("richest", "all", "all", 56)["playerpos"], 2);
    EXPECT_EQ(userids(srv().ranking("players", "all", "all", 0)), (std::vector<std::string>{"Bob", "Ann", "Cid"}));
    EXPECT_EQ(srv().ranking("players", "all", "all", 1000)["playerpos"], 1);
    // All three players have more than 0 games, so the place is one past the end of the list.
    EXPECT_EQ(srv().ranking("players", "all", "all", 0)["playerpos"], 4);

    EXPECT_EQ(userids(srv().ranking("scores", "windows", "all", 0)), std::vector<std::string>{"Cid"});
    EXPECT_EQ(userids(srv().ranking("scores", "android", "all", 0)), std::vector<std::string>{"Ann"});
    // The place is counted within the platform: Bob is the one iOS player, so 0 comes second
    // there.
    EXPECT_EQ(srv().ranking("scores", "ios", "all", 0)["playerpos"], 2);
    // The extra argument caps the list at two entries, which drops Cid.
    EXPECT_EQ(userids(srv().ranking("scores", "all", "all", 0, 2)), (std::vector<std::string>{"Bob", "Ann"}));
}

TEST_P(Endpoints, PeriodsFollowTheUtcCalendar) {
    // The ISO week of this Friday began on Monday 28 December, so it straddles the new year. A
    // report from that week's December days belongs to the week but not to the month.
    const std::int64_t friday = 1798761600;  // 2027-01-01T00:00:00Z
    const std::int64_t day = 86400;
    for (const char* name : {"old", "week", "today"}) ASSERT_EQ(srv().signup(name, "password"), "ok");
    // The clock is set before each report because the report's time decides which periods it
    // counts in.
    srv().setNow(friday - 40 * day);
    ASSERT_EQ(srv().logupd("old", "password", 500, 0, 0), "ok");
    srv().setNow(friday - 2 * day);  // Wednesday of the same ISO week, but December
    ASSERT_EQ(srv().logupd("week", "password", 400, 0, 0), "ok");
    srv().setNow(friday + 3600);
    ASSERT_EQ(srv().logupd("today", "password", 300, 0, 0), "ok");

    EXPECT_EQ(userids(srv().ranking("scores", "all", "today", 0)), std::vector<std::string>{"today"});
    EXPECT_EQ(userids(srv().ranking("scores", "all", "week", 0)), (std::vector<std::string>{"week", "today"}));
    EXPECT_EQ(userids(srv().ranking("scores", "all", "month", 0)), std::vector<std::string>{"today"});
    EXPECT_EQ(userids(srv().ranking("scores", "all", "all", 0)), (std::vector<std::string>{"old", "week", "today"}));
    EXPECT_EQ(srv().ranking("scores", "all", "week", 300)["playerpos"], 2);
    // The same 300 that came second in the week, behind 400, is first in the month, where the
    // December report does not count.
    EXPECT_EQ(srv().ranking("scores", "all", "month", 300)["playerpos"], 1);

    srv().setNow(friday + 3 * day);  // Monday: a new week, nobody has played yet
    const json empty = srv().ranking("scores", "all", "week", 300);
    // An empty period still has the full shape: count 1 for no entries, place 1 for whatever
    // score, and data as an object.
    EXPECT_EQ(empty["count"], 1);
    EXPECT_EQ(empty["playerpos"], 1);
    EXPECT_TRUE(empty["data"].is_object());
}

TEST_P(Endpoints, AForgedHashKeepsTheOldTotalsAndIsLogged) {
    ASSERT_EQ(srv().signup("ann", "secret1"), "ok");
    ASSERT_EQ(srv().logupd("ann", "secret1", 100, 5, 3), "ok");
    // The reply is "ok" even though the totals are dropped; the refusal shows in the unchanged
    // ranking and in the log.
    EXPECT_EQ(srv().logupd("ann", "secret1", 999999, 5, 3, 0, "Android", "WrongSaltWrongSaltWrongSalt12345"), "ok");
    auto forged = logupdMessage("ann", "secret1", 999999, 5, 3, 0, "Android", TEST_SALT);
    forged["scr"] = 1000000;  // the hash was made for other totals
    EXPECT_EQ(srv().accountStatus(forged), "ok");
    const json scores = srv().ranking("scores", "all", "all", 0);
    EXPECT_EQ(scores["data"]["1"]["scr"], "100");
    EXPECT_TRUE(srv().logContains("wrong integrity hash"));
}

TEST_P(Endpoints, WrongPasswordOrUnknownUserIsNouser) {
    ASSERT_EQ(srv().signup("ann", "secret1"), "ok");
    EXPECT_EQ(srv().logupd("ann", "secret2", 1, 1, 1), "nouser");
    EXPECT_EQ(srv().logupd("nobody", "secret1", 1, 1, 1), "nouser");
    // The account exists but has no accepted report, and signing up alone gives no entry in the
    // ranking.
    EXPECT_EQ(srv().ranking("scores", "all", "all", 0)["count"], 1) << "nothing recorded";
}

TEST_P(Endpoints, SignupRefusalsCarryAnErrorStatus) {
    ASSERT_EQ(srv().signup("Ann", "secret1"), "ok");
    // Differs from "Ann" in case alone, so it counts as the same name.
    const std::string taken = srv().signup("aNN", "other12");
    EXPECT_NE(taken.find("error"), std::string::npos) << taken;
    EXPECT_NE(srv().signup(" padded", "secret1").find("error"), std::string::npos);
    EXPECT_NE(srv().signup(std::string(40, 'x'), "secret1").find("error"), std::string::npos);
    // Built by hand so that npwd carries the password itself, not a digest. ordered_json keeps the
    // fields in the order they are added, where plain json would sort them.
    nlohmann::ordered_json noDigest;
    noDigest["op"] = "signup";
    noDigest["nuid"] = "carl";
    noDigest["npwd"] = "plain-password";
    noDigest["npub"] = "";
    noDigest["nema"] = "";
    noDigest["nnws"] = "0";
    noDigest["naid"] = TEST_APP;
    EXPECT_NE(srv().accountStatus(noDigest).find("error"), std::string::npos) << "a password in the clear is refused";
    // Confirms that the refused signup left no account behind.
    EXPECT_EQ(srv().logupd("carl", "plain-password", 1, 1, 1), "nouser");
}

TEST_P(Endpoints, ATotalThatCameFromADeviceKnowingLessNeverLowersTheAccount) {
    ASSERT_EQ(srv().signup("ann", "secret1"), "ok");
    ASSERT_EQ(srv().signup("bob", "secret2"), "ok");
    ASSERT_EQ(srv().logupd("bob", "secret2", 130, 30, 10, 100), "ok");
    ASSERT_EQ(srv().logupd("ann", "secret1", 120, 56, 31, 3725), "ok");
    // A fresh install logs in with nothing played and a few gems.
    ASSERT_EQ(srv().logupd("ann", "secret1", 0, 15, 0, 0), "ok");
    json scores = srv().ranking("scores", "all", "all", 0);
    ASSERT_EQ(userids(scores), (std::vector<std::string>{"bob", "ann"}));
    EXPECT_EQ(scores["data"]["2"]["scr"], "120");
    EXPECT_EQ(scores["data"]["2"]["ply"], "31");
    EXPECT_EQ(scores["data"]["2"]["tme"], "3725");
    EXPECT_EQ(scores["data"]["2"]["gem"], "15") << "gems are spent: they follow the report";
    // With 31 games kept, 20 falls between Ann's 31 and Bob's 10. Had the report of 0 replaced
    // them, the place would be 1.
    EXPECT_EQ(srv().ranking("players", "all", "all", 20)["playerpos"], 2) << "places count the account's 31 games";
    // Gems are now Bob's 30 and Ann's 15, so 20 is second; with Ann's old 56 still counted it
    // would be third.
    EXPECT_EQ(srv().ranking("richest", "all", "all", 20)["playerpos"], 2);

    // A better game raises what is stored; a lower report in the same message does not pull the rest down.
    ASSERT_EQ(srv().logupd("ann", "secret1", 150, 20, 1, 60), "ok");
    scores = srv().ranking("scores", "all", "all", 140);
    EXPECT_EQ(userids(scores), (std::vector<std::string>{"ann", "bob"}));
    // Ann's 150 is above 140 and Bob's 130 below it, so the new best score already counts for
    // places.
    EXPECT_EQ(scores["playerpos"], 2);
    EXPECT_EQ(scores["data"]["1"]["scr"], "150");
    EXPECT_EQ(scores["data"]["1"]["ply"], "31");
    EXPECT_EQ(scores["data"]["1"]["tme"], "3725");
}

TEST_P(Endpoints, NamesOfEveryScriptAreKeptWholeAndFoldedForUniqueness) {
    ASSERT_EQ(srv().signup("Zofia Łukasiewicz", "secret1", "Kai 凯"), "ok");
    // Folding must reach beyond ASCII here: Ł and ł have to give the same key.
    EXPECT_EQ(srv().logupd("ZOFIA ŁUKASIEWICZ", "secret1", 7, 1, 1), "ok") << "found whatever the case";
    const json scores = srv().ranking("scores", "all", "all", 0);
    // Folding serves the lookup; the ranking shows the name as it was typed at signup.
    EXPECT_EQ(scores["data"]["1"]["userid"], "Zofia Łukasiewicz");
    EXPECT_EQ(scores["data"]["1"]["usr"], "Kai 凯");
    for (const char* twin : {"zofia łukasiewicz", "\xEF\xBC\xBAofia Łukasiewicz"})  // the second with a full-width Z
        EXPECT_NE(srv().signup(twin, "secret2").find("error"), std::string::npos) << twin;
    EXPECT_EQ(srv().signup("ann-1", "secret1"), "error_bad_login") << "a new name takes letters, digits, blanks, _ and . only";

    // An account stored under the older rule (any printable ASCII) still logs in.
    server::PasswordHasher hasher(server::PasswordHasher::Limits::fastForTests(), 1);
    server::NewAccount old;
    // The hyphen and exclamation mark would be refused at signup, so the account is written
    // straight to the store with its lower-case key.
    old.login = "Old-Timer!";
    old.loginKey = "old-timer!";
    // The slow hash is taken over the SHA-256 digest, not the password, because the digest is what
    // a login sends.
    old.passwordHash = *hasher.hash(online::GetSha256HashOnly("secret3"));
    old.appId = TEST_APP;
    ASSERT_EQ(store().createAccount(old), server::Store::CreateResult::Created);
    EXPECT_EQ(srv().logupd("old-timer!", "secret3", 3, 1, 1), "ok");
}

TEST_P(Endpoints, PublicNamesAreFilteredAsTheGameDoes) {
    ASSERT_EQ(srv().signup("ann", "secret1", "a-b!c<b>"), "ok");
    ASSERT_EQ(srv().logupd("ann", "secret1", 1, 1, 1), "ok");
    // The four signs are dropped one by one and the letters between them stay: the b inside the
    // angle brackets survives as the last letter.
    EXPECT_EQ(srv().ranking("scores", "all", "all", 0)["data"]["1"]["usr"], "abcb");
}

TEST_P(Endpoints, ThePasswordDigestIsStoredOnlyAsASlowHash) {
    ASSERT_EQ(srv().signup("ann", "secret1"), "ok");
    auto account = store().findAccount("ann");
    ASSERT_TRUE(account);
    // rfind with position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(account->passwordHash.rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(account->passwordHash.find(online::GetSha256HashOnly("secret1")), std::string::npos);
    for (const auto& line : srv().logLines()) {
        // The digest is enough to log in with, so it must stay out of the log as well as the
        // store.
        EXPECT_EQ(line.find(online::GetSha256HashOnly("secret1")), std::string::npos) << line;
    }
}

TEST_P(Endpoints, LoginsAreRateLimitedPerAccount) {
    ASSERT_EQ(srv().signup("ann", "secret1"), "ok");
    int limited = 0;
    // Of 15 tries the first 10 use up the burst and 5 get status 429; the signup above takes
    // nothing from it. Wrong passwords count as tries like right ones.
    for (int i = 0; i < 15; ++i) {
        const Reply r = srv().account(logupdMessage("ann", "wrong", 1, 1, 1, 0, "Android", TEST_SALT));
        if (r.status == 429) {
            EXPECT_EQ(r.body, "error");
            ++limited;
        }
    }
    EXPECT_EQ(limited, 5) << "a burst of 10 per account";
    EXPECT_TRUE(srv().logContains("too many logins"));
}

TEST_P(Endpoints, VersionQueryComparesDottedNumbers) {
    auto version = [&](const std::string& query) { return srv().get("/versioncheck/mobile.php?" + query).body; };
    EXPECT_EQ(version("appid=com.vantro.wheel&appver=1.9.1.0&unique=1"), R"({"newest_version":"1.9.1.0","update_available":false})");
    EXPECT_EQ(version("appid=com.vantro.wheel&appver=1.9.0.9&unique=2"), R"({"newest_version":"1.9.1.0","update_available":true})");
    EXPECT_EQ(version("appid=com.vantro.wheel&appver=1.10&unique=3"), R"({"newest_version":"1.9.1.0","update_available":false})");
    EXPECT_EQ(version("appid=com.other&appver=1.0&unique=4"), "error");
    // A part that is not a number makes the whole query an error; it is not read as zero.
    EXPECT_EQ(version("appid=com.vantro.wheel&appver=1.x&unique=5"), "error");
    EXPECT_EQ(version("appid=com.vantro.wheel"), "error");
}

TEST_P(Endpoints, UpdatesWrittenByAnotherServerProcessReachThePlaces) {
    ASSERT_EQ(srv().signup("ann", "secret1"), "ok");
    ASSERT_EQ(srv().logupd("ann", "secret1", 50, 0, 0), "ok");
    // Another process shares the database: its update lands in the store, not in our index.
    auto other = store().findAccount("ann");
    ASSERT_TRUE(other);
    ASSERT_EQ(srv().signup("bob", "secret2"), "ok");
    server::Totals t;
    t.highscore = 80;
    t.updatedAt = 1798761600;
    // Writing to the store directly goes past the server's request handling, so the ranking can
    // learn of the 80 by the change feed alone.
    store().updateTotals(store().findAccount("bob")->id, t);
    json reply;
    for (int i = 0; i < 200; ++i) {
        reply = srv().ranking("scores", "all", "all", 50);
        // Until the feed delivers Bob's 80, a score of 50 ties with Ann and is first; place 2 is
        // the sign that it has arrived. The loop allows at least two seconds.
        if (reply["playerpos"] == 2) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(reply["playerpos"], 2);
    EXPECT_EQ(userids(reply), (std::vector<std::string>{"bob", "ann"}));
}

TEST_P(Endpoints, HealthCheckAnswers) {
    const Reply r = srv().get("/healthz");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "ok");
}

INSTANTIATE_TEST_SUITE_P(Backends, Endpoints, ::testing::Values("sqlite", "postgresql"), backendName);

}  // namespace
