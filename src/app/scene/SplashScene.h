// The "splash" scene shown while the game scene loads.
#pragma once
#include "engine/Scene.h"

void buildSplashScene(engine::Scene& scene);
