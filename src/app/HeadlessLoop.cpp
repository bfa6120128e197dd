/*
 * Drives the application with a fixed step, so game time depends on the number of frames and not
 * on the clock. The loop ends at a limit, a finished script, a signal or a quit request from the
 * platform; app.quit() then runs before the state dump is written.
 */
#include "app/HeadlessLoop.h"

#include "app/Application.h"

#include <nlohmann/json.hpp>
#include "engine/Log.h"

#include <csignal>
#include <fstream>

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }
constexpr double FRAME = 1.0 / 60.0;
}  // namespace

int runHeadless(Application& app) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    const Options& o = app.options();
    auto& e = app.engine();
    const bool bounded = o.frames || o.seconds;
    const long maxFrames = o.frames ? *o.frames : -1;
    // Rounds to the nearest frame: 0.99 s gives 59.4 + 0.5 = 59.9, so 59 frames.
    const long secondsFrames = o.seconds ? static_cast<long>(*o.seconds * 60.0 + 0.5) : -1;
    long frames = 0;
    while (!stopRequested) {
        if (maxFrames >= 0 && frames >= maxFrames) break;
        if (secondsFrames >= 0 && frames >= secondsFrames) break;
        // With only a script to go by, stop a second after its last command.
        if (!bounded && !o.autoplay && app.scriptFinished() && frames > 0) {
            for (int i = 0; i < 60 && !stopRequested; ++i) app.frame(FRAME);
            break;
        }
        app.frame(FRAME);
        ++frames;
        if (e.platform().quitRequested()) break;
    }
    app.quit();
    if (!o.dumpState.empty()) {
        std::ofstream out(o.dumpState);
        // Invalid UTF-8 in the state is replaced instead of making dump() throw.
        out << app.dumpState().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        if (!out) {
            engine::Log::line("Could not write the state dump to " + o.dumpState);
            return 1;
        }
    }
    return 0;
}
