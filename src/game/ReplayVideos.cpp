#include "game/ReplayVideos.h"

#include "engine/Input.h"

ReplayVideos::ReplayVideos(const online::Replay& replay) {
    // The reward came at the start of a frame, before that frame was recorded: the continue
    // carries the frame before.
    for (const auto& e : replay.events)
        if (e.kind == online::ReplayEventKind::Continue && e.x == static_cast<std::int32_t>(online::ContinuePayment::Video))
            rewardFrames_.push_back(e.frame + 1);
}

void ReplayVideos::show(const std::string&, ResultCallback done) {
    if (!isReady("")) {
        if (done) done(engine::ShowResult::Failed);
        return;
    }
    done_ = std::move(done);
}

void ReplayVideos::beforeFrame(engine::Input& input) {
    if (!done_) return;
    input.reset();  // the game under a video sees no input
    if (frame_ < rewardFrames_[next_]) return;
    ++next_;
    auto done = std::move(done_);
    done_ = nullptr;
    done(engine::ShowResult::Finished);
}
