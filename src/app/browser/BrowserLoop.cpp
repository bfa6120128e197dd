#include "app/browser/BrowserLoop.h"

#include "app/Application.h"
#include "app/browser/WindowSession.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "web/BrowserPrefs.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

namespace web {
namespace {

struct BrowserGame {
    explicit BrowserGame(Application& a) : app(a), session(a), prefs(engine::Platform::defaultDataFolder()) {}
    Application& app;
    WindowSession session;
    BrowserPrefs prefs;
    double lastMs = 0;
};

void frame(void* arg) {
    auto* game = static_cast<BrowserGame*>(arg);
    const double nowMs = emscripten_get_now();
    const double dt = std::min((nowMs - game->lastMs) / 1000.0, WindowSession::LONGEST_FRAME);
    game->lastMs = nowMs;
    if (!game->session.frame(dt)) {
        emscripten_cancel_main_loop();
        game->session.finish();
        game->prefs.syncNow();
        engine::Log::line("The game has ended");
        return;
    }
    game->prefs.afterFrame();
}

// Animation callbacks stop while the page is hidden, so the pause and its save cannot wait
// for the next frame.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* arg) {
    auto* game = static_cast<BrowserGame*>(arg);
    game->session.setPaused(e->hidden != 0);
    if (e->hidden) game->prefs.syncNow();
    else game->lastMs = emscripten_get_now();
    return EM_FALSE;
}

const char* onLeave(int, const void*, void* arg) {
    static_cast<BrowserGame*>(arg)->prefs.syncNow();
    return nullptr;
}

}  // namespace

bool startBrowserLoop(Application& app, std::string& error) {
    // Lives as long as the page: the browser calls into it until the tab closes.
    auto* game = new BrowserGame(app);
    if (!game->session.open(error)) {
        delete game;
        return false;
    }
    emscripten_set_visibilitychange_callback(game, EM_FALSE, &onVisibility);
    emscripten_set_beforeunload_callback(game, &onLeave);
    game->lastMs = emscripten_get_now();
    // 0 frames per second: the browser's animation frames; no simulated endless loop, so
    // main() returns and the page stays alive.
    emscripten_set_main_loop_arg(&frame, game, 0, 0);
    return true;
}

}  // namespace web
