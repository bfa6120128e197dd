// The rewarded-video player drawn over the real game: the clip's picture fills the screen, the
// countdown and the close button sit on top, and the close button closes it as skipped.
// Also the video offers as the player meets them. Set VANTRO_SHOTS to a folder to keep the
// pictures.
#include "harness/SceneHarness.h"
#include "harness/TempFolder.h"
#include "harness/ScriptedVideoService.h"

#include "engine/HouseVideoService.h"
#include "game/ContinueController.h"
#include "game/VideoAdListener.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "render/GameWindow.h"
#include "render/OffscreenRenderer.h"
#include "ui/StoreController.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

const std::string TRAILER = VANTRO_BUILD_ASSETS_DIR "/Campaigns/trailer-hearts.webm";

void shoot(SceneHarness& h, render::OffscreenRenderer& r, const std::string& name) {
    std::string error;
    ASSERT_TRUE(r.render(h.engine(), error)) << error;
    if (const char* dir = std::getenv("VANTRO_SHOTS")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(r.savePng(std::string(dir) + "/" + name + ".png", error)) << error;
    }
}

struct PlayerOnScreen : ::testing::Test {
    TempFolder cache;  // the clip's sound track is extracted here
    engine::HouseVideoService* player = nullptr;
    std::unique_ptr<SceneHarness> h;
    render::OffscreenRenderer r;

    virtual std::string lang() const { return "en"; }
    void SetUp() override {
        SceneHarness::Config c;
        c.lang = lang();
        c.videos = [this](engine::Engine& e) {
            engine::HouseVideoService::Options o;
            o.testClip = TRAILER;  // a full-size trailer where test mode plays its clip
            o.cacheFolder = cache.str();
            auto s = std::make_shared<engine::HouseVideoService>(e, o);
            player = s.get();
            return s;
        };
        h = std::make_unique<SceneHarness>(c);
        player->initialize("test", true);
        ASSERT_TRUE(h->stepUntilReal([&] { return VideoAdListener::instance->isReady(); }));
        VantroUtils::EarnOnAds("gems");
        ASSERT_TRUE(player->isShowing());
    }
    void playUntilSecondsLeft(int left) {
        ASSERT_TRUE(h->stepUntilReal([&] { return player->secondsLeft() <= left || !player->isShowing(); }));
    }
};

TEST_F(PlayerOnScreen, TheClipCoversTheGameWithItsCountdownAndCloseButton) {
    const int gems = Settings::gemsValue;
    playUntilSecondsLeft(10);
    ASSERT_TRUE(player->isShowing());
    shoot(*h, r, "video-overlay");
    EXPECT_GT(r.distinctColours(), 20);
    const auto close = engine::HouseVideoService::closeButton(h->engine().screen().width, h->engine().screen().height);
    // The cross is drawn through the button's centre.
    const auto mid = r.pixel(static_cast<int>(close.x + close.w / 2), static_cast<int>(close.y + close.h / 2));
    EXPECT_GT(mid.r + mid.g + mid.b, 600);
    EXPECT_EQ(Settings::gemsValue, gems);
}

TEST_F(PlayerOnScreen, AFrameIsDrawnAgainOnlyWhenThePictureOrTheCountdownMoved) {
    playUntilSecondsLeft(10);
    shoot(*h, r, "video-overlay-first");
    const render::Viewport all{0, 0, r.width(), r.height()};
    ASSERT_NE(r.video(), nullptr);
    EXPECT_TRUE(r.video()->wouldDrawTheSame(h->engine(), all)) << "nothing moved since it was drawn";
    EXPECT_FALSE(r.video()->wouldDrawTheSame(h->engine(), {0, 0, r.width() / 2, r.height() / 2})) << "another viewport";
    const long serial = player->frameSerial();
    const long uploads = r.video()->uploads();
    ASSERT_TRUE(h->stepUntilReal([&] { return player->frameSerial() != serial; }));
    EXPECT_FALSE(r.video()->wouldDrawTheSame(h->engine(), all)) << "a new picture is due";
    shoot(*h, r, "video-overlay-next");
    EXPECT_EQ(r.video()->uploads(), uploads + 1);
    shoot(*h, r, "video-overlay-next");
    EXPECT_EQ(r.video()->uploads(), uploads + 1) << "the same picture is not uploaded twice";
    player->closeByPlayer();
    h->step();
    EXPECT_FALSE(r.video()->wouldDrawTheSame(h->engine(), all)) << "no player: the game draws";
}

TEST_F(PlayerOnScreen, TheCloseButtonSkipsAndTheGameGetsItsInputBack) {
    playUntilSecondsLeft(11);
    const auto close = engine::HouseVideoService::closeButton(h->engine().screen().width, h->engine().screen().height);
    const auto gemsBefore = Settings::gemsValue;
    h->engine().input().pressPointer({close.x + close.w / 2, close.y + close.h / 2});
    h->step();
    h->engine().input().releasePointer({close.x + close.w / 2, close.y + close.h / 2});
    h->step();
    EXPECT_FALSE(player->isShowing());
    EXPECT_EQ(h->countLog("The ad was skipped before reaching the end."), 1);
    EXPECT_EQ(Settings::gemsValue, gemsBefore);
}

