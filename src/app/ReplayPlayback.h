// Plays a recorded game again in the real game scene without a window or sound, from a
// fresh throw-away player state: what the server re-plays to check a score.
#pragma once
#include "protocol/Replay.h"

#include <functional>
#include <string>

struct ReplayOutcome {
    bool finished = false;   // every frame was played (false: stopped by `keepGoing`)
    int score = 0;
    int level = 0;
    bool gameOver = false;
    std::string stateHash;   // 24 hex digits over the final state of the game
};

/// `keepGoing` is asked now and then; false stops the playback (a time budget).
ReplayOutcome playReplay(const online::Replay& replay, const std::string& assetsFolder = "",
                         const std::function<bool()>& keepGoing = {});
