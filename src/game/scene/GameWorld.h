// The part of the game scene that plays the game: camera, controller, music and sounds, the
// canvas, the background, the wheel and ball and the HUD. The app adds its screens around
// it; the replay simulation runs it alone.
#pragma once
#include "engine/Rendering.h"
#include "engine/Scene.h"

class GameControllerScript;

struct GameWorldCore {
    engine::Camera& camera;
    GameControllerScript& controller;
};

/// The camera and the tagged game controller, the first objects of the scene.
GameWorldCore buildCameraAndController(engine::Scene& scene);

/// Music, sounds, canvas, background, wheel and ball, HUD; returns the canvas.
engine::GameObject& buildGameWorld(engine::Scene& scene, engine::Camera& camera, GameControllerScript& controller);
