#include "server/simulation/GameSimulation.h"

#include "engine/Log.h"
#include "game/ReplaySimulation.h"
#include "progress/AppConfig.h"

namespace server {

void attachGameSimulation(ServerConfig& config) {
    config.replayVersions = {AppConfig::APP_VERSION};
    config.replaySimulator = [](const online::Replay& replay, const std::function<bool()>& keepGoing) {
        // The game's own log lines (a missing picture, a sound) are no news on a server.
        engine::Log::setQuiet(true);
        const ReplayOutcome out = simulateReplay(replay, "", keepGoing);
        return ReplayRun{out.finished, out.score, out.level};
    };
}

}  // namespace server
