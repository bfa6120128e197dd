#pragma once
#include "engine/Scene.h"

class GameControllerScript;

/// The free-play screen: its three HUD buttons and the menu of wheels, colours and themes.
void buildFreePlayMenu(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c);
