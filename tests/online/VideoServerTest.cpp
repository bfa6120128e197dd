// Rewarded videos end to end: the real game scene with the house video service, against a
// real vantro-server serving a clip the asset generator made.
#include "ServerProcess.h"
#include "harness/SceneHarness.h"

#include "engine/HouseVideoService.h"
#include "game/VideoAdListener.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "ui/ModalController.h"
#include "ui/StoreController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using testing_support::ServerProcess;
namespace fs = std::filesystem;

const std::string TEST_CLIP = VANTRO_BUILD_ASSETS_DIR "/Videos/testclip.webm";

struct Folder {
    Folder() {
        // mkdtemp replaces the six X's in place, so the string must be writable and holds the real
        // folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "vantro-videos-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        path = pattern;
    }
    ~Folder() {
        // The overload with an error code is used because a destructor must not throw; a failed
        // removal is ignored.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string path;
};

// A campaign folder holding the generated test clip, whole or cut to `keepFraction` of it.
void writeCampaign(const std::string& folder, double keepFraction = 1.0) {
    std::ifstream in(TEST_CLIP, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u) << TEST_CLIP;
    // Only the clip's bytes are cut. With keepFraction 0.5, a clip of 200000 bytes is served as
    // its first 100000, while clip.json below still describes it in the usual way.
    bytes.resize(static_cast<size_t>(bytes.size() * keepFraction));
    std::ofstream(fs::path(folder) / "clip.webm", std::ios::binary) << bytes;
    std::ofstream(fs::path(folder) / "clip.json")
        << nlohmann::json{{"id", "clip"}, {"title", "Clip"}, {"video", "clip.webm"}, {"weight", 1}}.dump();
}

// Builds the game scene around a HouseVideoService with a cache folder of its own. Members are
// destroyed in reverse order, so the harness goes before the folder its service writes to. service
// is a borrowed pointer, set when the factory runs, and must not be used once h is gone.
struct GameWithVideos {
    Folder cache;
    engine::HouseVideoService* service = nullptr;
    std::unique_ptr<SceneHarness> h;

