// Every game-side screen in a window of every shape the player can give it: its buttons and
// texts stay inside the window, and a page that hides the game hides it to every edge.
#include "harness/WindowShapes.h"
#include "layout/GameScreens.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
struct GameScreenInAnyWindow : ::testing::TestWithParam<GameScreen> {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};
}  // namespace

TEST_P(GameScreenInAnyWindow, KeepsItsButtonsAndTextsInsideTheWindow) {
    const GameScreen& screen = GetParam();
    const char* pictures = std::getenv("VANTRO_LAYOUT_PICTURES");
    for (const char* lang : {"en", "de"}) {
        SceneHarness::Config c;
        c.lang = lang;
        if (screen.configure) screen.configure(c);
        SceneHarness h(c);
        screen.open(h);
        for (const std::string& fault : windowshapes::windowShapeFaults(h, screen.name + " [" + lang + "]", "", pictures ? pictures : ""))
            ADD_FAILURE() << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameScreenInAnyWindow, ::testing::ValuesIn(gameScreens()),
                         [](const auto& info) { return info.param.name; });
