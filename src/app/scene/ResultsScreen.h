// The results screen of a story game: stars, greeting, counters of the gems and continues
// won, the seven buttons and the bottom line.
#pragma once
#include "engine/Scene.h"

class GameControllerScript;

void buildResultsScreen(engine::Scene& scene, engine::GameObject& canvas, GameControllerScript& controller);
