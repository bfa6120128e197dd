// The background picture behind the wheel and the seasonal figures drawn over it: the
// Halloween bats, the Christmas snow and Santa.
#pragma once
#include "engine/Rendering.h"
#include "engine/Scene.h"

class GameControllerScript;
class BackgroundAnimator;

/// Builds the background (drawn behind everything, its clear colour on `camera`) and hands
/// the controller the overlay templates and Santa.
BackgroundAnimator& buildBackground(engine::Scene& scene, engine::Camera& camera, GameControllerScript& controller);
