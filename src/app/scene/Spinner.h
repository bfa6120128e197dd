#pragma once
#include "engine/Scene.h"

class GameControllerScript;

/// The waiting spinner over everything, with its abort button.
void buildSpinner(engine::Scene& scene, engine::GameObject& canvas, GameControllerScript& c);