    explicit GameWithVideos(const std::string& server, bool testMode = false) {
        SceneHarness::Config c;
        // The lambda keeps this, so the object has to stay where it was built; the server address
        // is copied into it.
        c.videos = [this, server](engine::Engine& e) {
            engine::HouseVideoService::Options o;
            o.serverAddress = server;
            o.cacheFolder = cache.path + "/Videos";
            o.testClip = TEST_CLIP;
            auto s = std::make_shared<engine::HouseVideoService>(e, o);
            service = s.get();
            return s;
        };
        h = std::make_unique<SceneHarness>(c);
        if (testMode) {
            VideoAdListener::instance->testMode = true;
        }
        // With the reachability answer fixed, the outcome doesn't depend on the network of the
        // machine that runs the test.
        h->engine().platform().setNetworkReachableOverride(true);
    }
    template <class F>
    bool stepUntil(F done, double realSeconds = 20) {
        // The limit counts real seconds, because the server process answers in real time whatever
        // the game's own clock does.
        return h->stepUntilReal(done, realSeconds);
    }
    bool ready() { return VideoAdListener::instance && VideoAdListener::instance->isReady(); }
};

// Follows one clip the whole way: campaign folder, server, cache, store entry, player, reward. The
// server is given a full 20 seconds to start, and its log is printed if it doesn't.
TEST(VideoServer, AServedClipBecomesReadyPlaysToItsEndAndGrantsTheRewardOnce) {
    Folder campaigns;
    writeCampaign(campaigns.path);
    ServerProcess server(20, {"--campaigns", campaigns.path});
    ASSERT_TRUE(server.running()) << server.log();
    GameWithVideos game(server.baseUrl());
    ASSERT_TRUE(game.stepUntil([&] { return game.ready(); })) << "no clip became ready";
    EXPECT_TRUE(fs::exists(game.cache.path + "/Videos/clip.webm"));

    // The store's earn-gems entry shows while a video is ready.
    auto& g = game.h->game();
    g.showStore(0);
    game.h->step();
    ASSERT_NE(game.h->scene().findObjectOfType<StoreController>(true), nullptr);
    EXPECT_TRUE(game.h->scene().findObjectOfType<StoreController>(true)->earnOnAdsEntry()->activeSelf());

    Settings::gemsValue = 7;
    game.h->scene().findObjectOfType<StoreController>(true)->EarnOnAds();
    ASSERT_TRUE(game.service->isShowing());
    // Taken once the video is showing, so the difference below covers just the playback.
    const double gameTimeAtStart = game.h->engine().time().timePrecise();
    ASSERT_TRUE(game.stepUntil([&] { return !game.service->isShowing(); }));
    // 3 s at 30 pictures a second, each shown; the game's own clock held meanwhile.
    EXPECT_GE(game.service->framesShown(), 88);
    // 3 × 30 makes 90 pictures; the range of 88 to 91 leaves a little room for timing at either
    // end.
    EXPECT_LE(game.service->framesShown(), 91);
    EXPECT_LT(game.h->engine().time().timePrecise() - gameTimeAtStart, 0.1);
    // 7 gems before and 50 for the video make 57.
    EXPECT_EQ(Settings::gemsValue, 57);
    EXPECT_EQ(game.h->countLog("videos: player closed: finished"), 1);
    // Three more seconds of play give a second, late grant the time to show up; the gems must
    // still be 57 and the watched line logged once.
    game.h->run(3);
    EXPECT_EQ(Settings::gemsValue, 57);
    EXPECT_EQ(game.h->countLog(" LISTENER ADD WATCHED: vantro.earnonvideoads.50"), 1);
    EXPECT_GE(game.h->engine().audio().played().size(), 1u);
}

// A clip cut in half still becomes ready, so the failure comes only during playback. The player
// must then close by itself, log the failure and leave the 7 gems alone.
TEST(VideoServer, ACutOffClipFailsAndGivesNothing) {
    Folder campaigns;
    writeCampaign(campaigns.path, 0.5);
    ServerProcess server(20, {"--campaigns", campaigns.path});
    ASSERT_TRUE(server.running()) << server.log();
    GameWithVideos game(server.baseUrl());
    ASSERT_TRUE(game.stepUntil([&] { return game.ready(); })) << "the first half of a clip still probes";
    Settings::gemsValue = 7;
    VantroUtils::EarnOnAds("gems");
    ASSERT_TRUE(game.service->isShowing());
    ASSERT_TRUE(game.stepUntil([&] { return !game.service->isShowing(); }));
    EXPECT_EQ(Settings::gemsValue, 7);
    EXPECT_EQ(game.h->countLog("The ad was failed to load."), 1);
    // No product name is given here, so a reward of another kind would be counted too.
    EXPECT_EQ(game.h->countLog(" LISTENER ADD WATCHED"), 0);
}

TEST(VideoServer, WithTheServerStoppedNothingIsReadyAndTheOfferSaysSo) {
    Folder campaigns;
    writeCampaign(campaigns.path);
    ServerProcess server(20, {"--campaigns", campaigns.path});
    ASSERT_TRUE(server.running()) << server.log();
    // The address has to be read before stop(), which sets the port to 0 and would leave baseUrl()
    // pointing at port 0.
    const std::string address = server.baseUrl();
    server.stop();
    GameWithVideos game(address);
    // Waits for the listing to fail, so that the check for readiness comes after the attempt and
    // not before it.
    game.stepUntil([&] { return game.h->countLog("videos: no campaign listing") > 0; }, 10);
    EXPECT_FALSE(game.ready());
    auto& g = game.h->game();
    VantroUtils::EarnOnAds("gems");
    game.h->step();
    EXPECT_TRUE(game.h->scene().findObjectOfType<ModalController>(true)->isModalVisible());
    EXPECT_EQ(game.h->scene().findObjectOfType<ModalController>(true)->messageID, "EARNGEMS");
    EXPECT_EQ(game.h->scene().findObjectOfType<ModalController>(true)->modalDialogYesNoText->text, g.tr("GAME.MODAL.ADNOTAVAILABLE.TRYAGAIN"));
}

// Runs the game binary itself rather than the scene harness. A script presses the buttons, and the
// results are read from the state dump, the log and the prefs folder.
TEST(VideoServer, TheHeadlessGameWatchesAServedClipForFreeGemsFromItsHomeScreen) {
    Folder campaigns, run;
    writeCampaign(campaigns.path);
    ServerProcess server(20, {"--campaigns", campaigns.path});
    ASSERT_TRUE(server.running()) << server.log();
    const std::string script = run.path + "/free-gems.txt";
    // The last wait of 5 seconds has to outlast the clip of 3 seconds, or the script would end
    // before the reward.
    std::ofstream(script) << "wait 1\nclick earngemsBTN\nwait 1\nclick YesBTN\nwait 5\n";
    const std::string state = run.path + "/state.json", log = run.path + "/game.log";
    // Single quotes keep the paths whole in the shell, and both output streams go to one log,
    // which the checks below print when they fail.
    const std::string cmd = std::string("'") + VANTRO_GAME_BINARY + "' --headless --seed 7 --date 2025-03-12 --prefs '" +
                            run.path + "/prefs' --server " + server.baseUrl() + " --script '" + script +
                            "' --dump-state '" + state + "' >'" + log + "' 2>&1";
    // std::system returns when the game has ended, so the dump and the log are complete when they
    // are read.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(state);
    const auto dump = nlohmann::json::parse(in, nullptr, false);
    std::ifstream logIn(log);
    const std::string lines((std::istreambuf_iterator<char>(logIn)), std::istreambuf_iterator<char>());
    EXPECT_EQ(dump["settings"]["gemsValue"], 550) << lines;
    EXPECT_NE(lines.find("videos: player closed: finished after 90 pictures"), std::string::npos) << lines;
    // In the game binary the video cache lies inside the folder given with --prefs.
    EXPECT_TRUE(fs::exists(run.path + "/prefs/Videos/clip.webm"));
}

TEST(VideoServer, TestModePlaysTheThreeSecondTestClipWithoutAServer) {
    GameWithVideos game("", true);
    // The listener started the service before the test could set its flag: start it again.
    game.service->initialize("test", true);
    ASSERT_TRUE(game.stepUntil([&] { return game.ready(); }));
    // Starts from zero, so the count of 1 at the end is this video's reward alone.
    Settings::bonusContinueCount = 0;
    VantroUtils::EarnOnAds("continues");
    // This wait would also end at once if no video had started; the picture count on the next line
    // tells the two cases apart.
    ASSERT_TRUE(game.stepUntil([&] { return !game.service->isShowing(); }));
    EXPECT_NEAR(game.service->framesShown(), 90, 2);
    EXPECT_EQ(Settings::bonusContinueCount, 1);
}

}  // namespace
