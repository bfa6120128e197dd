#include "game/ReplaySimulation.h"

#include "game/GameControllerScript.h"
#include "game/ReplayRecorder.h"
#include "game/scene/ContinueDialog.h"
#include "game/scene/GameWorld.h"
#include "progress/Settings.h"
#include "protocol/Crypt.h"

#include <cstdio>
#include <memory>

namespace {
constexpr std::uint32_t BUDGET_CHECK_FRAMES = 256;

void append(std::string& text, float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%a|", static_cast<double>(v));
    text += buf;
}

// The game objects without a single screen; the continue dialog is the game's own.
void buildSimulationScene(engine::Scene& scene) {
    auto [camera, c] = buildCameraAndController(scene);
    auto& canvas = buildGameWorld(scene, camera, c);
    buildContinueDialog(scene, canvas, c);
}
}  // namespace

std::string gameStateHash(GameControllerScript& g) {
    std::string text = std::to_string(g.scoreValue) + "|" + std::to_string(g.levelValue) + "|" +
                       std::to_string(g.isGameOver) + "|";
    append(text, g.rotationAngle);
    if (g.myCircle) append(text, g.myCircle->localEulerAngles().z);
    if (g.ball) {
        const auto p = g.ball->transform().position();
        append(text, p.x);
        append(text, p.y);
        text += g.ball->tag();
    }
    return online::Crypt::Sha256Hasher(text);
}

void applyReplayEvent(engine::Input& input, const online::ReplayEvent& e) {
    using K = online::ReplayEventKind;
    switch (e.kind) {
        case K::PointerDown: input.pressPointer({static_cast<float>(e.x), static_cast<float>(e.y)}); break;
        case K::PointerUp: input.releasePointer(input.pointerPosition()); break;
        case K::TapKey: input.pressSpace(); break;
        case K::Continue: break;  // the continue's own clicks are in the replay
    }
}

void startReplayedGame(GameControllerScript& game, const online::Replay& replay) {
    Settings::currentGameMode = static_cast<GameMode>(replay.mode);
    Settings::currentWheelName = replay.stage;
    Settings::currentColorsNumber = replay.colors;
    Settings::freePlayWheelName = replay.stage;
    Settings::freePlayWheelColors = replay.colors;
    Settings::gamesPlayedValue = replay.gamesPlayed;
    game.nextGameSeed = replay.seed;
    if (replay.mode == static_cast<int>(GameMode::STORYMODE)) game.RestartGameInStoryMode();
    else game.restartInFreeplayMode();
}

bool runReplayFrames(engine::Engine& engine, const online::Replay& replay, const std::function<bool()>& keepGoing) {
    std::size_t next = 0;
    std::uint32_t frame = 0;
    for (const auto& run : replay.steps) {
        for (std::uint32_t i = 0; i < run.frames; ++i, ++frame) {
            if (frame % BUDGET_CHECK_FRAMES == 0 && keepGoing && !keepGoing()) return false;
            while (next < replay.events.size() && replay.events[next].frame == frame) applyReplayEvent(engine.input(), replay.events[next++]);
            engine.frame(run.seconds);
        }
    }
    return true;
}

ReplayOutcome playLoadedReplay(engine::Engine& engine, const online::Replay& replay, const std::function<bool()>& keepGoing) {
    ReplayOutcome out;
    auto* obj = engine.scene().findWithTag("GameController");
    auto* game = obj ? obj->getComponent<GameControllerScript>() : nullptr;
    if (!game) return out;
    engine.frame(1.0 / 60.0);  // the scene starts, as a player's does before the play button
    startReplayedGame(*game, replay);
    if (runReplayFrames(engine, replay, keepGoing)) {
        out.finished = true;
        out.score = game->scoreValue;
        out.level = game->levelValue;
        out.gameOver = game->isGameOver;
        out.stateHash = gameStateHash(*game);
    }
    game->replayRecorder.reset();
    engine.scene().beginLoad("");
    return out;
}

std::unique_ptr<engine::Engine> makeReplayEngine(const std::string& assetsFolder) {
    auto engine = std::make_unique<engine::Engine>(assetsFolder.empty() ? engine::Resources::defaultAssetsFolder() : assetsFolder);
    engine->platform().setUrlOpeningEnabled(false);
    engine->platform().setNetworkReachableOverride(false);
    engine->platform().setFixedDate(2025, 3, 12);
    return engine;
}

ReplayOutcome simulateReplay(const online::Replay& replay, const std::string& assetsFolder, const std::function<bool()>& keepGoing) {
    Settings::reset();
    auto engine = makeReplayEngine(assetsFolder);
    engine->registerScene("replay", [](engine::Scene& scene) { buildSimulationScene(scene); });
    engine->loadScene("replay");
    const ReplayOutcome out = playLoadedReplay(*engine, replay, keepGoing);
    Settings::reset();
    return out;
}
