// The gem store panel: the tab buttons, the gems tab with the earn-gems entry, the stages
// tab and the free-play tab with its wheels, backgrounds, the mode and ten continues.
#pragma once
#include "engine/Scene.h"

class GameControllerScript;

void buildStore(engine::Scene& scene, engine::GameObject& canvas, GameControllerScript& controller);
