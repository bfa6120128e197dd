// Plays a recorded game again in the real game scene (every screen built) without a window
// or sound, from a fresh throw-away player state.
#pragma once
#include "game/ReplaySimulation.h"
#include "protocol/Replay.h"

#include <functional>
#include <string>

/// `keepGoing` is asked now and then; false stops the playback (a time budget).
ReplayOutcome playReplay(const online::Replay& replay, const std::string& assetsFolder = "",
                         const std::function<bool()>& keepGoing = {});
