// The "game" scene: camera, canvas, wheel and ball, HUD and the game controller.
#pragma once
#include "engine/Scene.h"

struct GameServices;
class GameControllerScript;

/// Builds the whole game scene; returns the controller.
GameControllerScript& buildGameScene(engine::Scene& scene, GameServices& services);
