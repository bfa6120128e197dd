/*
 * Stands in for a video service by turning the replay's events into two ordered lists, reward
 * frames and clock changes, and walking each with an index that only moves forward. setFrame must
 * come before beforeFrame, which uses the current frame to finish a pending video.
 */
#include "game/ReplayVideos.h"

#include "engine/Input.h"

#include <algorithm>

// A video continue recorded at frame 99 gives reward frame 100.
ReplayVideos::ReplayVideos(const online::Replay& replay) {
    for (const auto& e : replay.events) {
        // The reward came at the start of a frame, before that frame was recorded: the
        // continue carries the frame before.
        if (e.kind == online::ReplayEventKind::Continue && e.x == static_cast<std::int32_t>(online::ContinuePayment::Video))
            rewardFrames_.push_back(e.frame + 1);
        if (e.kind == online::ReplayEventKind::ClockHeld) clock_.emplace_back(e.frame, e.x == 1);
    }
}

bool ReplayVideos::neededFor(const online::Replay& replay) {
    return std::any_of(replay.events.begin(), replay.events.end(), [](const online::ReplayEvent& e) {
        return e.kind == online::ReplayEventKind::ClockHeld ||
               (e.kind == online::ReplayEventKind::Continue && e.x == static_cast<std::int32_t>(online::ContinuePayment::Video));
    });
}

// Frames must not go backwards: clock changes already passed are not applied again.
void ReplayVideos::setFrame(std::uint32_t frame) {
    frame_ = frame;
    while (nextClock_ < clock_.size() && clock_[nextClock_].first <= frame) held_ = clock_[nextClock_++].second;
}

void ReplayVideos::show(const std::string&, ResultCallback done) {
    if (!isReady("")) {
        if (done) done(engine::ShowResult::Failed);
        return;
    }
    done_ = std::move(done);
}

void ReplayVideos::beforeFrame(engine::Input& input) {
    if (held_ || done_) input.reset();  // the game under a video sees no input
    if (!done_ || next_ >= rewardFrames_.size() || frame_ < rewardFrames_[next_]) return;
    ++next_;
    // The callback is moved out and cleared before it runs, so it can call show() again without
    // its new callback being lost.
    auto done = std::move(done_);
    done_ = nullptr;
    done(engine::ShowResult::Finished);
}
