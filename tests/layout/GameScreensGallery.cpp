// Pictures of the game-side screens: game_screens_gallery FOLDER [LANG...] writes
// FOLDER/<screen>-<lang>.png for each language (English and German when none is named).
#include "layout/GameScreens.h"
#include "render/OffscreenRenderer.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: game_screens_gallery FOLDER [LANG...]\n";
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> langs(argv + 2, argv + argc);
    if (langs.empty()) langs = {"en", "de"};
    int failed = 0;
    for (const std::string& lang : langs)
        for (const GameScreen& screen : gameScreens()) {
            SceneHarness::Config c;
            c.lang = lang;
            if (screen.configure) screen.configure(c);
            SceneHarness h(c);
            screen.open(h);
            render::OffscreenRenderer r;
            std::string error;
            const std::string file = std::string(argv[1]) + "/" + screen.name + "-" + lang + ".png";
            if (!r.render(h.engine(), error) || !r.savePng(file, error)) {
                std::cerr << "game_screens_gallery: " << file << ": " << error << "\n";
                ++failed;
            }
        }
    return failed ? 1 : 0;
}
