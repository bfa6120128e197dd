// The browser build at /play/: types the browser insists on (application/wasm), gzip for the
// big files, revalidation by ETag, nothing outside the folder, the home page's link, and
// CORS only for the configured origins.
#include "RawClient.h"
#include "ServerHarness.h"
#include "protocol/ServerMessages.h"
#include "server/WebGame.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace testing_support;

// Unpacks a whole gzip body. A damaged or cut-off stream gives "", so it cannot pass for the file
// when the two are compared.
std::string gunzip(const std::string& in) {
    z_stream z{};
    // 15 is zlib's largest window, and adding 16 makes it expect a gzip header and trailer.
    if (inflateInit2(&z, 15 + 16) != Z_OK) return "";
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    std::string out;
    char chunk[16384];
    int rc = Z_OK;
    // Each turn offers the whole chunk again and appends the part that was filled. If the input
    // runs out before the stream's end, inflate stops returning Z_OK and the loop ends.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - z.avail_out);
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END ? out : "";
}

class WebGameServing : public ::testing::Test {
protected:
    void SetUp() override {
        // The served folder lies one level down, so that secret.txt can stand right beside it as
        // the thing a climbing path would reach.
        site = dir.path() + "/site";
        std::filesystem::create_directories(site + "/sub");
        write("index.html", "<!doctype html><title>Vantro Wheel</title>" + std::string(2000, ' '));
        // The length of 8 is given because the literal begins with a zero byte and would otherwise
        // make an empty string.
        wasm = std::string("\0asm\1\0\0\0", 8) + std::string(50000, 'w');
        write("vantro-wheel.wasm", wasm);
        write("vantro-wheel.js", "var Module;" + std::string(5000, ';'));
        write("vantro-wheel.data", std::string(30000, 'd'));
        write("sub/picture.png", "\x89PNG not really");
        std::ofstream(dir.path() + "/secret.txt") << "outside";
        auto config = ServerHarness::defaultConfig();
        config.webDir = site;
        config.corsOrigins = {"https://games.example"};
        srv = std::make_unique<ServerHarness>(*holder.store(), config);
        client = std::make_unique<httplib::Client>("127.0.0.1", srv->port());
        // Leaves bodies as they came over the wire. The client would otherwise unpack gzip itself,
        // and the tests could not compare the packed size.
        client->set_decompress(false);
    }
    void write(const std::string& name, const std::string& content) { std::ofstream(site + "/" + name, std::ios::binary) << content; }
    httplib::Result get(const std::string& path, httplib::Headers headers = {}) { return client->Get(path.c_str(), headers); }

    // The order matters at the end of a test: members go in reverse, so the client and the server
    // are gone before the store the server was given, and the folder goes last.
    TempDir dir;
    TestStore holder{"sqlite"};
    std::string site, wasm;
    std::unique_ptr<ServerHarness> srv;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(WebGameServing, EachFileHasTheTypeTheBrowserNeeds) {
    struct Case {
        const char* path;
        const char* type;
    };
    for (const Case& c :
         {Case{"/play/", "text/html; charset=utf-8"}, Case{"/play/index.html", "text/html; charset=utf-8"},
          Case{"/play/vantro-wheel.wasm", "application/wasm"}, Case{"/play/vantro-wheel.js", "text/javascript; charset=utf-8"},
          Case{"/play/vantro-wheel.data", "application/octet-stream"}, Case{"/play/sub/picture.png", "image/png"}}) {
        auto res = get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, 200) << c.path;
        EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
        // no-cache lets the browser keep a copy but makes it ask again before each use, which is
        // what the ETag is for.
        EXPECT_EQ(res->get_header_value("Cache-Control"), "no-cache") << c.path;
        EXPECT_FALSE(res->get_header_value("ETag").empty()) << c.path;
    }
    // The slash is needed for relative links: from /play the page's "vantro-wheel.js" would
    // resolve to /vantro-wheel.js.
    auto res = get("/play");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 301);
    EXPECT_EQ(res->get_header_value("Location"), "/play/");
}

