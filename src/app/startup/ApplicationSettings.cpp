/*
 * Looks up the settings component and creates it on a miss, so callers share one instance.
 */
#include "app/startup/ApplicationSettings.h"

#include "engine/Engine.h"

namespace {
constexpr const char* OBJECT_NAME = "ApplicationSettings";
}

ApplicationSettings* ApplicationSettings::find(engine::Engine& engine) {
    engine::Scene* scene = engine.currentScene();
    return scene ? scene->findObjectOfType<ApplicationSettings>(true) : nullptr;
}

ApplicationSettings& ApplicationSettings::of(engine::Engine& engine) {
    if (ApplicationSettings* s = find(engine)) return *s;
    auto& obj = engine.scene().create(OBJECT_NAME);
    // Without this the object would go with its scene, and the next caller would get default
    // values again.
    obj.setKeepAcrossScenes(true);
    return obj.addComponent<ApplicationSettings>();
}
