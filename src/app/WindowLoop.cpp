#include "app/WindowLoop.h"

#include "app/WindowSession.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

constexpr double LONGEST_FRAME = WindowSession::LONGEST_FRAME;

using Clock = std::chrono::steady_clock;

// Sleeps most of the way, then yields for the last stretch: sleeping is coarse.
void waitUntil(Clock::time_point at) {
    const auto margin = std::chrono::microseconds(1500);
    auto now = Clock::now();
    if (at - now > margin) std::this_thread::sleep_for(at - now - margin);
    while (Clock::now() < at) std::this_thread::yield();
}
}  // namespace

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int runWindow(Application& app, std::string& error) {
    WindowSession session(app);
    if (!session.open(error)) return -1;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    auto last = Clock::now();
    while (!stopRequested) {
        const auto frameStart = Clock::now();
        const double dt = std::min(std::chrono::duration<double>(frameStart - last).count(), LONGEST_FRAME);
        last = frameStart;
        if (!session.frame(dt)) break;
        if (int fps = session.targetFrameRate(); fps > 0)
            waitUntil(frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)));
    }
    return session.finish();
}