// The player in a real window (on the dummy video driver): presented when its picture or
// countdown moves, not at every display frame, and at once when the window is uncovered.
struct PlayerInAWindow : PlayerOnScreen {
    render::GameWindow window;
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(window.open({}, error)) << error;
        PlayerOnScreen::SetUp();
        window.pollEvents(h->engine());
    }
};

TEST_F(PlayerInAWindow, OnlyFramesWithANewPictureOrCountdownArePresented) {
    playUntilSecondsLeft(10);
    window.drawAndPresent(h->engine());
    const long presentsBefore = window.presents();
    const int picturesBefore = player->framesShown();
    const int secondsBefore = player->secondsLeft();
    // A second at 60 frames a second, over a clip of 30. The decoder is a thread of its own
    // and the clip's clock waits for it, so on a loaded machine display frames go on (within
    // a wall-clock bound) until pictures have come too.
    constexpr int DISPLAY_FRAMES = 60;
    constexpr int PICTURES_AT_LEAST = 10;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int displayFrames = 0;
    while (displayFrames < DISPLAY_FRAMES ||
           (player->framesShown() - picturesBefore < PICTURES_AT_LEAST && std::chrono::steady_clock::now() < giveUp)) {
        h->step();
        window.drawAndPresent(h->engine());
        ++displayFrames;
        if (displayFrames >= DISPLAY_FRAMES) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(player->isShowing());
    const long presented = window.presents() - presentsBefore;
    const int pictures = player->framesShown() - picturesBefore;
    const int countdownSteps = secondsBefore - player->secondsLeft();
    EXPECT_GE(pictures, PICTURES_AT_LEAST) << "in " << displayFrames << " display frames";
    EXPECT_LE(presented, pictures + countdownSteps);
    EXPECT_LT(presented, displayFrames);

    window.drawAndPresent(h->engine());
    const long still = window.presents();
    window.drawAndPresent(h->engine());
    EXPECT_EQ(window.presents(), still) << "nothing moved";
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(window.sdlWindow());
    SDL_PushEvent(&e);
    window.pollEvents(h->engine());
    window.drawAndPresent(h->engine());
    EXPECT_EQ(window.presents(), still + 1) << "uncovered: drawn again";
}

// The player over the game in another language: the same picture, countdown and close button.
struct PlayerInLanguage : PlayerOnScreen, ::testing::WithParamInterface<const char*> {
    std::string lang() const override { return GetParam(); }
};

TEST_P(PlayerInLanguage, TheClipPlaysOverTheGame) {
    playUntilSecondsLeft(8);
    ASSERT_TRUE(player->isShowing());
    shoot(*h, r, std::string("video-playing-") + GetParam());
    EXPECT_GT(r.distinctColours(), 20);
    EXPECT_EQ(player->secondsLeft(), 8);
}

INSTANTIATE_TEST_SUITE_P(Languages, PlayerInLanguage, ::testing::Values("pl"));

// The offers a player meets while a video is ready, in two languages.
class VideoOffers : public ::testing::TestWithParam<const char*> {};

TEST_P(VideoOffers, TheStoreEntryTheFreeGemsQuestionAndTheContinueOption) {
    auto videos = std::make_shared<ScriptedVideoService>();
    videos->ready = true;
    SceneHarness::Config c;
    c.lang = GetParam();
    c.videos = [videos](engine::Engine&) { return videos; };
    SceneHarness h(c);
    auto& g = h.game();
    render::OffscreenRenderer r;
    const std::string lang = GetParam();

    g.showStore(0);
    h.run(1.5);
    EXPECT_TRUE(h.scene().findObjectOfType<StoreController>(true)->earnOnAdsEntry()->activeSelf());
    shoot(h, r, "video-offer-store-" + lang);
    h.scene().findObjectOfType<StoreController>(true)->hideStore(false);
    h.run(1);

    g.gameMenuClick(GameControllerScript::EARN_GEMS_COMMAND);
    h.run(1);
    shoot(h, r, "video-offer-freegems-" + lang);
    g.CloseModalYesNo();
    h.run(1);

    Settings::freePlayWheelName = "Circle";
    Settings::freePlayWheelColors = 3;
    g.restartInFreeplayMode();
    h.throwBall(false);
    g.continueController()->showContinue();
    h.run(1);
    EXPECT_FALSE(g.continueController()->videoAdContinueDisabled->activeSelf());
    shoot(h, r, "video-offer-continue-" + lang);

    // And the same two with no video ready.
    videos->ready = false;
    g.continueController()->hideContinue(false);
    h.run(1);
    g.continueController()->showContinue();
    h.run(1);
    EXPECT_TRUE(g.continueController()->videoAdContinueDisabled->activeSelf());
    shoot(h, r, "video-offer-continue-notready-" + lang);
    g.continueController()->hideContinue(false);
    h.run(1);
    g.showStore(0);
    h.run(1.5);
    EXPECT_FALSE(h.scene().findObjectOfType<StoreController>(true)->earnOnAdsEntry()->activeSelf());
    shoot(h, r, "video-offer-store-notready-" + lang);
}

INSTANTIATE_TEST_SUITE_P(Languages, VideoOffers, ::testing::Values("en", "pl"));

}  // namespace
