// The game's own simulation for the replay check: vantro-server plays replays with the very
// game code that recorded them, headless and without a screen.
#pragma once
#include "server/ServerConfig.h"

namespace server {

/// Sets the simulator and the game version it plays.
void attachGameSimulation(ServerConfig& config);

}  // namespace server
