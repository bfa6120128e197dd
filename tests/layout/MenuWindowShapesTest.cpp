// Every menu screen in a window of every shape the player can give it, from 1:2.2 portrait
// to 16:9 landscape: its buttons and texts stay inside the window, and a page that hides the
// game hides it to every edge.
#include "MenuScreens.h"
#include "harness/WindowShapes.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
struct MenuInAnyWindow : ::testing::TestWithParam<MenuScreen> {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};
}  // namespace

TEST_P(MenuInAnyWindow, KeepsItsButtonsAndTextsInsideTheWindow) {
    const MenuScreen& screen = GetParam();
    const char* pictures = std::getenv("VANTRO_LAYOUT_PICTURES");
    // English, and German for the long words.
    for (const char* lang : {"en", "de"}) {
        OpenMenu menu(screen, lang, "2025-03-12");
        for (const std::string& fault :
             windowshapes::windowShapeFaults(menu.harness(), screen.name + " [" + lang + "]", screen.own, pictures ? pictures : ""))
            ADD_FAILURE() << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuInAnyWindow, ::testing::ValuesIn(menuScreens()), [](const auto& info) { return info.param.name; });
