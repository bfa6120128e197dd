// Records the game being played as a replay: it reseeds the game's randomness when a game
// begins, so the seed alone stands for everything random in it, then keeps every frame's
// step and input edges until the next game begins.
#pragma once
#include "engine/Engine.h"
#include "protocol/Replay.h"

#include <cstdint>

class ReplayRecorder {
public:
    explicit ReplayRecorder(engine::Engine& engine) : engine_(engine) {}
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// A game begins; the frames from the next one on are the replay.
    void begin(int mode, const std::string& stage, int colors, std::uint32_t seed, int gamesPlayed);
    /// The player took a continue paid `how` (an online::ContinuePayment): the game goes on in
    /// the same replay.
    void markContinue(int how);
    /// A screen in front of the game paused it (or let it go on). `afterGameStep`: the game's
    /// frame step of this frame has run, so the change counts from the next frame.
    void markPause(bool paused, bool holdsContinue, bool afterGameStep);
    /// The frame being played (the one the last step began).
    std::uint32_t currentFrame() const { return replay_.frameCount() - 1; }
    /// The replay so far, ending on `score` and `level`.
    online::Replay snapshot(int score, int level) const;
    bool recording() const { return recording_; }

private:
    void observe(double step, const engine::Input& input);
    engine::Engine& engine_;
    online::Replay replay_;
    bool recording_ = false;
    bool held_ = false;
    bool clockHeld_ = false;
};

/// Seeds everything random in the engine from one number.
void seedGameRandomness(engine::Engine& engine, std::uint32_t seed);
