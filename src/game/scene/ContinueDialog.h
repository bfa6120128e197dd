#pragma once
#include "engine/Scene.h"

class GameControllerScript;

/// The continue dialog of a lost game with its three options, the overlays that disable them
/// and their hints; also makes the continues icon ask for a video continue.
void buildContinueDialog(engine::Scene& scene, engine::GameObject& canvas, GameControllerScript& c);
