#include "harness/LayoutCheck.h"
#include "harness/ScreenCases.h"
#include "layout/GameScreens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
struct GameLayout : ::testing::TestWithParam<GameScreen> {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};
}  // namespace

// Every language on a plain day, and every season in English and German: seasons change the
// themes and colours, languages the texts.
TEST_P(GameLayout, TextsFitTheirElementsAndOverlapNothing) {
    const GameScreen& screen = GetParam();
    for (const screencases::Season& day : screencases::SEASONS)
        for (const std::string lang : screencases::LANGUAGES) {
            if (std::string(day.name) != "plain" && lang != "en" && lang != "de") continue;
            SceneHarness::Config c;
            c.lang = lang;
            c.date = day.date;
            if (screen.configure) screen.configure(c);
            SceneHarness h(c);
            screen.open(h);
            for (const std::string& fault : layoutFaults(h, screen.name + " " + day.name, lang)) ADD_FAILURE() << fault;
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameLayout, ::testing::ValuesIn(gameScreens()), [](const auto& info) { return info.param.name; });
