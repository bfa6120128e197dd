/*
 * Runs one endless routine that counts frames over a stretch of real time and writes the rate to
 * the text.
 */
#include "app/startup/HUDFPS2.h"

#include "engine/Engine.h"
#include "engine/UI.h"

#include <cmath>
#include <string>

void HUDFPS2::start() { startRoutine(FPS()); }

engine::Routine HUDFPS2::FPS() {
    for (;;) {
        const auto& time = engine().time();
        const std::int64_t lastFrames = time.frameCount();
        const double lastTime = time.realtimePrecise();
        co_await engine::waitSeconds(frequency);
        // The wait may overrun, so the time that really passed is the divisor: 31 frames in 0.52 s
        // give 60.
        const double elapsed = time.realtimePrecise() - lastTime;
        if (elapsed <= 0) continue;
        framesPerSec_ = static_cast<int>(std::lround(static_cast<double>(time.frameCount() - lastFrames) / elapsed));
        if (auto* text = gameObject().getComponent<engine::Text>()) text->text = std::to_string(framesPerSec_) + " fps";
    }
}
