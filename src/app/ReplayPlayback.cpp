#include "app/ReplayPlayback.h"

#include "app/GameServices.h"
#include "app/scene/Scenes.h"
#include "game/GameControllerScript.h"
#include "progress/Settings.h"

#include <memory>

ReplayOutcome playReplay(const online::Replay& replay, const std::string& assetsFolder, const std::function<bool()>& keepGoing) {
    ReplayOutcome out;
    Settings::reset();
    auto engine = std::make_unique<engine::Engine>(assetsFolder.empty() ? engine::Resources::defaultAssetsFolder() : assetsFolder);
    engine->platform().setUrlOpeningEnabled(false);
    engine->platform().setNetworkReachableOverride(false);
    engine->platform().setFixedDate(2025, 3, 12);
    GameServices services;
    services.languageForRun = "en";
    services.seed = replay.seed;
    services.open(*engine, ":memory:");
    registerScenes(*engine, services);
    engine->loadScene("game");
    auto* obj = engine->scene().findWithTag("GameController");
    auto* game = obj ? obj->getComponent<GameControllerScript>() : nullptr;
    if (!game) return out;
    engine->frame(1.0 / 60.0);  // the scene starts, as a player's does before the play button
    startReplayedGame(*game, replay);
    if (runReplayFrames(*engine, replay, keepGoing)) {
        out.finished = true;
        out.score = game->scoreValue;
        out.level = game->levelValue;
        out.gameOver = game->isGameOver;
        out.stateHash = gameStateHash(*game);
    }
    game->replayRecorder.reset();
    engine->scene().beginLoad("");
    return out;
}
