// The info, credits and settings panel: tab buttons, the settings tab with its switches,
// language buttons and resets, the information page with its links, and the credits.
#pragma once
#include "engine/Scene.h"

class GameControllerScript;

void buildInfoPanel(engine::Scene& scene, engine::GameObject& canvas, GameControllerScript& controller);
