/*
 * Replays a recorded game by feeding its events and frame steps back into an engine and reading
 * the result from the game controller. simulateReplay builds the engine and a small scene, then
 * playLoadedReplay starts the recorded game and runReplayFrames drives it frame by frame. The
 * start state travels through the global Settings, so it has to be in place before the game
 * restarts. The outcome carries a hash of the final state, which lets two runs be compared.
 */
#include "game/ReplaySimulation.h"

#include "game/ContinueController.h"
#include "game/GameControllerScript.h"
#include "game/ReplayRecorder.h"
#include "game/ReplayVideos.h"
#include "game/VideoAdListener.h"
#include "game/scene/ContinueDialog.h"
#include "game/scene/GameWorld.h"
#include "progress/Settings.h"
#include "protocol/Crypt.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
// keepGoing is asked at frames 0, 256, 512 and so on, so a stop can come up to 255 frames late.
constexpr std::uint32_t BUDGET_CHECK_FRAMES = 256;

// %a writes the exact value in hexadecimal, without rounding, so even a difference in the last bit
// changes the hash.
void append(std::string& text, float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%a|", static_cast<double>(v));
    text += buf;
}

// The game objects without a single screen; the continue dialog is the game's own, and the
// video listener is there when a continue was paid by a video.
void buildSimulationScene(engine::Scene& scene, bool withVideos) {
    // The order matters: the world needs the camera and controller, and the dialog needs the
    // canvas the world returns.
    auto [camera, c] = buildCameraAndController(scene);
    auto& canvas = buildGameWorld(scene, camera, c);
    buildContinueDialog(scene, canvas, c);
    if (withVideos) scene.create("VideoAdListener").addComponent<VideoAdListener>();
}

}  // namespace

// Joins the state into one text and hashes it; score 12 at level 3, not over, begins "12|3|0|". A
// missing wheel or ball is left out. Changing the order or format of the parts changes the hash of
// the same game.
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
        // The recorder stores no position for a release, so the pointer is let go where it is now.
        case K::PointerUp: input.releasePointer(input.pointerPosition()); break;
        case K::TapKey: input.pressSpace(); break;
        case K::Continue: break;  // the continue's own clicks are in the replay
        case K::Pause:
        case K::Resume:
        case K::ClockHeld: break;  // the game's, not the input's
    }
}

void applyReplayEvent(engine::Input& input, GameControllerScript& game, const online::ReplayEvent& e) {
    using K = online::ReplayEventKind;
    // x is 1 only for a pause that also holds the continue; a resume is recorded with 0.
    if (e.kind == K::Pause || e.kind == K::Resume) game.applyRecordedPause(e.kind == K::Pause, e.x == 1);
    else applyReplayEvent(input, e);
}

void startReplayedGame(GameControllerScript& game, const online::Replay& replay) {
    Settings::currentGameMode = static_cast<GameMode>(replay.mode);
    Settings::currentWheelName = replay.stage;
    Settings::currentColorsNumber = replay.colors;
    Settings::freePlayWheelName = replay.stage;
    Settings::freePlayWheelColors = replay.colors;
    Settings::gamesPlayedValue = replay.gamesPlayed;
    // Continues are granted as they were paid, whatever a new player's purse holds.
    using P = online::ContinuePayment;
    // Raises the purse to cover all gem continues together, two of them needing twice the price,
    // and never lowers a larger one.
    Settings::gemsValue = std::max(Settings::gemsValue, ContinueController::GEMS_PRICE * replay.continuesPaidWith(P::Gems));
    Settings::bonusContinueCount = std::max(Settings::bonusContinueCount, replay.continuesPaidWith(P::Stock));
    // Set before the restart below, which begins the game that should use this seed.
    game.nextGameSeed = replay.seed;
    if (replay.mode == static_cast<int>(GameMode::STORYMODE)) game.RestartGameInStoryMode();
    else game.restartInFreeplayMode();
}