TEST_F(WebGameServing, BigFilesGoGzippedOnlyToClientsThatTakeIt) {
    auto zipped = get("/play/vantro-wheel.wasm", {{"Accept-Encoding", "deflate, gzip"}});
    ASSERT_TRUE(zipped);
    EXPECT_EQ(zipped->get_header_value("Content-Encoding"), "gzip");
    // One field naming both: a second Vary would replace the first.
    EXPECT_EQ(zipped->get_header_value("Vary"), "Accept-Encoding, Origin");
    EXPECT_EQ(zipped->get_header_value_count("Vary"), 1u);
    // The file is 50,008 bytes, nearly all one letter, so the packed body has to stay under 5,000.
    EXPECT_LT(zipped->body.size(), wasm.size() / 10);
    EXPECT_TRUE(gunzip(zipped->body) == wasm) << "compressed once, byte for byte the file";
    // None of these accepts gzip. "gzip;q=0" names it only to rule it out, so a plain search for
    // the word would get this one wrong.
    for (const char* refuses : {"", "identity", "gzip;q=0", "br"}) {
        auto plain = get("/play/vantro-wheel.wasm", {{"Accept-Encoding", refuses}});
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->get_header_value("Content-Encoding"), "") << refuses;
        EXPECT_TRUE(plain->body == wasm) << refuses;
    }
    auto picture = get("/play/sub/picture.png", {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->get_header_value("Content-Encoding"), "") << "pictures are compressed already";
}

