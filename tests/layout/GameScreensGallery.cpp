// Pictures of the game-side screens, reached as their checks reach them:
//   game_screens_gallery FOLDER [--day=YYYY-MM-DD:NAME] [LANG...]
// writes FOLDER/<screen>-<lang>.png (with a day, <screen>-<lang>-<NAME>.png) for each
// language, English and German when none is named.
#include "layout/GameScreens.h"
#include "render/OffscreenRenderer.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: game_screens_gallery FOLDER [--day=YYYY-MM-DD:NAME] [LANG...]\n";
        return 2;
    }
    // Set before the first scene is built, so that SDL opens neither a window nor a sound device;
    // the 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string date, dayName;
    std::vector<std::string> langs;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // "--day=" is six characters long, so with a ten-character date the colon sits at 16 and
        // substr(6, 10) is the date. Without a colon the argument is taken as a language.
        if (arg.rfind("--day=", 0) == 0 && arg.find(':') != std::string::npos) {
            date = arg.substr(6, arg.find(':') - 6);
            dayName = arg.substr(arg.find(':') + 1);
        } else {
            langs.push_back(arg);
        }
    }
    if (langs.empty()) langs = {"en", "de"};
    int failed = 0;
    for (const std::string& lang : langs)
        for (const GameScreen& screen : gameScreens()) {
            // Config and scene are new for each picture, so no screen starts from the one before.
            SceneHarness::Config c;
            c.lang = lang;
            if (!date.empty()) c.date = date;
            if (screen.configure) screen.configure(c);
            SceneHarness h(c);
            screen.open(h);
            render::OffscreenRenderer r;
            std::string error;
            const std::string file =
                std::string(argv[1]) + "/" + screen.name + "-" + lang + (dayName.empty() ? "" : "-" + dayName) + ".png";
            // Saving is tried only after a successful render; a failure is counted and the
            // remaining pictures are still made.
            if (!r.render(h.engine(), error) || !r.savePng(file, error)) {
                std::cerr << "game_screens_gallery: " << file << ": " << error << "\n";
                ++failed;
            }
        }
    return failed ? 1 : 0;
}
