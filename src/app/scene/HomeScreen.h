#pragma once
#include "engine/Scene.h"

class GameControllerScript;

/// The home screen's row of buttons (into the HUD's `HUDHomeScreenButtons`).
void buildHomeScreen(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c);
