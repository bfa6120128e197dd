// The in-game HUD on the canvas: score, records, gems and continues, story progress and
// stars, the big message, the info bar, the continue prompt and the play button.
#pragma once
#include "engine/Scene.h"

class GameControllerScript;

void buildHud(engine::Scene& scene, engine::GameObject& canvas, GameControllerScript& controller);
