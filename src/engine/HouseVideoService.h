// The rewarded-video service of the desktop and headless builds: house campaigns listed by
// the game's server, one clip downloaded into the data folder and probed before it counts as
// ready, and a full-screen player fed by a decoder thread through a bounded frame queue.
// The main thread only takes finished pictures off the queue; headless runs count them.
#pragma once
#include "engine/Http.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/RewardedVideoService.h"
#include "engine/VideoDecoder.h"

#include <future>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Engine;
class GameObject;

/// A rectangle in screen pixels, origin top-left.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

class HouseVideoService : public RewardedVideoService {
public:
    struct Options {
        std::string serverAddress;  // "http://127.0.0.1:8765"; "" : no server, nothing ready
        std::string cacheFolder;    // where downloaded clips are kept
        std::string testClip;       // played in test mode instead of any campaign
        size_t queueFrames = 6;     // decoded pictures held at most
        size_t maxClipBytes = size_t{48} << 20;
        double listingRetrySeconds = 60;
        /// Headless runs outpace real time: each frame waits for the downloads and the probe
        /// under way, so a script sees the same videos ready whatever the machine's speed.
        bool waitForWork = false;
    };
    static constexpr const char* LISTING_PATH = "/ads/campaigns.json";
    static constexpr const char* FILES_PATH = "/ads/files/";

    HouseVideoService(Engine& engine, Options options);
    ~HouseVideoService() override;

    bool isSupported() const override { return videoDecodingAvailable(); }
    bool isInitialized() const override { return initialized_; }
    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placement) const override;
    void show(const std::string& placement, ResultCallback done) override;
    bool isShowing() const override { return playback_ != nullptr; }
    void beforeFrame(Input& input) override;

    /// The picture to show now (null before the first one).
    const VideoFrame* currentFrame() const;
    /// Grows by one whenever currentFrame() changes: a renderer uploads only then.
    long frameSerial() const { return frameSerial_; }
    /// Whole seconds left in the clip, rounded up.
    int secondsLeft() const;
    /// Pictures taken off the queue in the current or last showing.
    int framesShown() const { return framesShown_; }
    /// Decoded pictures waiting now; never more than Options::queueFrames.
    size_t framesQueued() const;
    /// The title of the campaign ready or showing.
    const std::string& campaignTitle() const { return title_; }
    /// Where the close button sits on a screen of that size.
    static PixelRect closeButton(int screenWidth, int screenHeight);
    /// Closes the player as the close button does.
    void closeByPlayer();

private:
    struct Playback;
    void fetchListing();
    void onListing(const HttpRequest& reply);
    void onClip(const HttpRequest& reply, const std::string& file);
    void prepare(const std::string& file);
    void advance(double seconds);
    void close(ShowResult result);

    Engine& engine_;
    Options options_;
    bool initialized_ = false, testMode_ = false;
    HttpHandle listing_, download_;
    std::string downloadFile_;
    double nextListingAt_ = 0;
    std::string title_, pendingTitle_;
    struct Prepared {
        std::string file, wav;
        VideoInfo info;
    };
    std::future<Prepared> preparing_;
    std::optional<Prepared> ready_;
    std::unique_ptr<Playback> playback_;
    long frameSerial_ = 0;
    int framesShown_ = 0;
};

}  // namespace engine
