#include "app/ReplayPlayback.h"

#include "app/GameServices.h"
#include "app/scene/Scenes.h"
#include "engine/Log.h"
#include "game/GameControllerScript.h"
#include "protocol/Crypt.h"
#include "progress/Settings.h"

#include <cstdio>
#include <memory>

namespace {
constexpr std::uint32_t BUDGET_CHECK_FRAMES = 256;

void append(std::string& text, float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%a|", static_cast<double>(v));
    text += buf;
}

std::string stateHash(GameControllerScript& g) {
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

void applyEvent(engine::Input& input, const online::ReplayEvent& e) {
    using K = online::ReplayEventKind;
    switch (e.kind) {
        case K::PointerDown: input.pressPointer({static_cast<float>(e.x), static_cast<float>(e.y)}); break;
        case K::PointerUp: input.releasePointer(input.pointerPosition()); break;
        case K::TapKey: input.pressSpace(); break;
        case K::Continue: break;  // the continue's own clicks are in the replay
    }
}
}  // namespace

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

    Settings::currentGameMode = static_cast<GameMode>(replay.mode);
    Settings::currentWheelName = replay.stage;
    Settings::currentColorsNumber = replay.colors;
    Settings::freePlayWheelName = replay.stage;
    Settings::freePlayWheelColors = replay.colors;
    Settings::gamesPlayedValue = replay.gamesPlayed;
    game->nextGameSeed = replay.seed;
    if (replay.mode == static_cast<int>(GameMode::STORYMODE)) game->RestartGameInStoryMode();
    else game->restartInFreeplayMode();

    std::size_t next = 0;
    std::uint32_t frame = 0;
    for (const auto& run : replay.steps) {
        for (std::uint32_t i = 0; i < run.frames; ++i, ++frame) {
            if (frame % BUDGET_CHECK_FRAMES == 0 && keepGoing && !keepGoing()) {
                engine->scene().beginLoad("");
                return out;
            }
            while (next < replay.events.size() && replay.events[next].frame == frame) applyEvent(engine->input(), replay.events[next++]);
            engine->frame(run.seconds);
        }
    }
    out.finished = true;
    out.score = game->scoreValue;
    out.level = game->levelValue;
    out.gameOver = game->isGameOver;
    out.stateHash = stateHash(*game);
    game->replayRecorder.reset();
    engine->scene().beginLoad("");
    return out;
}
