#include "game/ReplayRecorder.h"

#include "progress/AppConfig.h"

void seedGameRandomness(engine::Engine& engine, std::uint32_t seed) {
    engine.random().seed(seed);
    engine.tweens().seed(seed);
}

ReplayRecorder::~ReplayRecorder() {
    if (recording_) engine_.setFrameObserver(nullptr);
}

void ReplayRecorder::begin(int mode, const std::string& stage, int colors, std::uint32_t seed, int gamesPlayed) {
    replay_ = {};
    replay_.gameVersion = AppConfig::APP_VERSION;
    replay_.mode = mode;
    replay_.stage = stage;
    replay_.colors = colors;
    replay_.seed = seed;
    replay_.gamesPlayed = gamesPlayed;
    held_ = engine_.input().pointerHeld();
    clockHeld_ = false;
    recording_ = true;
    seedGameRandomness(engine_, seed);
    engine_.setFrameObserver([this](double step, engine::Input& input) { observe(step, input); });
}

void ReplayRecorder::observe(double step, const engine::Input& input) {
    if (replay_.frameCount() + 1 >= online::MAX_REPLAY_FRAMES) {
        // Longer than any replay the server takes: nothing more to keep.
        recording_ = false;
        engine_.setFrameObserver(nullptr);
        return;
    }
    replay_.addStep(step);
    const std::uint32_t frame = replay_.frameCount() - 1;
    using K = online::ReplayEventKind;
    if (engine_.clockHeldByVideo() != clockHeld_) {
        // A video over the game (a continue's, or gems from the store): its frames ran on a
        // clock that stood still.
        clockHeld_ = engine_.clockHeldByVideo();
        replay_.events.push_back({frame, K::ClockHeld, clockHeld_ ? 1 : 0});
    }
    // The held state, not the edge: a press and release inside one frame still counts.
    if (input.pointerDown() || (input.pointerHeld() && !held_)) {
        const auto at = input.pointerPosition();
        replay_.events.push_back({frame, K::PointerDown, static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y)});
    }
    if (input.pointerUp() || (!input.pointerHeld() && held_)) replay_.events.push_back({frame, K::PointerUp});
    if (input.spaceDown()) replay_.events.push_back({frame, K::TapKey});
    held_ = input.pointerHeld();
}

void ReplayRecorder::markContinue(int how) {
    if (recording_ && replay_.frameCount() > 0)
        replay_.events.push_back({replay_.frameCount() - 1, online::ReplayEventKind::Continue, how});
}

void ReplayRecorder::markPause(bool paused, bool holdsContinue, bool afterGameStep) {
    if (!recording_ || replay_.frameCount() == 0) return;
    const std::uint32_t frame = replay_.frameCount() - 1 + (afterGameStep ? 1 : 0);
    using K = online::ReplayEventKind;
    replay_.events.push_back({frame, paused ? K::Pause : K::Resume, paused && holdsContinue ? 1 : 0});
}

online::Replay ReplayRecorder::snapshot(int score, int level) const {
    online::Replay r = replay_;
    // A pause that would count from a frame not played yet changes nothing played.
    while (!r.events.empty() && r.events.back().frame >= r.frameCount()) r.events.pop_back();
    r.score = score;
    r.level = level;
    return r;
}
