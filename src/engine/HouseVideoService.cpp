/*
 * Gets a rewarded clip ready ahead of time, plays it over the game and reports how it ended. The
 * steps form a chain: campaign listing, weighted choice, download or cached file, probing on a
 * worker thread, then a ready clip that show can start. beforeFrame drives it and must run each
 * frame before the game reads its input, because replies and the worker's result are picked up
 * only there. Test mode skips the listing and the download. The ready clip is kept after it has
 * played, so it can be shown again, and no new listing is fetched while it is held.
 */
#include "engine/HouseVideoService.h"

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace engine {
namespace fs = std::filesystem;

const char* showResultName(ShowResult result) {
    switch (result) {
    case ShowResult::Finished: return "finished";
    case ShowResult::Skipped: return "skipped";
    case ShowResult::Failed: return "failed";
    }
    return "failed";
}

namespace {

constexpr size_t LISTING_LIMIT_BYTES = 64 * 1024;
constexpr int MAX_CAMPAIGNS = 64;

// Campaign ids name files in the data folder: only letters, digits, "-" and "_" pass.
bool safeId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

}  // namespace

// The decoder is handed the queue, so the queue is declared first: it is built before the decoder
// and destroyed after it.
struct HouseVideoService::Playback {
    Playback(const std::string& file, size_t frames) : queue(frames), decoder(file, queue) {}
    VideoFrameQueue queue;
    VideoDecoder decoder;
    std::optional<VideoFrame> current;
    double clock = 0;  // seconds of the clip shown
    double duration = 0, frameSeconds = 1.0 / 30;
    ResultCallback done;
    AudioClip sound;
    GameObject* soundObject = nullptr;
};

HouseVideoService::HouseVideoService(Engine& engine, Options options) : engine_(engine), options_(std::move(options)) {}

HouseVideoService::~HouseVideoService() {
    // A clip still playing is dropped here without its callback being called.
    playback_.reset();
    if (preparing_.valid()) preparing_.wait();
}

void HouseVideoService::initialize(const std::string& gameId, bool testMode) {
    initialized_ = true;
    testMode_ = testMode;
    Log::line("videos: house service for " + gameId + (testMode ? " in test mode" : ""));
    if (testMode) {
        pendingTitle_ = "Test clip";
        prepare(options_.testClip);
    } else {
        fetchListing();
    }
}

void HouseVideoService::fetchListing() {
    // Set before anything can fail. A failure at any later step just leaves the chain empty, and
    // beforeFrame asks for the listing again once this time has come.
    nextListingAt_ = engine_.time().realtimePrecise() + options_.listingRetrySeconds;
    if (options_.serverAddress.empty()) return;
    listing_ = engine_.http().get(options_.serverAddress + LISTING_PATH, LISTING_LIMIT_BYTES);
}

void HouseVideoService::onListing(const HttpRequest& reply) {
    if (!reply.error().empty()) {
        Log::line("videos: no campaign listing: " + reply.error());
        return;
    }
    struct Campaign {
        std::string id, title, video;
        double weight;
        long long bytes;
    };
    std::vector<Campaign> campaigns;
    double total = 0;
    try {
        auto doc = nlohmann::json::parse(reply.text());
        for (auto& c : doc.at("campaigns")) {
            if (campaigns.size() >= MAX_CAMPAIGNS) break;
            // A missing weight counts as 1 and a missing size as -1, meaning unknown. A field of
            // the wrong type throws, which discards the whole listing, not just that entry.
            Campaign k{c.value("id", ""), c.value("title", ""), c.value("video", ""), c.value("weight", 1.0),
                       c.value("bytes", -1LL)};
            // Written as !(weight > 0) so that NaN is refused too; a single NaN would spoil the
            // total. A refused entry is skipped and the others still count.
            if (!safeId(k.id) || k.video.empty() || !(k.weight > 0) || k.weight > 1e6) continue;
            total += k.weight;
            campaigns.push_back(std::move(k));
        }
    } catch (const std::exception& e) {
        Log::line(std::string("videos: unreadable campaign listing: ") + e.what());
        return;
    }
    if (campaigns.empty()) {
        Log::line("videos: the server lists no campaign");
        return;
    }
    std::vector<double> weights;
    for (auto& c : campaigns) weights.push_back(c.weight);
    std::mt19937 rng(std::random_device{}());
    const Campaign* chosen = &campaigns[pickWeighted(weights, std::uniform_real_distribution<double>(0, total)(rng))];
    std::error_code ec;
    fs::create_directories(options_.cacheFolder, ec);
    const std::string file = (fs::path(options_.cacheFolder) / (chosen->id + ".webm")).string();
    pendingTitle_ = chosen->title;
    // A stored clip is reused only when its size equals the listed one exactly. With an unknown
    // size it is downloaded again each time.
    if (chosen->bytes > 0 && fs::exists(file, ec) && static_cast<long long>(fs::file_size(file, ec)) == chosen->bytes) {
        prepare(file);
        return;
    }
    download_ = engine_.http().get(options_.serverAddress + FILES_PATH + Http::formEncode(chosen->video),
                                   options_.maxClipBytes);
    downloadFile_ = file;
}

void HouseVideoService::onClip(const HttpRequest& reply, const std::string& file) {
    if (!reply.error().empty()) {
        Log::line("videos: clip download failed: " + reply.error());
        return;
    }
    // Written beside and renamed, so a cut-off write never passes for a whole clip.
    const std::string part = file + ".part";
    {
        // The inner block closes the stream, and so flushes it, before the file is renamed.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reply.text().data(), static_cast<std::streamsize>(reply.text().size()));
        if (!out.good()) {
            Log::line("videos: cannot write " + part);
            return;
        }
    }
    std::error_code ec;
    fs::rename(part, file, ec);
    if (ec) {
        Log::line("videos: cannot keep " + file + ": " + ec.message());
        return;
    }
    prepare(file);
}

void HouseVideoService::prepare(const std::string& file) {
    // One preparation at a time: a call made while another is pending is dropped.
    if (preparing_.valid()) return;
    // Probing and taking the sound track out decode a little: a worker does it.
    std::error_code ec;
    fs::create_directories(options_.cacheFolder, ec);
    const std::string wav = (fs::path(options_.cacheFolder) / (fs::path(file).stem().string() + ".wav")).string();
    // The worker gets copies of the two paths and never touches this object; its result comes back
    // only through the future, so no lock is needed.
    preparing_ = std::async(std::launch::async, [file, wav] {
        Prepared p;
        p.file = file;
        p.info = probeVideo(file);
        if (p.info.ok && p.info.hasAudio) {
            p.wav = wav;
            std::string error;
            // A clip whose sound cannot be taken out is still accepted and plays silently.
            if (!extractAudioToWav(file, p.wav, error)) p.wav.clear();
        }
        return p;
    });
}

bool HouseVideoService::isReady(const std::string& placement) const {
    return initialized_ && placement == "rewardedVideo" && ready_.has_value() && !playback_;
}

void HouseVideoService::show(const std::string& placement, ResultCallback done) {
    if (!isReady(placement)) {
        // A refusal answers at once, before show returns; otherwise the callback comes later, from
        // close.
        if (done) done(ShowResult::Failed);
        return;
    }
    playback_ = std::make_unique<Playback>(ready_->file, options_.queueFrames);
    playback_->done = std::move(done);
    playback_->duration = ready_->info.duration;
    if (ready_->info.frameRate > 0) playback_->frameSeconds = 1.0 / ready_->info.frameRate;
    title_ = pendingTitle_;
    framesShown_ = 0;
    Log::line("videos: showing " + title_ + " (" + std::to_string(ready_->info.width) + "x" +
              std::to_string(ready_->info.height) + ", " + std::to_string(ready_->info.duration) + " s)");
    if (!ready_->wav.empty() && engine_.currentScene()) {
        playback_->sound = AudioClip{"rewarded_video", ready_->wav, static_cast<float>(ready_->info.duration)};
        GameObject& o = engine_.scene().create("RewardedVideoSound");
        // A scene change during the clip must not take the sound away.
        o.setKeepAcrossScenes(true);
        auto& src = o.addComponent<AudioSource>();
        // The source points at a clip owned by the playback, so close has to detach it before the
        // playback is destroyed.
        src.clip = &playback_->sound;
        src.play();
        playback_->soundObject = &o;
    }
}

void HouseVideoService::beforeFrame(Input& input) {
    if (options_.waitForWork) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        auto pending = [&] { return (listing_ && !listing_->isDone()) || (download_ && !download_->isDone()); };
        while (pending() && std::chrono::steady_clock::now() < giveUp) {
            // The engine's pollers run inside a frame, and this loop holds the frame back, so it
            // has to move the requests along itself. After 60 seconds it stops waiting and the
            // frame goes on.
            engine_.http().poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (preparing_.valid()) preparing_.wait();
    }
    if (listing_ && listing_->isDone()) {
        // Moving the reply out empties listing_, so it is handled once and no longer holds up the
        // retry below.
        auto reply = std::move(listing_);
        onListing(*reply);
    }
    if (download_ && download_->isDone()) {
        auto reply = std::move(download_);
        onClip(*reply, downloadFile_);
    }
    // A zero wait only asks whether the worker is done. get() then leaves the future invalid,
    // which lets prepare start another.
    if (preparing_.valid() && preparing_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        Prepared p = preparing_.get();
        if (p.info.ok) {
            ready_ = std::move(p);
            Log::line("videos: a clip is ready (" + ready_->file + ")");
        } else {
            Log::line("videos: clip refused: " + p.info.error);
        }
    }
    // A new listing is asked for only when the whole chain is idle, so a slow download is not
    // overtaken by a second choice.
    if (initialized_ && !testMode_ && !ready_ && !listing_ && !download_ && !preparing_.valid() &&
        engine_.time().realtimePrecise() >= nextListingAt_)
        fetchListing();
    if (!playback_) return;
    const PixelRect closeRect = closeButton(engine_.screen().width, engine_.screen().height);
    // Read before the reset below wipes the pointer state.
    const bool closeHit = input.pointerDown() && closeRect.contains(input.pointerPosition());
    input.reset();  // the game under the player sees nothing of this frame
    if (closeHit) {
        close(ShowResult::Skipped);
        return;
    }
    advance(engine_.time().unscaledDeltaTime());
}

void HouseVideoService::advance(double seconds) {
    Playback& p = *playback_;
    const double target = p.clock + seconds;
    if (options_.waitForWork) {
        // Headless: the picture due is waited for, so every run shows the whole clip.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!p.decoder.done() && !p.queue.frontPts() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Takes every picture that is due and keeps the last. With pictures at 0.03, 0.07 and 0.10 s
    // and a target of 0.10, the third stays on screen, though all three count in framesShown_. The
    // buffer of each replaced picture goes back to the queue.
    while (auto pts = p.queue.frontPts()) {
        if (*pts > target) break;
        if (p.current) p.queue.recycle(std::move(p.current->argb));
        p.current = p.queue.tryPop();
        ++frameSerial_;
        ++framesShown_;
    }
    // When the current picture's time is up: one at 2.00 s in a 25 fps clip lasts until 2.04.
    const double shownUntil = p.current ? p.current->pts + p.frameSeconds : 0;
    // With the clock at 2.01, the picture lasting until 2.04 and a target of 2.10, the clock stops
    // at 2.04. The inner max keeps it from ever going backwards.
    if (p.queue.size() == 0 && !p.decoder.done()) {
        // The decoder is behind: the picture holds rather than the clock running ahead of it.
        p.clock = std::min(target, std::max(p.clock, shownUntil));
        return;
    }
    p.clock = target;
    // Pictures already queued are shown before a decoder failure is reported, and the last one
    // gets its full time before the clip counts as finished. close destroys the playback, so p
    // must not be used after it.
    if (p.decoder.done() && p.queue.size() == 0) {
        if (p.decoder.failed()) {
            Log::line("videos: the clip cannot be played: " + p.decoder.error());
            close(ShowResult::Failed);
        } else if (p.clock >= std::max(shownUntil, 0.0)) {
            close(ShowResult::Finished);
        }
    }
}

void HouseVideoService::closeByPlayer() {
    if (playback_) close(ShowResult::Skipped);
}

void HouseVideoService::close(ShowResult result) {
    // Moved out first because the reset below destroys its holder. It is called last, when no
    // playback is left, so the callback may itself call show.
    ResultCallback done = std::move(playback_->done);
    if (playback_->soundObject) {
        if (auto* src = playback_->soundObject->getComponent<AudioSource>()) {
            src->stop();
            // The sound object may outlive the playback until destroyed objects are freed, so it
            // must not keep a pointer to the clip.
            src->clip = nullptr;
        }
        engine_.scene().destroy(*playback_->soundObject);
    }
    Log::line(std::string("videos: player closed: ") + showResultName(result) + " after " +
              std::to_string(framesShown_) + " pictures");
    playback_.reset();
    if (done) done(result);
}

const VideoFrame* HouseVideoService::currentFrame() const {
    return playback_ && playback_->current ? &*playback_->current : nullptr;
}

size_t HouseVideoService::framesQueued() const { return playback_ ? playback_->queue.size() : 0; }

int HouseVideoService::secondsLeft() const {
    if (!playback_) return 0;
    // The small subtraction absorbs rounding: 5.0000001 seconds left reads 5, not 6. The clock can
    // pass the listed duration, which then reads 0.
    return std::max(0, static_cast<int>(std::ceil(playback_->duration - playback_->clock - 1e-6)));
}

size_t HouseVideoService::pickWeighted(const std::vector<double>& weights, double draw) {
    for (size_t i = 0; i < weights.size(); ++i) {
        // For weights 1 and 3, a draw of 2.5 passes the first, leaves 1.5 and lands on the second,
        // so the second is picked three times in four.
        if (draw < weights[i]) return i;
        draw -= weights[i];
    }
    // Reached when the draw equals the total or rounding leaves a remainder. An empty list gives
    // 0, which is no valid index, so callers must rule that out first.
    return weights.empty() ? 0 : weights.size() - 1;
}

PixelRect HouseVideoService::closeButton(int screenWidth, int screenHeight) {
    // A tenth of the shorter side, but at least 32 pixels. At 540x960 the side is 54 and the
    // margin 16.2, so the button starts at x = 469.8.
    const float side = std::max(32.0f, std::min(screenWidth, screenHeight) * 0.1f);
    const float margin = side * 0.3f;
    return {screenWidth - margin - side, margin, side, side};
}

}  // namespace engine
