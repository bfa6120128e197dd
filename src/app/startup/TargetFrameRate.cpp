/*
 * Writes to the shared settings: vSyncCount once at start, the frame rate whenever it differs from
 * target.
 */
#include "app/startup/TargetFrameRate.h"

#include "app/startup/ApplicationSettings.h"

void TargetFrameRate::start() { ApplicationSettings::of(engine()).vSyncCount = 0; }

void TargetFrameRate::update() {
    auto& settings = ApplicationSettings::of(engine());
    if (settings.targetFrameRate != target) settings.targetFrameRate = target;
}
