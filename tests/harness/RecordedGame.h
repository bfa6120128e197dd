// A free-play game played by the careful bot until it reaches a score, recorded as the game
// records every game: a real replay for tests and benchmarks.
#pragma once
#include "protocol/Replay.h"

/// Plays until the score reaches `targetScore` (or `maxSeconds` of game time pass).
online::Replay recordBotGame(int targetScore, unsigned seed = 7, double maxSeconds = 600);
