/*
 * Puts the counter on the settings object, and hands back the one already there when called again.
 */
#include "app/startup/FrameCounter.h"

#include "app/startup/ApplicationSettings.h"
#include "app/startup/HUDFPS.h"
#include "engine/GameObject.h"

HUDFPS& showFrameCounter(engine::Engine& engine) {
    auto& holder = ApplicationSettings::of(engine).gameObject();
    if (auto* existing = holder.getComponent<HUDFPS>()) return *existing;
    return holder.addComponent<HUDFPS>();
}
