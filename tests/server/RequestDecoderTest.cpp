/*
 * Feeds packed messages, names and version strings to the server's decoding functions and checks
 * what they accept and what they refuse. The helpers with, without and edit start from a valid
 * message, change one field and pack it again, so a refusal can be laid to that field. A result
 * tests true when it carries a value; a refused account message must carry an error text as well.
 * The tests share no state and can run in any order.
 */
#include "protocol/Crypt.h"
#include "protocol/MessagePacking.h"
#include "server/RequestDecoder.h"

#include <gtest/gtest.h>

namespace {

using namespace server;
using nlohmann::ordered_json;

// Returns a fresh object on each call, so a case can change its copy without touching the next
// one.
ordered_json validLogupd() {
    return ordered_json::parse(R"({"op":"logupd","uid":"ann","pwd":"0123456789abcdef01234567","scr":120,"gem":56,"ply":31,)"
                               R"("tme":300,"os":"Android","aid":"com.vantro.wheel","hsh":"0123456789abcdef01234567"})");
}

TEST(Decoder, ReadsTheGamesMessages) {
    auto d = decodeAccountMessage(online::CryptSimple(validLogupd().dump()));
    ASSERT_TRUE(d) << d.error;
    const auto& m = std::get<LogupdMessage>(*d.value);
    EXPECT_EQ(m.login, "ann");
    EXPECT_EQ(m.highscore, 120);
    EXPECT_EQ(m.playSeconds, 300);

    auto q =
        decodeRankingQuery(online::CryptSimple(R"({"aid":"com.vantro.wheel","lbt":"players","lmt":5000,"os":"ios","for":"week","ref":7})"));
    ASSERT_TRUE(q) << q.error;
    EXPECT_EQ(q.value->ranking, Ranking::Players);
    // The query asks for 5000 rows and still decodes: a limit that is too high is lowered to 100,
    // while a negative one is refused further down.
    EXPECT_EQ(q.value->limit, 100) << "lmt is capped";
    EXPECT_EQ(q.value->os, OsFilter::Ios);
    EXPECT_EQ(q.value->period, Period::Week);
}

TEST(Decoder, RefusesHostileAccountMessages) {
    auto with = [](const char* key, ordered_json value) {
        auto m = validLogupd();
        m[key] = std::move(value);
        return online::CryptSimple(m.dump());
    };
    auto without = [](const char* key) {
        auto m = validLogupd();
        m.erase(key);
        return online::CryptSimple(m.dump());
    };
    struct Case {
        const char* what;
        std::string data;
    };
    // Each row stops at a different point: the packing, the UTF-8 (C3 opens a two-byte sequence,
    // but 28 cannot continue one), the JSON, its outer type, then single fields. The huge score,
    // 2^64 - 1, fits an unsigned 64-bit integer but not a signed one.
    const Case cases[] = {
        {"no data", ""},
        {"oversize data", std::string(MAX_DATA_LENGTH + 4, 'A')},
        {"not base64", "%%%%"},
        {"base64 not reversed", "eyJvcCI6ImxvZ3VwZCJ9"},
        {"not UTF-8", online::CryptSimple("{\"op\":\"\xc3\x28\"}")},
        {"not JSON", online::CryptSimple("op=logupd")},
        {"JSON array", online::CryptSimple("[1,2,3]")},
        {"JSON string", online::CryptSimple("\"logupd\"")},
        {"unknown op", with("op", "delete")},
        {"op not a string", with("op", 3)},
        {"no op", without("op")},
        {"score as a string", with("scr", "120")},
        {"score negative", with("scr", -1)},
        {"score absurd", with("scr", 1e300)},
        {"score huge integer", with("scr", 18446744073709551615ull)},
        {"score fractional", with("scr", 1.5)},
        {"gems missing", without("gem")},
        {"password as an object", with("pwd", ordered_json::object())},
        {"user as an array", with("uid", ordered_json::array({"a"}))},
        {"user name too long", with("uid", std::string(300, 'a'))},
        {"hash missing", without("hsh")},
        {"truncated JSON", online::CryptSimple(validLogupd().dump().substr(0, 40))},
    };
    for (const auto& c : cases) {
        auto d = decodeAccountMessage(c.data);
        EXPECT_FALSE(d) << c.what;
        EXPECT_FALSE(d.error.empty()) << c.what;
    }
}

TEST(Decoder, RefusesHostileRankingQueries) {
    const std::string good = R"({"aid":"a","lbt":"scores","lmt":20,"os":"all","for":"all","ref":1})";
    auto edit = [&](const char* key, ordered_json v) {
        auto j = ordered_json::parse(good);
        j[key] = std::move(v);
        return online::CryptSimple(j.dump());
    };
    for (const auto& data : {edit("lbt", "best"), edit("os", "linux"), edit("for", "year"), edit("lmt", -1), edit("lmt", "20"),
                             edit("ref", 1e40), edit("ref", "12"), edit("aid", 5)}) {
        EXPECT_FALSE(decodeRankingQuery(data)) << online::DecryptSimple(data);
    }
    // The unedited query must decode, or the refusals above would prove nothing about the edited
    // fields.
    EXPECT_TRUE(decodeRankingQuery(online::CryptSimple(good)));
}

TEST(Names, LoginsOfEveryScriptAreLookedUpByTheirFoldedForm) {
    EXPECT_TRUE(isAcceptableLogin("Ann_1"));
    EXPECT_TRUE(isAcceptableLogin("a' OR '1'='1"));  // stored as text, never spliced into SQL
    EXPECT_TRUE(isAcceptableLogin("żaba"));
    EXPECT_TRUE(isAcceptableLogin("Kai 凯"));
    EXPECT_FALSE(isAcceptableLogin(""));
    EXPECT_FALSE(isAcceptableLogin(" ann"));
    EXPECT_FALSE(isAcceptableLogin("ann\n"));
    EXPECT_FALSE(isAcceptableLogin(std::string(33, 'a')));
    // With the 33 letters refused above, this shows that the limit of 32 counts characters and not
    // bytes.
    EXPECT_TRUE(isAcceptableLogin("łłłłłłłłłłłłłłłłłłłłłłłłłłłłłłłł")) << "32 characters in 64 bytes";
    EXPECT_EQ(loginKey("AnN"), loginKey("anN"));
    // The three escaped bytes are U+FF21, the full-width A. The escape ends at n because n is no
    // hex digit; a letter from a to f there would be read as part of it.
    EXPECT_EQ(loginKey("Ann"), loginKey("\xEF\xBC\xA1nn")) << "full-width letters fold too";
    EXPECT_EQ(loginKey("Ann-1"), "ann-1") << "an older name keeps the key it was stored with";
    // New accounts take letters, digits, blanks, "_" and "." only.
    EXPECT_TRUE(isAcceptableNewLogin("Zofia Łukasiewicz"));
    // The same name passes isAcceptableLogin above: the stricter rule is for signups, so older
    // accounts can still log in.
    EXPECT_FALSE(isAcceptableNewLogin("a' OR '1'='1"));
    EXPECT_FALSE(isAcceptableNewLogin("ann-1"));
}

TEST(Names, PublicNamesAreCleanedAsTheGameCleansThem) {
    EXPECT_EQ(filterPublicName("a-b!c"), "abc");
    EXPECT_EQ(filterPublicName("Mr. Big_1 "), "Mr. Big_1 ");
    EXPECT_EQ(filterPublicName("<script>x</script>"), "scriptxscript");
    EXPECT_EQ(filterPublicName("Łukasz"), "Łukasz");
    EXPECT_EQ(filterPublicName("Kai 凯"), "Kai 凯");
    // 40 characters are cut to 32: the 20 a's stay and 12 of the 20 x's.
    EXPECT_EQ(filterPublicName(std::string(20, 'a') + std::string(20, 'x')), std::string(20, 'a') + std::string(12, 'x'));
}

TEST(Versions, CompareAsNumbersNotText) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Missing parts count as zero, so 1.9.1 equals 1.9.1.0. Compared as text, 1.10 would sort
    // before 1.9.9. The result must be exactly -1, 0 or 1.
    const Case cases[] = {
        {"1.9.1.0", "1.9.1.0", 0}, {"1.9.1", "1.9.1.0", 0}, {"1.9.1.0", "1.10.0.0", -1},
        {"1.10", "1.9.9", 1},      {"2", "1.99.99", 1},     {"1.9.1.0", "1.9.1.1", -1},
    };
    for (const auto& c : cases) {
        auto a = parseVersion(c.a);
        auto b = parseVersion(c.b);
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        EXPECT_EQ(compareVersions(*a, *b), c.expected) << c.a << " vs " << c.b;
    }
    // Besides empty parts and stray characters, nine parts or a part of ten digits are refused
    // too.
    for (const char* bad : {"", "1..2", ".1", "1.", "1.a", "v1.2", "1.2.3.4.5.6.7.8.9", "1234567890", "1,2"}) {
        EXPECT_FALSE(parseVersion(bad)) << bad;
    }
}

}  // namespace
