// vantro-wheel: the game in a window. With --headless (or where there is no display) it runs
// the same game without one.
#include "app/Application.h"
#include "app/HeadlessLoop.h"
#include "app/Options.h"
#include "app/WindowLoop.h"
#include "app/startup/FrameCounter.h"
#include "progress/AppConfig.h"
#include "render/Screenshots.h"

#include <algorithm>
#include <cstdio>

namespace {
// Plays the headless game and takes the requested screenshots on the way. The after-frame hook and
// the frame counter are set up only when there are screenshots.
int runHeadlessWithShots(Application& app) {
    render::Screenshots shots;
    for (const auto& s : app.options().screenshots) shots.add(s.time, s.file);
    if (!app.options().screenshots.empty()) {
        if (app.options().showFps) showFrameCounter(app.engine());
        app.setAfterFrame([&] { shots.afterFrame(app.engine()); });
    }
    int status = runHeadless(app);
    // The hook holds a reference to the local `shots`, while `app` outlives this function, so it
    // must be cleared before returning.
    app.setAfterFrame(nullptr);
    for (const std::string& p : shots.problems()) {
        std::fprintf(stderr, "vantro-wheel: %s\n", p.c_str());
        // A failed screenshot turns success into 1 but leaves a failure of the run itself as it
        // was.
        if (status == 0) status = 1;
    }
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "vantro-wheel: %s\n\n%s", error.c_str(), usageText());
        return 2;
    }
    if (options->help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("vantro-wheel %s\n", AppConfig::APP_VERSION);
        return 0;
    }
    if (!options->headless && !displayAvailable()) {
        std::fputs("vantro-wheel: no display (DISPLAY or WAYLAND_DISPLAY); running the headless game\n", stderr);
        // Set before the next test and before the Application is built, so a run without a display
        // gets the same time limit as one started with --headless.
        options->headless = true;
    }
    // Screenshots alone bound a headless run: it lasts until the last one is taken.
    if (options->headless && !options->screenshots.empty() && !options->frames && !options->seconds && options->script.empty() &&
        !options->autoplay) {
        // Screenshots at 1 and 2.5 seconds give last = 2.5 and a limit of about 2.533, two
        // sixtieths of a second later.
        double last = 0;
        for (const auto& s : options->screenshots) last = std::max(last, s.time);
        options->seconds = last + 2.0 / 60.0;
    }
    Application app(*options);
    if (!app.start(error)) {
        std::fprintf(stderr, "vantro-wheel: %s\n", error.c_str());
        return 2;
    }
    if (options->headless) return runHeadlessWithShots(app);
    int status = runWindow(app, error);
    // A negative status is no exit code: `error` then holds the reason, and the same started app
    // goes on to the headless run.
    if (status >= 0) return status;
    std::fprintf(stderr, "vantro-wheel: %s; running the headless game\n", error.c_str());
    return runHeadlessWithShots(app);
}
