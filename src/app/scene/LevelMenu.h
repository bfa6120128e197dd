#pragma once
#include "engine/Scene.h"

class GameControllerScript;

/// The level menu: the seventeen stages over two pages and the free-play button.
void buildLevelMenu(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c);
