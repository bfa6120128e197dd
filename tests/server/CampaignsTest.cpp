// House video campaigns over real HTTP: the listing, the files with their length and type,
// campaigns dropped in while the server runs, and names that try to leave the folder.
#include "ServerHarness.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/GameServer.h"
#include "server/HttpRouter.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

// Puts campaign files into a temporary folder and reads them back through a running server's
// replies. A campaign is a JSON description plus the video it names: campaign() writes both,
// listing() fetches the parsed listing, and ids() reduces that to the ids in reply order. The
// folder and store are declared before the server, so they are destroyed after it. Some tests
// change the folder between requests, to show that the server follows the disk while running.
struct CampaignsOverHttp : ::testing::Test {
    TempDir folder;
    TestStore store{"sqlite"};
    std::unique_ptr<ServerHarness> server;

    void SetUp() override {
        auto config = ServerHarness::defaultConfig();
        config.campaignsFolder = folder.path();
        server = std::make_unique<ServerHarness>(*store.store(), config);
    }
    void write(const std::string& name, const std::string& content) {
        // The temporary stream closes at the end of this statement, so the content is written out
        // before the next request is made.
        std::ofstream(fs::path(folder.path()) / name, std::ios::binary) << content;
    }
    void campaign(const std::string& id, const std::string& video, const std::string& bytes, double weight = 1) {
        // The video goes first, so there is no moment when a description names a video that is not
        // there yet.
        write(video, bytes);
        write(id + ".json", nlohmann::json{{"id", id}, {"title", "Title " + id}, {"video", video},
                                           {"link", "/mobile/vantro"}, {"weight", weight}}
                                .dump());
    }
    nlohmann::json listing() {
        const Reply r = server->get("/ads/campaigns.json");
        EXPECT_EQ(r.status, 200);
        // With exceptions turned off, a body that is not JSON becomes a discarded value instead of
        // throwing from this line.
        return nlohmann::json::parse(r.body, nullptr, false);
    }
    std::vector<std::string> ids() {
        std::vector<std::string> out;
        const auto doc = listing();
        for (auto& c : doc["campaigns"]) out.push_back(c["id"]);
        return out;
    }
};

TEST_F(CampaignsOverHttp, ListsEachCampaignWithItsVideoLengthAndServesTheFileAsWebm) {
    const std::string clip(5000, '\x1a');
    campaign("hearts", "hearts.webm", clip, 3);
    const auto doc = listing();
    ASSERT_EQ(doc["campaigns"].size(), 1u);
    const auto& c = doc["campaigns"][0];
    EXPECT_EQ(c["id"], "hearts");
    EXPECT_EQ(c["title"], "Title hearts");
    EXPECT_EQ(c["video"], "hearts.webm");
    EXPECT_EQ(c["link"], "/mobile/vantro");
    EXPECT_EQ(c["weight"], 3.0);
    EXPECT_EQ(c["bytes"], 5000);

    // httplib is used directly because the response headers are checked as well as status and
    // body.
    httplib::Client client("127.0.0.1", server->port());
    auto res = client.Get("/ads/files/hearts.webm");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "video/webm");
    EXPECT_EQ(res->get_header_value("Content-Length"), "5000");
    EXPECT_EQ(res->body, clip);
}

TEST_F(CampaignsOverHttp, ACampaignDroppedInIsListedWithoutARestartAndARemovedOneGoes) {
    campaign("one", "one.webm", "aaaa");
    EXPECT_EQ(ids(), std::vector<std::string>{"one"});
    campaign("two", "two.webm", "bbbb");
    EXPECT_EQ(ids(), (std::vector<std::string>{"one", "two"}));
    // Only the description goes; one.webm stays on disk. The 404 below therefore shows that being
    // listed decides what is served, not being present.
    fs::remove(fs::path(folder.path()) / "one.json");
    EXPECT_EQ(ids(), std::vector<std::string>{"two"});
    EXPECT_EQ(server->get("/ads/files/one.webm").status, 404);  // no longer listed
}

TEST_F(CampaignsOverHttp, BadDescriptionsAreLeftOutAndOnlyListedFilesAreServed) {
    campaign("good", "good.webm", "gggg");
    // This file lies in the campaign folder itself, so the plain request for it below fails for
    // not being a listed video.
    write("secret.txt", "private");
    write("broken.json", "{not json");
    write("climb.json", R"({"id":"climb","video":"../secret.txt"})");
    // The video it names exists, so the negative weight alone must keep this one out.
    write("noweight.json", R"({"id":"noweight","video":"good.webm","weight":-1})");
    write("novideo.json", R"({"id":"novideo","video":"missing.webm"})");
    EXPECT_EQ(ids(), std::vector<std::string>{"good"});
    // %2e%2e is ".." percent-encoded, so the climb is tried both plainly and in the form that
    // appears after decoding.
    for (const char* path : {"/ads/files/../secret.txt", "/ads/files/%2e%2e/secret.txt", "/ads/files/secret.txt",
                             "/ads/files/", "/ads/files/missing.webm", "/ads/nothing"})
        EXPECT_EQ(server->get(path).status, 404) << path;
}

TEST_F(CampaignsOverHttp, TheListingAndTheVideosAreReadOffTheCallingThread) {
    campaign("big", "big.webm", std::string(size_t{3} << 20, 'v'));
    for (const char* path : {"/ads/campaigns.json", "/ads/files/big.webm"}) {
        SCOPED_TRACE(path);
        std::promise<std::pair<std::thread::id, server::Answer>> answered;
        const std::string address = "127.0.0.1";
        // Calling the router without HTTP puts this test thread in the place of an I/O thread, so
        // its id can be compared with that of the thread running the callback.
        server->game().router().dispatch(server::HttpRequest{"GET", path, address}, [&](server::Answer a) {
            answered.set_value({std::this_thread::get_id(), std::move(a)});
        });
        auto future = answered.get_future();
        // The bounded wait turns an answer that does not come into a failure after ten seconds,
        // where get() alone would hang.
        ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        auto [thread, answer] = future.get();
        EXPECT_NE(thread, std::this_thread::get_id()) << "an I/O thread would have read the disk itself";
        EXPECT_EQ(answer.status, 200);
    }
    const Reply r = server->get("/ads/files/big.webm");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body.size(), size_t{3} << 20);
}

TEST(CampaignReaders, WhenTheirQueueIsFullARequestIsRefusedWith503AndALogLine) {
    TempDir folder;
    TestStore store{"sqlite"};
    auto config = ServerHarness::defaultConfig();
    config.campaignsFolder = folder.path();
    config.campaignReadQueue = 0;  // no room at all
    ServerHarness server(*store.store(), config);
    // With a queue of zero the very first request is refused, so the test needs no race to fill
    // it.
    EXPECT_EQ(server.get("/ads/campaigns.json").status, 503);
    EXPECT_TRUE(server.logContains("campaign request from 127.0.0.1 refused: the campaign readers are busy"));
    EXPECT_EQ(server.get("/healthz").status, 200) << "the rest is answered as ever";
}

TEST_F(CampaignsOverHttp, AMissingFolderListsNothing) {
    // The folder disappears after the server has started, and listing() still expects status 200.
    fs::remove_all(folder.path());
    EXPECT_TRUE(listing()["campaigns"].empty());
}

}  // namespace
