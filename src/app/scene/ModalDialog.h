#pragma once
#include "engine/Scene.h"

class GameControllerScript;

/// The one modal dialog: a full-screen backdrop with the panel, its message and the buttons
/// "YesBTN" and "NoBTN". Parked off screen to the right until the first question.
void buildModalDialog(engine::Scene& scene, engine::GameObject& canvas, GameControllerScript& c);
