#include "app/WindowLoop.h"

#include "app/Application.h"
#include "app/WindowPause.h"
#include "app/WindowPlacementFile.h"
#include "app/startup/ApplicationSettings.h"
#include "app/startup/FrameCounter.h"
#include "engine/Log.h"
#include "render/GameWindow.h"
#include "render/MixerDevice.h"
#include "render/Screenshots.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

// A frame longer than this (a stall, a breakpoint) counts as this long, so the game never
// jumps ahead by seconds at once.
constexpr double LONGEST_FRAME = 0.25;

using Clock = std::chrono::steady_clock;

// A frozen game is drawn this often, so a window left in the background costs little.
constexpr auto FROZEN_FRAME = std::chrono::milliseconds(50);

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
    const Options& o = app.options();
    auto& engine = app.engine();
    render::GameWindow window;
    render::WindowOptions wo;
    const std::string placementFile = windowfile::pathIn(app.dataFolder());
    wo.placement = windowfile::load(placementFile);
    if (o.fullscreen) wo.placement.fullscreen = true;
    wo.iconFile = engine.resources().folder() + "/Icons/hicolor/256x256/apps/vantro-wheel.png";
    if (!window.open(wo, error)) return -1;
    engine::Log::line("Window open, drawing with " + window.rendererDescription());

    render::MixerDevice mixer;
    std::string audioError;
    if (mixer.open(audioError))
        engine.audio().setDevice(&mixer);
    else
        engine::Log::line("No sound: " + audioError);

    render::Screenshots shots;
    for (const auto& s : o.screenshots) shots.add(s.time, s.file);
    if (o.showFps) showFrameCounter(engine);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    const long maxFrames = o.frames ? *o.frames : -1;
    const double maxSeconds = o.seconds ? *o.seconds : -1;
    long frames = 0;
    bool paused = false;
    WindowPause pause;
    bool soundWasOff = false;
    bool homeShown = false;
    auto last = Clock::now();
    const auto loopStart = last;
    while (!stopRequested) {
        if (maxFrames >= 0 && frames >= maxFrames) break;
        if (maxSeconds >= 0 && engine.time().realtimePrecise() >= maxSeconds) break;
        const auto frameStart = Clock::now();
        render::WindowEvents ev = window.pollEvents(engine);
        if (ev.quit) break;
        const double now = std::chrono::duration<double>(frameStart.time_since_epoch()).count();
        if (ev.focusLost) {
            pause.request(now);
            if (!paused) app.pause(paused = true);  // the player's state is saved at once
        }
        if (ev.pauseRequested && !window.paused())
            pause.request(now);
        else if (ev.pressed && pause.press()) {
            engine.audio().setPaused(soundWasOff);
            app.pause(paused = false);
        }
        if (pause.update(now, app.throwInFlight()) && !window.paused()) {
            // Frozen: the game's sounds stop with it; the player's sound switch comes back after.
            soundWasOff = engine.audio().paused();
            engine.audio().setPaused(true);
            // A button held when the focus went must not count as held, and so as a tap,
            // once the game goes on.
            engine.input().reset();
            if (!paused) app.pause(paused = true);
        }
        window.setPaused(pause.frozen());

        const double dt = std::min(std::chrono::duration<double>(frameStart - last).count(), LONGEST_FRAME);
        last = frameStart;
        if (!pause.frozen()) app.frame(dt);
        shots.afterFrame(engine);
        window.drawAndPresent(engine);
        ++frames;
        if (!homeShown && engine.scene().name() == "game" && !engine.scene().find("Splash")) {
            // The start-up benchmark waits for this line.
            engine::Log::line("Start-up: the home screen is on screen");
            homeShown = true;
        }
        if (engine.platform().quitRequested()) break;

        const ApplicationSettings* settings = ApplicationSettings::find(engine);
        window.setVSync(!settings || settings->vSyncCount > 0);
        if (pause.frozen())
            waitUntil(frameStart + FROZEN_FRAME);  // a still picture needs few frames
        else if (settings && settings->targetFrameRate > 0)
            waitUntil(frameStart +
                      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / settings->targetFrameRate)));
    }
    if (!windowfile::save(placementFile, window.placement())) engine::Log::line("Could not keep the window's place in " + placementFile);
    const double ranFor = std::chrono::duration<double>(Clock::now() - loopStart).count();
    engine::Log::line("Window closed after " + std::to_string(frames) + " frames in " + std::to_string(ranFor) + " s");
    app.quit();
    // The scene's audio sources outlive this loop; they must not reach a closed mixer.
    engine.audio().setDevice(nullptr);
    int status = 0;
    for (const std::string& p : shots.problems()) {
        engine::Log::line(p);
        status = 1;
    }
    return status;
}
