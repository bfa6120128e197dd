// The browser build at /play/: types the browser insists on (application/wasm), gzip for the
// big files, revalidation by ETag, nothing outside the folder, the home page's link, and
// CORS only for the configured origins.
#include "ServerHarness.h"
#include "server/WebGame.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace testing_support;

std::string gunzip(const std::string& in) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) return "";
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    std::string out;
    char chunk[16384];
    int rc = Z_OK;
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
        site = dir.path() + "/site";
        std::filesystem::create_directories(site + "/sub");
        write("index.html", "<!doctype html><title>Vantro Wheel</title>" + std::string(2000, ' '));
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
        client->set_decompress(false);
    }
    void write(const std::string& name, const std::string& content) {
        std::ofstream(site + "/" + name, std::ios::binary) << content;
    }
    httplib::Result get(const std::string& path, httplib::Headers headers = {}) { return client->Get(path.c_str(), headers); }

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
    for (const Case& c : {Case{"/play/", "text/html; charset=utf-8"}, Case{"/play/index.html", "text/html; charset=utf-8"},
                          Case{"/play/vantro-wheel.wasm", "application/wasm"},
                          Case{"/play/vantro-wheel.js", "text/javascript; charset=utf-8"},
                          Case{"/play/vantro-wheel.data", "application/octet-stream"},
                          Case{"/play/sub/picture.png", "image/png"}}) {
        auto res = get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, 200) << c.path;
        EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
        EXPECT_EQ(res->get_header_value("Cache-Control"), "no-cache") << c.path;
        EXPECT_FALSE(res->get_header_value("ETag").empty()) << c.path;
    }
    auto res = get("/play");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 301);
    EXPECT_EQ(res->get_header_value("Location"), "/play/");
}

TEST_F(WebGameServing, BigFilesGoGzippedOnlyToClientsThatTakeIt) {
    auto zipped = get("/play/vantro-wheel.wasm", {{"Accept-Encoding", "deflate, gzip"}});
    ASSERT_TRUE(zipped);
    EXPECT_EQ(zipped->get_header_value("Content-Encoding"), "gzip");
    EXPECT_EQ(zipped->get_header_value("Vary"), "Accept-Encoding");
    EXPECT_LT(zipped->body.size(), wasm.size() / 10);
    EXPECT_TRUE(gunzip(zipped->body) == wasm) << "compressed once, byte for byte the file";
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
    auto other = get("/play/vantro-wheel.data", {{"If-None-Match", "\"0000000000000000\""}});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);
    EXPECT_EQ(other->body.size(), 30000u);
}

TEST_F(WebGameServing, NothingOutsideTheFolderIsServed) {
    for (const char* path : {"/play/../secret.txt", "/play/%2e%2e/secret.txt", "/play/sub/../../secret.txt",
                             "/play//etc/passwd", "/play/missing.js", "/play/sub"}) {
        auto res = get(path);
        ASSERT_TRUE(res) << path;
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
    for (const char* origin : {"https://evil.example", "https://games.example.evil", ""}) {
        auto refused = get("/healthz", {{"Origin", origin}});
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), "") << origin;
    }
}

TEST(WebGameWithoutBuild, NoFolderServesNothingAndTheHomePageHasNoLink) {
    TestStore holder("sqlite");
    auto config = ServerHarness::defaultConfig();
    config.webDir = "";
    ServerHarness srv(*holder.store(), config);
    EXPECT_EQ(srv.get("/play/").status, 404);
    EXPECT_EQ(srv.get("/mobile/vantro/").body.find("/play/"), std::string::npos);
}

TEST(AllowedOrigin, MatchesWholeOriginsOrAnyWithAStar) {
    EXPECT_EQ(server::allowedOrigin({"https://a.example"}, "https://a.example"), "https://a.example");
    EXPECT_EQ(server::allowedOrigin({"https://a.example"}, "http://a.example"), std::nullopt);
    EXPECT_EQ(server::allowedOrigin({"*"}, "https://b.example"), "*");
    EXPECT_EQ(server::allowedOrigin({"*"}, ""), std::nullopt);
}

}  // namespace
