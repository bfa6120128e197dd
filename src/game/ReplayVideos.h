// Rewarded videos as a recorded game had them: a video covers the game in the frames it did
// (its clock held, as under any video), one is ready while the replay still holds a continue
// paid by a video, and the one shown is watched to the end in the very frame the recorded
// game's was.
#pragma once
#include "engine/RewardedVideoService.h"
#include "protocol/Replay.h"

#include <cstdint>
#include <utility>
#include <vector>

class ReplayVideos : public engine::RewardedVideoService {
public:
    explicit ReplayVideos(const online::Replay& replay);
    /// The replay needs them: a video covered its game.
    static bool neededFor(const online::Replay& replay);
    /// The replay's frame about to run.
    void setFrame(std::uint32_t frame);

    bool isSupported() const override { return true; }
    bool isInitialized() const override { return true; }
    void initialize(const std::string&, bool) override {}
    bool isReady(const std::string&) const override { return next_ < rewardFrames_.size(); }
    void show(const std::string& placement, ResultCallback done) override;
    bool isShowing() const override { return held_; }
    void beforeFrame(engine::Input& input) override;

private:
    std::vector<std::uint32_t> rewardFrames_;  // the frames whose start closes a video, watched
    std::size_t next_ = 0;
    std::uint32_t frame_ = 0;
    ResultCallback done_;
    std::vector<std::pair<std::uint32_t, bool>> clock_;  // from that frame on held or not
    std::size_t nextClock_ = 0;
    bool held_ = false;
};
