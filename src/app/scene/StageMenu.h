#pragma once
#include "engine/Scene.h"

class GameControllerScript;

/// The menu of one stage: its four colour levels.
void buildStageMenu(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c);
