// Requests no game sends: each gets an answer, nothing is stored, a line is logged and the
// server keeps serving.
#include "BackendTest.h"

#include "engine/Http.h"
#include "protocol/Crypt.h"
#include "protocol/MessagePacking.h"

namespace {

using namespace testing_support;
using nlohmann::ordered_json;

// An empty subclass gives these tests a suite name of their own, which the instantiation at the
// end refers to.
class HostileRequests : public BackendTest {};

// Wraps any text as a real message is wrapped, so a malformed text gets past the outer decoding
// and is judged by its content.
std::string packed(const std::string& text) { return engine::Http::formEncode(online::CryptSimple(text)); }

TEST_P(HostileRequests, AreAnsweredWithErrorAndStoreNothing) {
    // The account exists with known totals, so an accepted report of 999 would show in the ranking
    // check at the end.
    ASSERT_EQ(srv().signup("ann", "secret1"), "ok");
    ASSERT_EQ(srv().logupd("ann", "secret1", 10, 10, 10), "ok");

    // Starts from a report with ann's name and password and lets the case change it. The edit runs
    // after logupdMessage has returned, so nothing else in the message is adjusted to match.
    auto logupd = [](auto edit) {
        auto m = logupdMessage("ann", "secret1", 999, 999, 999, 0, "Android", TEST_SALT);
        edit(m);
        return "/activate/mobile_account.php?data=" + packed(m.dump()) + "&aid=" + TEST_APP;
    };
    // data comes last in both prefixes, so a case can append its value, or append nothing for the
    // empty one.
    const std::string acc = "/activate/mobile_account.php?aid=com.vantro.wheel&data=";
    const std::string lb = "/activate/lb.php?aid=com.vantro.wheel&data=";
    struct Case {
        const char* what;
        std::string request;
    };
    const Case cases[] = {
        {"no data", "/activate/mobile_account.php?aid=com.vantro.wheel"},
        {"empty data", acc},
        {"oversize data", acc + std::string(5000, 'A')},
        {"not base64", acc + "%25%25%25"},
        {"base64 the wrong way round", acc + engine::Http::formEncode("eyJvcCI6InNpZ251cCJ9")},
        {"not UTF-8", acc + packed("{\"op\":\"signup\",\"nuid\":\"\xff\"}")},
        {"not JSON", acc + packed("op=signup")},
        {"a JSON array", acc + packed("[\"signup\"]")},
        {"unknown op", logupd([](auto& m) { m["op"] = "grant_admin"; })},
        {"score as text", logupd([](auto& m) { m["scr"] = "999"; })},
        {"absurd score", logupd([](auto& m) { m["scr"] = 1e18; })},
        {"negative gems", logupd([](auto& m) { m["gem"] = -5; })},
        {"missing hash", logupd([](auto& m) { m.erase("hsh"); })},
        {"unknown aid", "/activate/mobile_account.php?aid=com.evil&data=" +
                            packed(logupdMessage("ann", "secret1", 999, 999, 999, 0, "Android", TEST_SALT).dump())},
        {"aid in the message differs", logupd([](auto& m) { m["aid"] = "com.evil"; })},
        {"ranking: no data", "/activate/lb.php?aid=com.vantro.wheel"},
        {"ranking: unknown lbt", lb + packed(R"({"aid":"com.vantro.wheel","lbt":"x","lmt":20,"os":"all","for":"all","ref":0})")},
        {"ranking: unknown aid",
         "/activate/lb.php?aid=x&data=" + packed(R"({"aid":"x","lbt":"scores","lmt":20,"os":"all","for":"all","ref":0})")},
        {"ranking: lmt as text", lb + packed(R"({"aid":"com.vantro.wheel","lbt":"scores","lmt":"20","os":"all","for":"all","ref":0})")},
        {"ranking: deep nesting", lb + packed(std::string(1500, '[') + std::string(1500, ']'))},
        {"ranking: SQL in a word",
         lb + packed(R"({"aid":"com.vantro.wheel","lbt":"scores; DROP TABLE accounts","lmt":20,"os":"all","for":"all","ref":0})")},
    };
    for (const auto& c : cases) {
        // The log is shared by all cases; counting its lines first keeps an earlier refusal from
        // passing for this one.
        const size_t linesBefore = srv().logLines().size();
        const Reply r = srv().get(c.request);
        // A refusal at this level is an ordinary 200 whose body says error, unlike the HTTP-level
        // refusal of an overlong URL tested below.
        EXPECT_EQ(r.status, 200) << c.what;
        EXPECT_EQ(r.body, "error") << c.what;
        bool logged = false;
        const auto lines = srv().logLines();
        for (size_t i = linesBefore; i < lines.size(); ++i) logged |= lines[i].find("refused") != std::string::npos;
        EXPECT_TRUE(logged) << c.what;
    }
    const auto scores = srv().ranking("scores", "all", "all", 0);
    EXPECT_EQ(scores["count"], 2) << "still serving, nothing added";
    // The ranking gives scr as text, hence "10" and not 10.
    EXPECT_EQ(scores["data"]["1"]["scr"], "10") << "nothing changed";
    EXPECT_EQ(srv().get("/healthz").body, "ok");
}

TEST_P(HostileRequests, AnOverlongUrlIsRefusedByTheHttpLayer) {
    // The 5000 characters of the oversize case above still reach the handler and get its 200;
    // 20000 are turned down earlier with a status of 400 or more.
    const Reply r = srv().get("/activate/lb.php?aid=com.vantro.wheel&data=" + std::string(20000, 'A'));
    EXPECT_GE(r.status, 400);
    EXPECT_EQ(srv().get("/healthz").body, "ok");
}

TEST_P(HostileRequests, AFloodFromOneAddressIsCutOff) {
    int limited = 0;
    // Each try uses a new name, so it is the address's allowance that runs out, not one account's.
    // An empty reply counts as limited: of 40 tries, 30 pass and 10 do not.
    for (int i = 0; i < 40; ++i) {
        if (srv().signup("user" + std::to_string(i), "secret1").empty()) ++limited;
    }
    EXPECT_EQ(limited, 10) << "a burst of 30 account requests per address";
    EXPECT_TRUE(srv().logContains("too many account requests"));
}

TEST_P(HostileRequests, TheAccessLogCarriesNoQuery) {
    ASSERT_EQ(srv().signup("ann", "secret1"), "ok");
    // Waiting for the line first matters: a scan of a log still without it would pass and prove
    // nothing.
    EXPECT_TRUE(srv().waitForLog("access 127.0.0.1 GET /activate/mobile_account.php 200"));
    for (const auto& line : srv().logLines()) {
        EXPECT_EQ(line.find("data="), std::string::npos) << line;
        // The password's hash is looked for as well, which would catch a log that carries the
        // decoded message without the word data=.
        EXPECT_EQ(line.find(online::GetSha256HashOnly("secret1")), std::string::npos) << line;
    }
}

// Each test above runs once per backend, and backendName labels the two runs.
INSTANTIATE_TEST_SUITE_P(Backends, HostileRequests, ::testing::Values("sqlite", "postgresql"), backendName);

}  // namespace
