// The caption of every button and tab on the menu screens reads against its button, in
// every language: at least 4.5:1, measured from the drawn pixels.
#include "MenuScreens.h"
#include "harness/ContrastCheck.h"
#include "harness/ScreenCases.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
struct MenuContrast : ::testing::TestWithParam<MenuScreen> {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};
}  // namespace

TEST_P(MenuContrast, ButtonAndTabCaptionsReachFourAndAHalfToOne) {
    for (const char* lang : screencases::LANGUAGES) {
        OpenMenu menu(GetParam(), lang, screencases::SEASONS[0].date);
        for (const TextContrast& c : measureTextContrast(menu.harness(), ContrastScope::OnButtons))
            if (c.path.rfind(GetParam().own, 0) == 0)
                EXPECT_GE(c.ratio, 4.5) << GetParam().name << " [" << lang << "] " << c.path << " \"" << c.text->text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuContrast, ::testing::ValuesIn(menuScreens()), [](const auto& info) { return info.param.name; });
