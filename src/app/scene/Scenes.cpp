#include "app/scene/Scenes.h"

#include "engine/Rendering.h"

namespace {
void buildCamera(engine::Scene& scene) {
    auto& cam = scene.create("Main Camera");
    cam.transform().setPosition({0, 1.5f, -10});
    cam.addComponent<engine::Camera>().orthographicSize = 6.4f;
}
}  // namespace

void registerScenes(engine::Engine& engine) {
    engine.registerScene("splash", [&engine](engine::Scene& scene) {
        buildCamera(scene);
        engine.loadScene("game");
    });
    engine.registerScene("game", [](engine::Scene& scene) { buildCamera(scene); });
}

void registerScriptCommands(engine::Engine&, engine::ScriptDriver&) {}

void dumpGameState(engine::Engine&, nlohmann::ordered_json&) {}
