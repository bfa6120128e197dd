// A free-play game played by the careful bot until it reaches a score, recorded as the game
// records every game: a real replay for tests and benchmarks.
#pragma once
#include "protocol/Replay.h"

/// Plays until the score reaches `targetScore` (or `maxSeconds` of game time pass).
online::Replay recordBotGame(int targetScore, unsigned seed = 7, double maxSeconds = 600);

/// A free-play game lost, continued for gems from the continue dialog (by taps on it), played
/// on for more points and lost again: its replay holds the continue.
struct ContinuedGame {
    online::Replay replay;
    int scoreAtTheLoss = 0;
    bool continued = false;
};
ContinuedGame recordContinuedGame();
