/*
 * Works through a list of timed shots as a run advances: once a shot is due, it is rendered, saved
 * and logged, and it counts as done even if that failed. Shots left undone or holding an error
 * text become the final report.
 */
#include "render/Screenshots.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <cstdio>

namespace render {

namespace {
// Frames land on multiples of 1/60 s; a time like 3 must not wait a frame for rounding.
constexpr double TIME_SLACK = 1e-6;

std::string seconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", t);
    return buf;
}
}  // namespace

void Screenshots::add(double gameTime, std::string file) { shots_.push_back({gameTime, std::move(file), false, {}}); }

bool Screenshots::pending() const {
    for (const Shot& s : shots_)
        if (!s.done) return true;
    return false;
}

void Screenshots::afterFrame(engine::Engine& engine) {
    const double now = engine.time().timePrecise();
    for (Shot& s : shots_) {
        // For a shot at 3, a frame at 2.9999999 is already due, as the slack lifts it to
        // 3.0000009.
        if (s.done || now + TIME_SLACK < s.time) continue;
        // Set before the attempt, so a failed shot is not retried each frame and pending() can
        // still turn false.
        s.done = true;
        // Built at the first due shot and reused by later ones.
        if (!renderer_) renderer_ = std::make_unique<OffscreenRenderer>();
        std::string error;
        if (renderer_->render(engine, error) && renderer_->savePng(s.file, error)) {
            ++taken_;
            engine::Log::line("Screenshot at " + seconds(now) + " s written to " + s.file);
        } else {
            s.error = error;
            engine::Log::line("Screenshot at " + seconds(s.time) + " s failed: " + error);
        }
    }
}

std::vector<std::string> Screenshots::problems() const {
    std::vector<std::string> out;
    for (const Shot& s : shots_) {
        if (!s.done)
            out.push_back("the run ended before " + seconds(s.time) + " s of game time; no screenshot " + s.file);
        else if (!s.error.empty())
            out.push_back("screenshot " + s.file + ": " + s.error);
    }
    return out;
}

}  // namespace render
