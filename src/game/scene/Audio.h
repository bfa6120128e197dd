// The audio manager's object: its own source for the list sounds, one source per dedicated
// sound, and the game and voice lists filled from the generated sound files by name.
#pragma once
#include "engine/Scene.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class AudioManager;
class GameControllerScript;

/// The sounds of the game list and of the voice list (English names; the Polish set is the
/// same names with the "pl_" prefix).
const std::vector<std::string>& gameSoundNames();
const std::vector<std::string>& voiceSoundNames();

/// Builds the manager, attaches it to `controller` and lets the stored sound switch reach
/// it. A sound whose file is missing is left out (and logged): asked for, it plays nothing.
AudioManager& buildAudio(engine::Scene& scene, GameControllerScript& controller);

/// The listener, the main music and how often each clip was played (for --dump-state).
void dumpAudio(engine::Engine& engine, nlohmann::ordered_json& out);
