/*
 * Opens each listed screen in a fresh scene for every language and reports each fault that
 * layoutFaults returns as its own non-fatal failure, so one run shows them all. The suite setup
 * selects SDL's dummy drivers before the first scene is built, so the tests need neither display
 * nor sound device.
 */
#include "harness/LayoutCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {
const char* const LANGUAGES[] = {"en", "de", "es", "fr", "it", "pl", "pt", "zh-CN"};

struct Screen {
    // Ends up in the gtest case name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(SceneHarness&)> open;
};

const Screen SCREENS[] = {
    {"home", [](SceneHarness& h) { h.step(60); }},
    // Once the hint bar has slid in.
    {"freeplay_hud", [](SceneHarness& h) { ASSERT_TRUE(h.script("play freeplay\nwait 2.5\n")); }},
};

struct LayoutEveryLanguage : ::testing::TestWithParam<Screen> {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};
}  // namespace

TEST_P(LayoutEveryLanguage, TextsFitTheirElementsAndOverlapNothing) {
    for (const char* lang : LANGUAGES) {
        SceneHarness::Config c;
        c.lang = lang;
        SceneHarness h(c);
        GetParam().open(h);
        for (const std::string& fault : layoutFaults(h, GetParam().name, lang)) ADD_FAILURE() << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutEveryLanguage, ::testing::ValuesIn(SCREENS),
                         [](const auto& info) { return std::string(info.param.name); });
