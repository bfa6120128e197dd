#include "harness/ContrastCheck.h"
#include "harness/ScreenCases.h"
#include "layout/GameScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
constexpr double MIN_RATIO = 4.5;  // WCAG AA for text

struct GameContrast : ::testing::TestWithParam<GameScreen> {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};
}  // namespace

// Every text these screens draw, against what lies under it, on every season's background.
TEST_P(GameContrast, EveryTextReadsAtAALevel) {
    const GameScreen& screen = GetParam();
    for (const screencases::Season& day : screencases::SEASONS) {
        SceneHarness::Config c;
        c.lang = "de";
        c.date = day.date;
        if (screen.configure) screen.configure(c);
        SceneHarness h(c);
        screen.open(h);
        int measured = 0;
        for (const TextContrast& t : measureTextContrast(h, ContrastScope::All)) {
            const bool own = std::any_of(screen.ownTexts.begin(), screen.ownTexts.end(),
                                         [&](const std::string& start) { return t.path.rfind(start, 0) == 0; });
            measured += own;
            if (own && t.ratio < MIN_RATIO)
                ADD_FAILURE() << screen.name << " " << day.name << " [" << c.lang << "] " << t.path << ": contrast " << t.ratio << ":1 \""
                              << t.text->text << "\"";
        }
        EXPECT_GT(measured, 0) << screen.name << " " << day.name << ": none of the screen's texts was measured";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameContrast, ::testing::ValuesIn(gameScreens()), [](const auto& info) { return info.param.name; });
