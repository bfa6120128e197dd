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
    /// True when a tap read `leadSeconds` from now would drop the ball on a segment of its
    /// own colour, with `marginDeg` to spare on either side (false when no game is running).
    bool tapWouldScore(float marginDeg, float leadSeconds) const;
    /// The same for landing on another colour.
    bool tapWouldMiss(float marginDeg, float leadSeconds) const;

private:
    GameControllerScript* controller() const;
    bool wouldScore(GameControllerScript& c, float marginDeg) const;
    /// How many of the landing points (-margin, 0, +margin) of a tap read `leadSeconds` from
    /// now have the ball's colour; -1 when the ball is not waiting above the wheel.
    int landingMatches(GameControllerScript& c, float marginDeg, float leadSeconds) const;

    engine::Engine& engine_;
    double missRate_;
    bool tapping_ = false;
    double lostAt_ = -1;
    double nextDecision_ = 0;
    int taps_ = 0;
};
