/*
 * Checks both directions of the talk with the server: the URLs built for requests and the sorting
 * of replies into kinds. A request is taken apart again by hand, from URL to form encoding to
 * packed text to JSON, so each layer is seen to be undone cleanly. Replies run through a table
 * that pairs a transport error, a body and a packing with the expected kind.
 */
#include "protocol/MessagePacking.h"
#include "protocol/ServerMessages.h"

#include <gtest/gtest.h>

namespace {

using namespace online;
using Kind = ServerReply::Kind;

TEST(RequestUrl, PacksTheMessageAndFormEncodesIt) {
    // ordered_json keeps the order of insertion; nlohmann's plain json would sort the keys and
    // give op, scr, uid, which fails the comparison at the end.
    nlohmann::ordered_json m;
    m["op"] = "logupd";
    m["uid"] = "ann";
    m["scr"] = 120;
    const std::string url = buildRequestUrl("example.org", ACCOUNT_ENDPOINT, m, "com.vantro.wheel");
    const std::string prefix = "https://example.org/activate/mobile_account.php?data=";
    // With 0 as the start position, rfind can match only at the beginning, so this is a
    // starts-with check.
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    const auto amp = url.find("&aid=");
    ASSERT_NE(amp, std::string::npos);
    EXPECT_EQ(url.substr(amp + 5), "com.vantro.wheel");
    const std::string data = url.substr(prefix.size(), amp - prefix.size());
    // A bare "+" in form data reads as a space, and packed text often starts with "=", so these
    // characters have to be percent-escaped.
    EXPECT_EQ(data.find_first_of("+/="), std::string::npos) << "packed text must travel escaped: " << data;
    // Undo the form encoding by hand and unpack: the JSON keeps its member order.
    std::string packed;
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '%') {
            packed += static_cast<char>(std::stoi(data.substr(i + 1, 2), nullptr, 16));
            // Together with the loop's own step this passes the whole escape: "%3D" becomes one
            // "=".
            i += 2;
        } else {
            packed += data[i];
        }
    }
    EXPECT_EQ(DecryptSimple(packed), R"({"op":"logupd","uid":"ann","scr":120})");
}

TEST(RequestUrl, AHostWithASchemeIsKept) {
    // The closing slash is dropped because the paths added later begin with one.
    EXPECT_EQ(serverBaseUrl("http://127.0.0.1:8765/"), "http://127.0.0.1:8765");
    EXPECT_EQ(serverBaseUrl("games.example.org"), "https://games.example.org");
    EXPECT_EQ(buildVersionCheckUrl("http://h", "com.x", "1.9.1.0", "1546300800"),
              "http://h/versioncheck/mobile.php?appid=com.x&appver=1.9.1.0&unique=1546300800");
}

TEST(AcceptReply, PackedAndPlainReplies) {
    struct Case {
        const char* what;
        std::string error, body;
        ReplyPacking packing;
        Kind kind;
    };
    const std::string okPacked = CryptSimple(R"({"status":"ok"})");
    // None means no usable text came out, while NotJson means there was text but not a JSON
    // object. A transport error wins even over a good body. The leading-space row is refused
    // although a JSON parser would skip the space.
    const Case cases[] = {
        {"transport error", "Couldn't connect", okPacked, ReplyPacking::Packed, Kind::None},
        {"the body error", "", "error", ReplyPacking::Packed, Kind::None},
        {"the body error, plain", "", "error", ReplyPacking::Plain, Kind::None},
        {"empty body", "", "", ReplyPacking::Plain, Kind::None},
        {"packed object", "", okPacked, ReplyPacking::Packed, Kind::Json},
        {"plain object", "", R"({"count":1,"playerpos":1,"data":{}})", ReplyPacking::Plain, Kind::Json},
        {"not reversed base64", "", "{\"status\":\"ok\"}", ReplyPacking::Packed, Kind::None},
        {"unpacks to a leading space", "", CryptSimple(R"( {"status":"ok"})"), ReplyPacking::Packed, Kind::NotJson},
        {"unpacks to an array", "", CryptSimple(R"([{"status":"ok"}])"), ReplyPacking::Packed, Kind::NotJson},
        {"plain array", "", "[1,2]", ReplyPacking::Plain, Kind::NotJson},
        {"brace but broken JSON", "", "{\"count\":", ReplyPacking::Plain, Kind::NotJson},
        {"not UTF-8", "", std::string("{\"a\":\"\xff\"}"), ReplyPacking::Plain, Kind::None},
    };
    for (const auto& c : cases) {
        const ServerReply r = acceptReply(c.error, c.body, c.packing);
        EXPECT_EQ(r.kind, c.kind) << c.what;
    }
    // The table compares only kinds; this looks at the parsed object itself.
    const ServerReply ok = acceptReply("", okPacked, ReplyPacking::Packed);
    EXPECT_EQ(ok.json.value("status", ""), "ok");
}

}  // namespace
