// The wheel, its segment sets, the ball and the effects around them.
#pragma once
#include "engine/Scene.h"

class GameControllerScript;

/// Builds the wheel root, lollipop stick, centre trigger, ball and effect templates, the 68
/// segment sets, and puts them on the controller.
void buildWheelAndBall(engine::Scene& scene, GameControllerScript& controller);

/// The segment set of one wheel and colour count: one child per colour, tagged with its
/// ball colour, holding every segment of that colour as trigger polygons.
engine::Prefab segmentSetPrefab(const std::string& wheel, int colors);