TEST_F(WebGameServing, AKnownVersionIsAnsweredWithNotModified) {
    auto first = get("/play/vantro-wheel.data");
    ASSERT_TRUE(first);
    const std::string tag = first->get_header_value("ETag");
    auto again = get("/play/vantro-wheel.data", {{"If-None-Match", tag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
    // A tag that does not match gets the whole file again, all 30,000 bytes.
    auto other = get("/play/vantro-wheel.data", {{"If-None-Match", "\"0000000000000000\""}});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);
    EXPECT_EQ(other->body.size(), 30000u);
}

// Over one kept-alive connection, so a stray length or body would garble the next answer.
TEST_F(WebGameServing, RevalidationAndHeadAnswersCarryNoBody) {
    const std::string tag = get("/play/vantro-wheel.wasm")->get_header_value("ETag");
    RawClient c(srv->port());
    // Three requests go out in one write: a GET with the known tag, a HEAD, and a plain /healthz
    // whose short body marks the end.
    ASSERT_TRUE(c.send(getRequest("/play/vantro-wheel.wasm", "If-None-Match: " + tag + "\r\n") +
                       "HEAD /play/vantro-wheel.wasm HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + getRequest("/healthz")));
    const std::string all = c.receiveUntil("\r\n\r\nok", 1, std::chrono::seconds(5));
    // The first answer is a 304, so the first "200" belongs to the HEAD and the next to /healthz.
    // These two positions cut the stream into its answers.
    const size_t second = all.find("HTTP/1.1 200"), third = all.find("HTTP/1.1 200", second + 1);
    ASSERT_EQ(all.rfind("HTTP/1.1 304 Not Modified\r\n", 0), 0u) << all;
    ASSERT_NE(second, std::string::npos) << all;
    ASSERT_NE(third, std::string::npos) << all;
    const std::string notModified = all.substr(0, second), head = all.substr(second, third - second);
    EXPECT_NE(notModified.find("ETag: " + tag), std::string::npos) << notModified;
    // The line break in front of the name ties the search to the start of a header line.
    EXPECT_EQ(notModified.find("\r\nContent-Type:"), std::string::npos) << notModified;
    EXPECT_EQ(notModified.find("\r\nContent-Length:"), std::string::npos) << notModified;
    // A HEAD answer states the length a GET would send, here 8 + 50,000 = 50,008, although no body
    // follows.
    EXPECT_NE(head.find("Content-Length: " + std::to_string(wasm.size()) + "\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("Content-Type: application/wasm"), std::string::npos) << head;
    // Searched for with its length given, since the zero byte in front would make the pattern
    // empty and an empty pattern is found everywhere.
    EXPECT_EQ(head.find(std::string("\0asm", 4)), std::string::npos) << "a HEAD answer sends no body";
    EXPECT_EQ(all.substr(all.size() - 2), "ok");
}

TEST_F(WebGameServing, NothingOutsideTheFolderIsServed) {
    // Climbing out in plain, percent-encoded and nested form, an absolute path behind a doubled
    // slash, a missing file, and a folder.
    for (const char* path : {"/play/../secret.txt", "/play/%2e%2e/secret.txt", "/play/sub/../../secret.txt", "/play//etc/passwd",
                             "/play/missing.js", "/play/sub"}) {
        auto res = get(path);
        ASSERT_TRUE(res) << path;
        // Which refusal comes back is left open. What counts is that it is not a 200 and does not
        // contain "outside", the text of secret.txt.
        EXPECT_NE(res->status, 200) << path;
        EXPECT_EQ(res->body.find("outside"), std::string::npos) << path;
    }
}

TEST_F(WebGameServing, TheHomePageLinksTheGame) {
    const Reply home = srv->get("/mobile/vantro/");
    ASSERT_EQ(home.status, 200);
    EXPECT_NE(home.body.find("<a href=\"/play/\">Play in your browser</a>"), std::string::npos);
}

TEST_F(WebGameServing, TheApiAnswersPagesOfConfiguredOriginsOnly) {
    auto allowed = get("/healthz", {{"Origin", "https://games.example"}});
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "https://games.example");
    // The second origin begins with the allowed one in full, so a comparison of prefixes would let
    // it in.
    for (const char* origin : {"https://evil.example", "https://games.example.evil", ""}) {
        auto refused = get("/healthz", {{"Origin", origin}});
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), "") << origin;
        EXPECT_EQ(refused->get_header_value("Vary"), "Origin") << "caches keep allowed and refused apart";
    }
}

TEST_F(WebGameServing, EveryKindOfAnswerCarriesTheAllowedOrigin) {
    const httplib::Headers from{{"Origin", "https://games.example"}};
    // The data is junk on purpose: the answers of both endpoints to a bad request need the header
    // too, or a page's script could not read them.
    const std::string leaderboard = std::string(online::LEADERBOARD_ENDPOINT) + "?data=junk&aid=x";
    const std::string account = std::string(online::ACCOUNT_ENDPOINT) + "?data=junk&aid=x";
    for (const std::string& path : {leaderboard, account, std::string("/play/missing.js"), std::string("/nowhere")}) {
        auto res = get(path, from);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "https://games.example") << path;
        EXPECT_EQ(res->get_header_value("Vary"), "Origin") << path;
    }
    // A POST to a path that answers GET ends in a 404, and that answer carries the origin as well.
    auto posted = client->Post("/healthz", from, "x", "text/plain");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 404);
    EXPECT_EQ(posted->get_header_value("Access-Control-Allow-Origin"), "https://games.example");
}

TEST(WebGameWithoutBuild, NoFolderServesNothingAndTheHomePageHasNoLink) {
    TestStore holder("sqlite");
    auto config = ServerHarness::defaultConfig();
    // An empty folder name means there is no browser build: the path is not found and the home
    // page leaves out its link.
    config.webDir = "";
    ServerHarness srv(*holder.store(), config);
    EXPECT_EQ(srv.get("/play/").status, 404);
    EXPECT_EQ(srv.get("/mobile/vantro/").body.find("/play/"), std::string::npos);
}

TEST(AllowedOrigin, MatchesWholeOriginsOrAnyWithAStar) {
    EXPECT_EQ(server::allowedOrigin({"https://a.example"}, "https://a.example"), "https://a.example");
    // The scheme is part of an origin, so http does not match an entry for https.
    EXPECT_EQ(server::allowedOrigin({"https://a.example"}, "http://a.example"), std::nullopt);
    // With a star the answer is the star itself and not the caller's origin. A request without an
    // origin gets no header even then.
    EXPECT_EQ(server::allowedOrigin({"*"}, "https://b.example"), "*");
    EXPECT_EQ(server::allowedOrigin({"*"}, ""), std::nullopt);
}

}  // namespace