// Steps are stored as runs of equal length: runs of 3 and 2 frames play as frames 0 to 4, with
// `frame` counting on across runs.
bool runReplayFrames(engine::Engine& engine, GameControllerScript& game, const online::Replay& replay,
                     const std::function<bool()>& keepGoing) {
    std::size_t next = 0;
    std::uint32_t frame = 0;
    auto* videos = dynamic_cast<ReplayVideos*>(engine.rewardedVideos());
    for (const auto& run : replay.steps) {
        for (std::uint32_t i = 0; i < run.frames; ++i, ++frame) {
            if (frame % BUDGET_CHECK_FRAMES == 0 && keepGoing && !keepGoing()) return false;
            // Events must be sorted by frame. One whose frame has already passed would never
            // match, and would hold back all those after it.
            while (next < replay.events.size() && replay.events[next].frame == frame)
                applyReplayEvent(engine.input(), game, replay.events[next++]);
            // Told before the frame runs, because ReplayVideos picks its held state and reward by
            // this number.
            if (videos) videos->setFrame(frame);
            engine.frame(run.seconds);
        }
    }
    return true;
}

ReplayOutcome playLoadedReplay(engine::Engine& engine, const online::Replay& replay, const std::function<bool()>& keepGoing) {
    ReplayOutcome out;
    auto* obj = engine.scene().findWithTag("GameController");
    auto* game = obj ? obj->getComponent<GameControllerScript>() : nullptr;
    // Without a controller the outcome stays at its defaults, with finished false; a playback
    // stopped early returns the same.
    if (!game) return out;
    engine.frame(1.0 / 60.0);  // the scene starts, as a player's does before the play button
    startReplayedGame(*game, replay);
    if (runReplayFrames(engine, *game, replay, keepGoing)) {
        out.finished = true;
        out.score = game->scoreValue;
        out.level = game->levelValue;
        out.gameOver = game->isGameOver;
        out.stateHash = gameStateHash(*game);
    }
    // The result is read by now. Dropping the recorder here lets its destructor take its observer
    // off the engine before the scene goes.
    game->replayRecorder.reset();
    engine.scene().beginLoad("");
    return out;
}

bool useReplayVideos(engine::Engine& engine, const online::Replay& replay) {
    if (!ReplayVideos::neededFor(replay)) return false;
    engine.setRewardedVideos(std::make_shared<ReplayVideos>(replay));
    // A video is only offered online; nothing else of a replayed game goes online.
    engine.platform().setNetworkReachableOverride(true);
    return true;
}

std::unique_ptr<engine::Engine> makeReplayEngine(const std::string& assetsFolder) {
    auto engine = std::make_unique<engine::Engine>(assetsFolder.empty() ? engine::Resources::defaultAssetsFolder() : assetsFolder);
    engine->platform().setUrlOpeningEnabled(false);
    engine->platform().setNetworkReachableOverride(false);
    // A fixed day keeps anything that depends on the date the same in every run.
    engine->platform().setFixedDate(2025, 3, 12);
    return engine;
}

ReplayOutcome simulateReplay(const online::Replay& replay, const std::string& assetsFolder, const std::function<bool()>& keepGoing) {
    // Reset before and after, so earlier player state does not reach the replay and the replay's
    // gems and mode do not stay behind.
    Settings::reset();
    auto engine = makeReplayEngine(assetsFolder);
    engine->setUnseen(true);
    // The game's own questions to the platform (the network, links) go to this engine's,
    // never to the machine the check runs on.
    Settings::attachStore(nullptr, nullptr, &engine->platform());
    const bool videos = useReplayVideos(*engine, replay);
    // `videos` is captured by value, so the builder does not depend on this function's locals.
    engine->registerScene("replay", [videos](engine::Scene& scene) { buildSimulationScene(scene, videos); });
    engine->loadScene("replay");
    const ReplayOutcome out = playLoadedReplay(*engine, replay, keepGoing);
    Settings::reset();
    return out;
}
