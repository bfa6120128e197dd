// Every menu screen and tab in every language (home on a day of every season too), drawn
// offscreen and measured: texts inside their elements and the screen, no word broken
// inside, nothing drawn on top of another text or button.
#include "MenuScreens.h"
#include "harness/LayoutCheck.h"
#include "harness/ScreenCases.h"
#include "render/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
struct MenuLayout : ::testing::TestWithParam<MenuScreen> {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

// VANTRO_LAYOUT_PICTURES=folder keeps a picture of each case measured, to look at.
void keepPicture(SceneHarness& h, const std::string& name) {
    const char* folder = std::getenv("VANTRO_LAYOUT_PICTURES");
    if (!folder || !*folder) return;
    render::OffscreenRenderer r;
    std::string error;
    if (!r.render(h.engine(), error) || !r.savePng(std::string(folder) + "/" + name + ".png", error)) ADD_FAILURE() << error;
}

void expectNoFaults(const MenuScreen& screen, const std::string& lang, const screencases::Season& season) {
    OpenMenu menu(screen, lang, season.date);
    keepPicture(menu.harness(), screen.name + "-" + season.name + "-" + lang);
    for (const std::string& fault : layoutFaults(menu.harness(), screen.name + "@" + season.name, lang))
        if (fault.find(screen.own) != std::string::npos) ADD_FAILURE() << fault;
}
}  // namespace

TEST_P(MenuLayout, TextsFitTheirElementsAndOverlapNothingInEveryLanguage) {
    for (const char* lang : screencases::LANGUAGES) expectNoFaults(GetParam(), lang, screencases::SEASONS[0]);
}

// The seasons change the home screen's wheel and background (every language), and the
// seasonal stages of the menus (the longest and the shortest language).
TEST_P(MenuLayout, TextsFitTheirElementsOnEverySeasonalDay) {
    const bool home = GetParam().name == "home";
    for (const auto& season : screencases::SEASONS)
        if (season.date != screencases::SEASONS[0].date)
            for (const char* lang : screencases::LANGUAGES)
                if (home || std::string(lang) == "en" || std::string(lang) == "de") expectNoFaults(GetParam(), lang, season);
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuLayout, ::testing::ValuesIn(menuScreens()), [](const auto& info) { return info.param.name; });
