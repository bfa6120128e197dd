// The seasonal figures of the world keep out of what the player reads and presses: none shows
// behind the results' stars and captions, and none sits behind a button of the home row where
// it could pass for another button.
#include "harness/ContrastCheck.h"
#include "harness/LayoutCheck.h"
#include "harness/ScreenCases.h"
#include "layout/GameScreens.h"
#include "render/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
struct SeasonalFigures : ::testing::TestWithParam<screencases::Season> {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

std::vector<engine::GameObject*> figuresOf(GameControllerScript& g) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* o : {g.ChristmasSantaAnim, g.prefabChristmasSnowAnim, g.prefabHalloweenBatAnim})
        if (o && o->activeSelf()) out.push_back(o);
    return out;
}

const GameScreen& screenNamed(const std::string& name) {
    for (const GameScreen& s : gameScreens())
        if (s.name == name) return s;
    throw std::runtime_error("no game screen " + name);
}
}  // namespace

TEST_P(SeasonalFigures, NoneShowsOverTheResults) {
    for (const char* stars : {"results_1_stars", "results_3_stars"}) {
        SceneHarness::Config c;
        c.date = GetParam().date;
        SceneHarness h(c);
        screenNamed(stars).open(h);
        render::OffscreenRenderer shown, without;
        std::string error;
        ASSERT_TRUE(shown.render(h.engine(), error)) << error;
        const std::vector<engine::GameObject*> figures = figuresOf(h.game());
        for (engine::GameObject* f : figures) f->setActive(false);
        ASSERT_TRUE(without.render(h.engine(), error)) << error;
        for (engine::GameObject* f : figures) f->setActive(true);
        int x = -1, y = -1;
        EXPECT_EQ(differingPixels(shown, without, x, y), 0)
            << GetParam().name << " " << stars << ": a seasonal figure shows over the results, the first pixel at " << x << "," << y;
    }
}

// Behind each button of the home row, with the row and the flying figures taken away, the
// picture is what it is across the whole width at the same height: ground, sea or sky, never
// a figure of its own that could pass for another button.
TEST_P(SeasonalFigures, NoneSitsBehindAHomeButton) {
    SceneHarness::Config c;
    c.date = GetParam().date;
    SceneHarness h(c);
    h.step(60);
    render::OffscreenRenderer withRow, behind;
    withRow.recordLayout(true);
    std::string error;
    ASSERT_TRUE(withRow.render(h.engine(), error)) << error;
    engine::GameObject* row = h.game().HUDHomeScreenButtons;
    ASSERT_NE(row, nullptr);
    std::vector<render::SceneRenderer::Box> boxes;
    for (const auto& b : withRow.drawnButtons())
        if (b.object->transform().parent() == &row->transform()) boxes.push_back(b.box);
    ASSERT_EQ(boxes.size(), 8u);
    row->setActive(false);
    for (engine::GameObject* f : figuresOf(h.game())) f->setActive(false);
    ASSERT_TRUE(behind.render(h.engine(), error)) << error;
    auto light = [&behind](int x, int y) {
        const render::Rgba p = behind.pixel(x, y);
        return relativeLuminance(p.r, p.g, p.b);
    };
    for (const auto& box : boxes) {
        int inBox = 0, apart = 0;
        for (int y = static_cast<int>(box.y - box.h / 2); y < static_cast<int>(box.y + box.h / 2); ++y) {
            std::vector<double> across;
            for (int x = 0; x < behind.width(); ++x) across.push_back(light(x, y));
            std::nth_element(across.begin(), across.begin() + static_cast<long>(across.size() / 2), across.end());
            const double usual = across[across.size() / 2];
            for (int x = static_cast<int>(box.x - box.w / 2); x < static_cast<int>(box.x + box.w / 2); ++x, ++inBox)
                if (contrastRatio(light(x, y), usual) >= 1.6) ++apart;
        }
        ASSERT_GT(inBox, 0);
        // Stars and snowflakes of the picture are specks; a figure fills a share of the box.
        EXPECT_LE(static_cast<double>(apart) / inBox, 0.12)
            << GetParam().name << ": a figure of the picture lies behind the button at " << box.x << "," << box.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Seasons, SeasonalFigures, ::testing::ValuesIn(screencases::SEASONS),
                         [](const auto& info) { return std::string(info.param.name); });
