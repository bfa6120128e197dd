// A small bot for --autoplay: starts free-play games and taps when the segment that will be
// under the ball when it lands has the ball's colour. It misses on purpose now and then, so
// games end.
#pragma once
#include "engine/Engine.h"

class GameControllerScript;

class AutoplayBot {
public:
    AutoplayBot(engine::Engine& engine, double missRate);
    /// Decides this frame's input; call before the frame.
    void beforeFrame();
    void afterFrame();
    int tapsMade() const { return taps_; }

private:
    GameControllerScript* controller() const;
    bool wouldScore(GameControllerScript& c, float marginDeg) const;

    engine::Engine& engine_;
    double missRate_;
    bool tapping_ = false;
    double lostAt_ = -1;
    double nextDecision_ = 0;
    int taps_ = 0;
};
