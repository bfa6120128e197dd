/*
 * Asks for the splash scene as soon as the component awakes.
 */
#include "app/startup/LoaderScript.h"

#include "engine/Engine.h"

void LoaderScript::awake() { engine().loadScene("splash"); }
