// Every menu screen and tab in every language on a day of every season, drawn offscreen and
// measured from one drawing: texts inside their elements and the screen, no word broken
// inside, nothing drawn on top of another text or button, the caption of every button and
// tab reading against it at 4.5:1 or more, and where a screen names them, its captions drawn
// at three quarters of their size or more. One case per screen and season, so ctest runs
// them side by side.
#include "MenuScreens.h"
#include "engine/Transform.h"
#include "engine/UI.h"
#include "harness/ContrastCheck.h"
#include "harness/LayoutCheck.h"
#include "harness/ScreenCases.h"
#include "render/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {
using Case = std::tuple<MenuScreen, screencases::Season>;

struct MenuLayout : ::testing::TestWithParam<Case> {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

// VANTRO_LAYOUT_PICTURES=folder keeps a picture of each case measured, to look at.
void keepPicture(const render::OffscreenRenderer& drawn, const std::string& name) {
    const char* folder = std::getenv("VANTRO_LAYOUT_PICTURES");
    if (!folder || !*folder) return;
    std::string error;
    if (!drawn.savePng(std::string(folder) + "/" + name + ".png", error)) ADD_FAILURE() << error;
}

// The menu's frame with its layout recorded, for every check to read; false where none was drawn.
bool draw(OpenMenu& menu, render::OffscreenRenderer& drawn, const std::string& where) {
    drawn.recordLayout(true);
    std::string error;
    if (drawn.render(menu.harness().engine(), error)) return true;
    ADD_FAILURE() << where << ": not drawn: " << error;
    return false;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
}
}  // namespace

TEST_P(MenuLayout, TextsFitOverlapNothingAndCaptionsReadInEveryLanguage) {
    const auto& [screen, season] = GetParam();
    const std::string where = screen.name + "@" + season.name;
    for (const char* lang : screencases::LANGUAGES) {
        OpenMenu menu(screen, lang, season.date);
        render::OffscreenRenderer drawn;
        if (!draw(menu, drawn, where + " [" + lang + "]")) continue;
        keepPicture(drawn, screen.name + "-" + season.name + "-" + lang);
        for (const std::string& fault : layoutFaults(drawn, where, lang))
            if (fault.find(screen.own) != std::string::npos) ADD_FAILURE() << fault;
        // Before the contrast is measured, which draws the frame again without its texts.
        for (const std::string& fault : shrunkTextFaults(drawn, where, lang, "", 0.75f))
            for (const std::string& part : screen.fullSizeTexts)
                if (fault.find(part) != std::string::npos) {
                    ADD_FAILURE() << fault;
                    break;
                }
        for (const TextContrast& c : measureTextContrast(menu.harness(), drawn, ContrastScope::OnButtons))
            if (c.path.rfind(screen.own, 0) == 0) {
                EXPECT_GE(c.ratio, 4.5) << where << " [" << lang << "] " << c.path << " \"" << c.text->text << "\"";
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuLayout,
                         ::testing::Combine(::testing::ValuesIn(menuScreens()), ::testing::ValuesIn(screencases::SEASONS)), caseName);

// The home screen's buttons: every caption drawn at three quarters of its size or more, so
// none reads small beside the others, in every language and season.
namespace {
struct HomeRow : MenuLayout {};

bool onHomeRow(const engine::Text& t) {
    const engine::Transform* button = t.transform().parent();
    const engine::Transform* row = button ? button->parent() : nullptr;
    return row && row->gameObject().name() == "HUDHomeScreenButtons";
}
}  // namespace

TEST_P(HomeRow, EveryCaptionReadsAtThreeQuartersOfItsSizeOrMore) {
    const auto& [home, season] = GetParam();
    for (const char* lang : screencases::LANGUAGES) {
        OpenMenu menu(home, lang, season.date);
        render::OffscreenRenderer drawn;
        if (!draw(menu, drawn, "home [" + std::string(lang) + "]")) continue;
        const auto captions =
            std::count_if(drawn.drawnTexts().begin(), drawn.drawnTexts().end(), [](const auto& d) { return onHomeRow(*d.text); });
        EXPECT_EQ(captions, 8) << "every caption of the row is drawn [" << lang << "]";
        for (const std::string& fault : shrunkTextFaults(drawn, "home@" + std::string(season.name), lang, "HUDHomeScreenButtons/", 0.75f))
            ADD_FAILURE() << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Seasons, HomeRow,
                         ::testing::Combine(::testing::Values(menuScreens().front()), ::testing::ValuesIn(screencases::SEASONS)), caseName);

// The stages' names on the level menu's cards: one of several words takes two lines rather
// than shrinking to a size that reads small beside its neighbours.
TEST(LevelMenuNames, ReadAtSevenTenthsOfTheirSizeOrMoreInEveryLanguage) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const MenuScreen& screen : menuScreens()) {
        if (screen.name != "levelmenu_page1" && screen.name != "levelmenu_page2") continue;
        const std::string page = screen.name == "levelmenu_page1" ? "LevelSelector/Page1/" : "LevelSelector/Page2/";
        for (const char* lang : screencases::LANGUAGES) {
            OpenMenu menu(screen, lang, screencases::SEASONS[0].date);
            render::OffscreenRenderer drawn;
            if (!draw(menu, drawn, screen.name + " [" + lang + "]")) continue;
            for (const std::string& fault : shrunkTextFaults(drawn, screen.name, lang, page, 0.7f)) ADD_FAILURE() << fault;
        }
    }
}
