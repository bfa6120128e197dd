// The house video service against a stand-in campaign server: which campaign it picks, when
// it asks again after a failure, and that a clip already in the data folder is not fetched
// a second time.
#include "harness/StandInServer.h"
#include "harness/TempFolder.h"

#include "engine/Engine.h"
#include "engine/HouseVideoService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>

namespace {

namespace fs = std::filesystem;
using engine::HouseVideoService;

const std::string TEST_CLIP = VANTRO_BUILD_ASSETS_DIR "/Videos/testclip.webm";

std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PickWeighted, ADrawFallsInTheWeightsLaidEndToEnd) {
    struct Row {
        std::vector<double> weights;
        double draw;
        size_t picked;
    };
    const Row rows[] = {
        {{3, 1}, 0.0, 0},    {{3, 1}, 2.999, 0},  {{3, 1}, 3.0, 1},
        {{3, 1}, 3.999, 1},  {{3, 1}, 4.0, 1},  // a draw at the very end (rounding) still picks one
        {{1, 1, 2}, 1.5, 1}, {{1, 1, 2}, 2.0, 2}, {{0.5}, 0.25, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(HouseVideoService::pickWeighted(r.weights, r.draw), r.picked) << r.draw;
}

TEST(PickWeighted, OverManyDrawsEachCampaignComesUpInProportionToItsWeight) {
    const std::vector<double> weights{6, 3, 1};
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> draw(0, 10);
    std::vector<int> count(3);
    constexpr int DRAWS = 20000;
    for (int i = 0; i < DRAWS; ++i) ++count[HouseVideoService::pickWeighted(weights, draw(rng))];
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(count[i] / double(DRAWS), weights[i] / 10, 0.015) << i;
}

// A campaign server with the listing a test writes; it counts what is asked of it.
struct CampaignServer {
    std::string clip = readAll(TEST_CLIP);
    std::mutex mutex;
    nlohmann::json listing = {{"campaigns", nlohmann::json::array()}};
    int failListings = 0;  // the first this many listing requests answer 500
    std::atomic<int> listings{0};
    std::map<std::string, int> downloads;
    StandInServer http{[this](httplib::Server& s) {
        s.Get("/ads/campaigns.json", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex);
            if (++listings <= failListings) {
                res.status = 500;
                return;
            }
            res.set_content(listing.dump(), "application/json");
        });
        s.Get(R"(/ads/files/([a-z0-9.-]+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            ++downloads[req.matches[1]];
            res.set_content(clip, "video/webm");
        });
    }};

    void add(const std::string& id, double weight) {
        std::lock_guard lock(mutex);
        listing["campaigns"].push_back({{"id", id}, {"title", id}, {"video", id + ".webm"}, {"weight", weight}, {"bytes", clip.size()}});
    }
    int downloadsOf(const std::string& video) {
        std::lock_guard lock(mutex);
        return downloads.count(video) ? downloads[video] : 0;
    }
};

// An engine with nothing but the house service, its frames waiting for the service's work
// as the headless game's do.
struct Game {
    engine::Engine e;
    std::shared_ptr<HouseVideoService> videos;
    Game(const std::string& server, const std::string& cache) {
        e.registerScene("empty", [](engine::Scene&) {});
        e.loadScene("empty");
        HouseVideoService::Options o;
        o.serverAddress = server;
        o.cacheFolder = cache;
        o.waitForWork = true;
        videos = std::make_shared<HouseVideoService>(e, o);
        e.setRewardedVideos(videos);
        videos->initialize("test", false);
    }
    bool ready() const { return videos->isReady("rewardedVideo"); }
    /// Frames of `dt` seconds until `seconds` of real time have passed on the game's clock.
    void run(double seconds, double dt = 0.5) {
        for (double t = 0; t < seconds; t += dt) e.frame(dt);
    }
};

struct HouseVideos : ::testing::Test {
    TempFolder cache;
    CampaignServer server;
    void SetUp() override { ASSERT_GT(server.clip.size(), 1000u) << TEST_CLIP; }
};

TEST_F(HouseVideos, ACampaignWithoutWeightIsNeverPickedAndTheOtherIsFetchedAndProbed) {
    server.add("never", 0);
    server.add("always", 1);
    Game g(server.http.baseUrl(), cache.str());
    g.run(2);
    EXPECT_TRUE(g.ready());
    EXPECT_EQ(g.videos->campaignTitle(), "") << "titled once it shows";
    EXPECT_EQ(server.downloadsOf("always.webm"), 1);
    EXPECT_EQ(server.downloadsOf("never.webm"), 0);
    EXPECT_TRUE(fs::exists(cache.file("always.webm")));
}

TEST_F(HouseVideos, AFailedListingIsAskedForAgainSixtySecondsLaterAndNotBefore) {
    server.failListings = 1;
    server.add("clip", 1);
    Game g(server.http.baseUrl(), cache.str());
    g.run(1);
    EXPECT_EQ(server.listings, 1);
    EXPECT_FALSE(g.ready());
    g.run(58);  // 59 s after the first request
    EXPECT_EQ(server.listings, 1) << "asked again too early";
    EXPECT_FALSE(g.ready());
    g.run(1.5);
    EXPECT_EQ(server.listings, 2);
    g.run(2);  // the download and the probe
    EXPECT_TRUE(g.ready());
    g.run(120);
    EXPECT_EQ(server.listings, 2) << "a ready clip needs no listing";
}

TEST_F(HouseVideos, AClipAlreadyCachedWholeIsNotFetchedAgainButACutOneIs) {
    server.add("clip", 1);
    {
        Game first(server.http.baseUrl(), cache.str());
        first.run(2);
        ASSERT_TRUE(first.ready());
    }
    ASSERT_EQ(server.downloadsOf("clip.webm"), 1);
    {
        Game again(server.http.baseUrl(), cache.str());
        again.run(2);
        EXPECT_TRUE(again.ready());
        EXPECT_EQ(server.downloadsOf("clip.webm"), 1) << "the cached copy is used";
    }
    fs::resize_file(cache.file("clip.webm"), server.clip.size() / 2);
    Game afterCut(server.http.baseUrl(), cache.str());
    afterCut.run(2);
    EXPECT_TRUE(afterCut.ready());
    EXPECT_EQ(server.downloadsOf("clip.webm"), 2) << "a copy of the wrong length is fetched again";
    EXPECT_EQ(fs::file_size(cache.file("clip.webm")), server.clip.size());
}

}  // namespace
