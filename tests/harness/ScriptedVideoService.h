// A rewarded-video service a test drives by hand: it is ready when told, records what was
// shown, and closes its player with the result the test picks, at the next frame.
#pragma once
#include "engine/RewardedVideoService.h"

#include <optional>
#include <string>
#include <vector>

class ScriptedVideoService : public engine::RewardedVideoService {
public:
    bool supported = true;
    bool ready = false;
    bool initialized = false;
    bool initializedInTestMode = false;
    std::string gameId;
    std::vector<std::string> shown;  // placements, in order

    bool isSupported() const override { return supported; }
    bool isInitialized() const override { return initialized; }
    void initialize(const std::string& id, bool testMode) override {
        initialized = true;
        gameId = id;
        initializedInTestMode = testMode;
    }
    bool isReady(const std::string& placement) const override { return supported && ready && placement == "rewardedVideo"; }
    void show(const std::string& placement, ResultCallback done) override {
        shown.push_back(placement);
        done_ = std::move(done);
    }
    bool isShowing() const override { return static_cast<bool>(done_); }
    /// The player closes with `result`; the game hears of it at the start of the next frame.
    void close(engine::ShowResult result) { closing_ = result; }
    void beforeFrame(engine::Input&) override {
        if (!done_ || !closing_) return;
        auto done = std::move(done_);
        done_ = nullptr;
        const auto result = *closing_;
        closing_.reset();
        done(result);
    }

private:
    ResultCallback done_;
    std::optional<engine::ShowResult> closing_;
};
