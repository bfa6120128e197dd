// vantro-wheel: the game. With --headless it runs the same game without a window.
#include "app/Application.h"
#include "app/HeadlessLoop.h"
#include "app/Options.h"

#include <cstdio>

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
    if (!options->headless) {
        std::fputs("vantro-wheel: no window front end in this build yet; running the headless game\n", stderr);
        options->headless = true;
    }
    Application app(*options);
    if (!app.start(error)) {
        std::fprintf(stderr, "vantro-wheel: %s\n", error.c_str());
        return 2;
    }
    return runHeadless(app);
}
