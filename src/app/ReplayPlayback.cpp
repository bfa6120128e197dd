/*
 * Sets up an engine and services from a replay's seed and a fixed language, then plays the replay
 * through the loaded game scene.
 */
#include "app/ReplayPlayback.h"

#include "app/GameServices.h"
#include "app/scene/Scenes.h"
#include "progress/Settings.h"

#include <memory>

ReplayOutcome playReplay(const online::Replay& replay, const std::string& assetsFolder, const std::function<bool()>& keepGoing) {
    Settings::reset();
    auto engine = makeReplayEngine(assetsFolder);
    // Destroyed before the engine, whose platform Settings points to until then.
    GameServices services;
    services.languageForRun = "en";
    services.seed = replay.seed;
    services.open(*engine, ":memory:");
    useReplayVideos(*engine, replay);
    registerScenes(*engine, services);
    engine->loadScene("game");
    return playLoadedReplay(*engine, replay, keepGoing);
}
