#include "app/scene/SplashScene.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"

void buildSplashScene(engine::Scene& scene) {
    auto& cam = scene.create("Main Camera");
    cam.transform().setPosition({0, 1.5f, -10});
    cam.addComponent<engine::Camera>();
    scene.engine().loadScene("game");
}
