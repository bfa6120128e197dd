// Plays a recorded game again without a window, sound or screens: only the objects the game
// plays with, from a fresh throw-away player state. What the server re-plays to check a
// score, and the steps the game's own playback shares with it.
#pragma once
#include "engine/Engine.h"
#include "protocol/Replay.h"

#include <functional>
#include <memory>
#include <string>

class GameControllerScript;

struct ReplayOutcome {
    bool finished = false;   // every frame was played (false: stopped by `keepGoing`)
    int score = 0;
    int level = 0;
    bool gameOver = false;
    std::string stateHash;   // 24 hex digits over the final state of the game
};

/// `keepGoing` is asked now and then; false stops the playback (a time budget). Uses the
/// process-wide Settings: one simulation at a time per process.
ReplayOutcome simulateReplay(const online::Replay& replay, const std::string& assetsFolder = "",
                             const std::function<bool()>& keepGoing = {});

/// Puts the replay's start (mode, wheel, games played, seed) into Settings and the game, and
/// starts its game as the menus would.
void startReplayedGame(GameControllerScript& game, const online::Replay& replay);
/// One recorded input edge, handed to the engine's input before its frame runs; a recorded
/// pause goes to `game`.
void applyReplayEvent(engine::Input& input, const online::ReplayEvent& event);
void applyReplayEvent(engine::Input& input, GameControllerScript& game, const online::ReplayEvent& event);
/// Runs every frame of `replay` on `engine` (its rewarded videos, when they are a replay's,
/// told the frame); false when `keepGoing` stopped it first.
bool runReplayFrames(engine::Engine& engine, GameControllerScript& game, const online::Replay& replay,
                     const std::function<bool()>& keepGoing);
/// An engine for a replay: no links opened, no network, the day every replay is played on.
std::unique_ptr<engine::Engine> makeReplayEngine(const std::string& assetsFolder);
/// A replay with continues paid by videos gets them from the replay (true); the engine must
/// then have a video listener in its scene.
bool useReplayVideos(engine::Engine& engine, const online::Replay& replay);
/// On an engine whose game scene is loaded: a frame for the scene to start, then the replay's
/// game from its start to its last frame (the scene is let go of afterwards).
ReplayOutcome playLoadedReplay(engine::Engine& engine, const online::Replay& replay, const std::function<bool()>& keepGoing);
/// 24 hex digits over the game's score, level, wheel and ball.
std::string gameStateHash(GameControllerScript& game);
