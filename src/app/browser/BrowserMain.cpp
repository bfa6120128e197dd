// vantro-wheel in the browser. The page passes the command line (at least --server, the
// address that served it); the game then runs from the page's animation frames.
#include "app/Application.h"
#include "app/Options.h"
#include "engine/Log.h"
#include "app/browser/BrowserLoop.h"
#include "app/browser/PageHooks.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::string error;
    auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "vantro-wheel: %s\n", error.c_str());
        return 2;
    }
    // The page outlives main(): so must the game.
    auto* app = new Application(*options);
    if (!app->start(error) || !web::startBrowserLoop(*app, error)) {
        std::fprintf(stderr, "vantro-wheel: %s\n", error.c_str());
        return 2;
    }
    web::attachPageHooks(*app);
    return 0;
}
