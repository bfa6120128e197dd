// The game's scenes ("splash" and "game") and the script commands that jump into games.
#pragma once
#include "engine/Engine.h"
#include "engine/ScriptDriver.h"

#include <nlohmann/json.hpp>

struct GameServices;

void registerScenes(engine::Engine& engine, GameServices& services);
void registerScriptCommands(engine::Engine& engine, engine::ScriptDriver& script);
/// Adds the game's state (settings, flags, visible overlays) to a state dump.
void dumpGameState(engine::Engine& engine, nlohmann::ordered_json& out);
/// A ball was dropped and has not landed yet.
bool throwInFlight(engine::Engine& engine);
