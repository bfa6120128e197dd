/*
 * Runs the game as separate calls instead of a loop of its own: open() once, frame() until it
 * returns false, then finish(), which the destructor also calls. The flags keep that order
 * harmless to repeat, as finish() does nothing before a successful open() or after its first run.
 * Screenshots are queued in open(), served in frame() and asked for their problems in finish().
 */
#include "app/browser/WindowSession.h"

#include "app/Application.h"
#include "app/startup/ApplicationSettings.h"
#include "app/startup/FrameCounter.h"
#include "engine/Log.h"

WindowSession::WindowSession(Application& app) : app_(app) {}

WindowSession::~WindowSession() { finish(); }

bool WindowSession::open(std::string& error) {
    const Options& o = app_.options();
    auto& engine = app_.engine();
    render::WindowOptions wo;
    wo.placement.fullscreen = o.fullscreen;
    if (!window_.open(wo, error)) return false;
    opened_ = true;
    engine::Log::line("Window open, drawing with " + window_.rendererDescription());

    // A missing sound device does not fail the run, so its message stays out of `error`, which
    // belongs to the window.
    std::string audioError;
    if (mixer_.open(audioError))
        engine.audio().setDevice(&mixer_);
    else
        engine::Log::line("No sound: " + audioError);

    for (const auto& s : o.screenshots) shots_.add(s.time, s.file);
    if (o.showFps) showFrameCounter(engine);
    return true;
}

void WindowSession::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    app_.pause(paused);
}

bool WindowSession::frame(double seconds) {
    const Options& o = app_.options();
    auto& engine = app_.engine();
    // Both limits are tested before any work: with --frames 3 the fourth call returns false and
    // draws nothing.
    if (o.frames && frames_ >= *o.frames) return false;
    if (o.seconds && engine.time().realtimePrecise() >= *o.seconds) return false;
    render::WindowEvents ev = window_.pollEvents(engine);
    if (ev.quit) return false;
    if (ev.focusLost) setPaused(true);
    if (ev.focusGained) setPaused(false);

    app_.frame(seconds);
    shots_.afterFrame(engine);
    window_.drawAndPresent(engine);
    ++frames_;
    if (!homeShown_ && engine.scene().name() == "game" && !engine.scene().find("Splash")) {
        // The start-up benchmarks wait for this line.
        engine::Log::line("Start-up: the home screen is on screen");
        homeShown_ = true;
    }
    if (engine.platform().quitRequested()) return false;

    // Looked up anew each frame, so a changed vSyncCount takes effect while running; without
    // settings VSync stays on.
    const ApplicationSettings* settings = ApplicationSettings::find(engine);
    window_.setVSync(!settings || settings->vSyncCount > 0);
    return true;
}

int WindowSession::targetFrameRate() const {
    const ApplicationSettings* settings = ApplicationSettings::find(app_.engine());
    return settings && settings->targetFrameRate > 0 ? settings->targetFrameRate : 0;
}

int WindowSession::finish() {
    // Only the first call reports problems; a later one returns 0 whatever that was.
    if (finished_ || !opened_) return 0;
    finished_ = true;
    app_.quit();
    // The scene's audio sources outlive this session; they must not reach a closed mixer.
    app_.engine().audio().setDevice(nullptr);
    int status = 0;
    for (const std::string& p : shots_.problems()) {
        engine::Log::line(p);
        status = 1;
    }
    return status;
}
