// The contrast measurement against captions of known colours on flat buttons: what it reads
// from the drawn glyphs is the ratio of the two colours, never more; small letters, whose
// thin strokes cover few pixels whole, read up to 15% less.
#include "app/scene/UiBuild.h"
#include "harness/ContrastCheck.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
struct Case {
    const char* name;
    engine::Color text, button;
    int fontSize;
    double under;  // how much less than the colours' ratio may be read
};

const Case CASES[] = {
    {"white_on_black", engine::Color::rgba8(255, 255, 255, 255), engine::Color::rgba8(0, 0, 0, 255), 32, 0.1},
    {"dark_on_gold", engine::Color::rgba8(30, 30, 30, 255), engine::Color::rgba8(251, 199, 24, 255), 32, 0.1},
    {"dark_on_olive", engine::Color::rgba8(30, 30, 30, 255), engine::Color::rgba8(75, 64, 20, 255), 32, 0.1},
    {"grey_on_grey", engine::Color::rgba8(150, 150, 150, 255), engine::Color::rgba8(110, 110, 110, 255), 32, 0.1},
    {"small_white_on_blue", engine::Color::rgba8(255, 255, 255, 255), engine::Color::rgba8(40, 60, 140, 255), 16, 0.15},
};

double expected(const Case& c) {
    auto lum = [](engine::Color k) {
        return relativeLuminance(static_cast<int>(k.r * 255 + 0.5f), static_cast<int>(k.g * 255 + 0.5f),
                                 static_cast<int>(k.b * 255 + 0.5f));
    };
    return contrastRatio(lum(c.text), lum(c.button));
}

struct ContrastCheck : ::testing::TestWithParam<Case> {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};
}  // namespace

TEST(ContrastRatio, FollowsTheWcagFormula) {
    EXPECT_NEAR(contrastRatio(relativeLuminance(255, 255, 255), relativeLuminance(0, 0, 0)), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(0.3, 0.3), 1.0, 1e-9);
    EXPECT_NEAR(relativeLuminance(255, 0, 0), 0.2126, 1e-4);
}

TEST_P(ContrastCheck, ReadsTheRatioOfTheCaptionOnItsButton) {
    SceneHarness h;
    engine::GameObject* canvas = h.scene().find("Canvas");
    ASSERT_NE(canvas, nullptr);
    // Over everything the canvas holds, in its middle.
    engine::Button& b = uibuild::button(h.scene(), "Probe", *canvas, {0, 0}, {400, 120});
    b.gameObject().getComponent<engine::Image>()->color = GetParam().button;
    engine::Text& t = uibuild::text(h.scene(), "ProbeCaption", b.gameObject(), {0, 0}, GetParam().fontSize, "Readable 123", {380, 100});
    t.color = GetParam().text;
    h.step();

    std::vector<TextContrast> found;
    for (const TextContrast& c : measureTextContrast(h, ContrastScope::OnButtons))
        if (c.text == &t) found.push_back(c);
    ASSERT_EQ(found.size(), 1u);
    const double colours = expected(GetParam());
    EXPECT_LE(found[0].ratio, colours * 1.02) << found[0].glyphPixels << " glyph pixels";
    EXPECT_GE(found[0].ratio, colours * (1 - GetParam().under)) << found[0].glyphPixels << " glyph pixels";
    // What the menus hold: below 4.5:1 is named as a fault.
    const bool fault = !contrastFaults(h, "probe", "en", ContrastScope::OnButtons).empty();
    EXPECT_EQ(fault, colours < 4.5);
}

INSTANTIATE_TEST_SUITE_P(Captions, ContrastCheck, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });
