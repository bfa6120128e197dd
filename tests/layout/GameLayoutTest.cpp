#include "harness/LayoutCheck.h"
#include "harness/ScreenCases.h"
#include "layout/GameScreenChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
// A screen on one day type (seasons change the themes and colours), in every language (they
// change the texts). One case each, so the cases run side by side.
struct ScreenDay {
    const GameScreen* screen;
    screencases::Season day;
};
void PrintTo(const ScreenDay& c, std::ostream* os) { *os << c.screen->name << " " << c.day.name; }

std::vector<ScreenDay> screenDays() {
    std::vector<ScreenDay> out;
    for (const GameScreen& s : gameScreens())
        for (const screencases::Season& day : screencases::SEASONS) out.push_back({&s, day});
    return out;
}

struct GameScreensLook : ::testing::TestWithParam<ScreenDay> {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};
}  // namespace

// One scene and one renderer serve every check: a renderer's first frame, which loads its
// pictures, costs several times the frames after it.
TEST_P(GameScreensLook, TextsFitOverlapNothingAndReadAtAALevel) {
    const GameScreen& screen = *GetParam().screen;
    const screencases::Season& day = GetParam().day;
    for (const std::string lang : screencases::LANGUAGES) {
        SceneHarness::Config c;
        c.lang = lang;
        c.date = day.date;
        if (screen.configure) screen.configure(c);
        SceneHarness h(c);
        screen.open(h);
        render::OffscreenRenderer drawn;
        drawn.recordLayout(true);
        std::string error;
        ASSERT_TRUE(drawn.render(h.engine(), error)) << error;
        for (const std::string& fault : layoutFaults(drawn, screen.name + " " + day.name, lang)) ADD_FAILURE() << fault;
        // Free play's buttons read at their size beside each other, as the home row's do.
        for (const std::string& fault : shrunkTextFaults(drawn, screen.name + " " + day.name, lang, "FreePlaySelector/", 0.75f))
            ADD_FAILURE() << fault;
        // So do the results screen's headline, labels and captions, whatever the greeting.
        for (const std::string& fault : shrunkTextFaults(drawn, screen.name + " " + day.name, lang, "HUDWonGame/", 0.75f))
            ADD_FAILURE() << fault;
        int measured = 0;
        const std::string where = screen.name + " " + day.name + " [" + lang + "]";
        for (const std::string& fault : ownTextContrastFaults(h, screen, where, measured, drawn)) ADD_FAILURE() << fault;
        EXPECT_GT(measured, 0) << where << ": none of the screen's texts was measured";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameScreensLook, ::testing::ValuesIn(screenDays()),
                         [](const auto& info) { return info.param.screen->name + "_" + info.param.day.name; });
