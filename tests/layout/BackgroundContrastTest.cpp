// The HUD's and the home screen's texts lie straight on the game's pictures: each of them
// stands out from what is right around its letters by a WCAG AA contrast ratio on every
// background the game can show (the eighteen geometric pictures, each theme's picture, the
// solid colours) and on the home screen of every season.
#include "harness/LayoutCheck.h"
#include "harness/TextContrast.h"

#include "game/BackgroundAnimator.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "themes/WheelCatalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {
constexpr float WCAG_AA = 4.5f;

struct Contrast : ::testing::Test {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

// Every shown text of the frame, checked; returns how many were measured.
int expectReadable(SceneHarness& h, const std::string& where) {
    int measured = 0;
    for (const TextContrast& t : measureTextContrast(h)) {
        ++measured;
        EXPECT_GT(t.letterPixels, 0) << where << ": " << t.element << " \"" << t.text << "\" cannot be seen";
        EXPECT_GE(t.ratio, WCAG_AA) << where << ": " << t.element << " \"" << t.text << "\"";
    }
    return measured;
}

// A free-play game over one background: the HUD up, the score counting.
void playFreeOver(SceneHarness& h, const std::string& wheel, const std::string& theme) {
    GameControllerScript& g = h.game();
    Settings::freePlayWheelName = wheel;
    Settings::freePlayWheelColors = 3;
    Settings::freePlayWheelTheme = theme;
    g.restartInFreeplayMode();
    h.run(2.5);  // the HUD has slid in, the hint bar is up
    h.throwBall(true);
    h.run(0.6);
}
}  // namespace

TEST_F(Contrast, FreePlayHudOnEachGeometricPicture) {
    for (int n = 1; n <= BackgroundAnimator::GEOMETRIC_BACKGROUNDS; ++n) {
        SceneHarness h;
        Settings::lastGeometricFileName = n;
        playFreeOver(h, "Vantro", "Geometric");
        ASSERT_EQ(Settings::backgroundUsed, std::to_string(n));
        EXPECT_GE(expectReadable(h, "free play on picture " + std::to_string(n)), 5);
    }
}

TEST_F(Contrast, FreePlayHudOnSolidColours) {
    // The default lavender, and the extremes a random colour can come out as.
    for (const char* colour : {"RGBA(0.580, 0.627, 0.831, 1.000)", "RGBA(1.000, 1.000, 1.000, 1.000)", "RGBA(0.000, 0.000, 0.000, 1.000)",
                               "RGBA(0.500, 0.500, 0.500, 1.000)", "RGBA(1.000, 0.900, 0.200, 1.000)"}) {
        SceneHarness h;
        Settings::freePlaySolidColor = VantroUtils::StringToColor(colour);
        playFreeOver(h, "Circle", "Solid");
        EXPECT_GE(expectReadable(h, std::string("free play on solid ") + colour), 5);
    }
}

TEST_F(Contrast, StoryHudOnEveryStage) {
    // Each stage plays its own wheel on its own theme's picture.
    for (std::string_view wheel : WheelCatalog::wheelNames()) {
        SceneHarness h;
        ASSERT_TRUE(h.script("play story " + std::string(wheel) + " 3\nwait 2.5\n"));
        h.throwBall(true);
        h.run(0.6);
        EXPECT_GE(expectReadable(h, "story on " + std::string(wheel)), 5);
    }
}

TEST_F(Contrast, HomeScreenInEverySeason) {
    // An ordinary day, then a day of summer, back to school, Halloween and Christmas.
    for (const char* date : {"2025-03-12", "2025-07-15", "2025-09-02", "2025-10-31", "2025-12-24"}) {
        SceneHarness::Config c;
        c.date = date;
        SceneHarness h(c);
        h.run(1.5);
        EXPECT_GE(expectReadable(h, std::string("home on ") + date), 8);
    }
}

TEST_F(Contrast, HomeScreenAfterAGameOnEachTheme) {
    // The last score stays on the home screen, over the theme the game was played on.
    for (const char* theme : {"Hearts", "Leaves", "Lollipop", "Pizza", "Birthday", "Animals", "Planets", "Summertime", "Boyslife",
                              "Backschool", "Halloween", "Christmas", "Solid", "Geometric"}) {
        SceneHarness h;
        playFreeOver(h, "Circle", theme);
        h.throwBall(false);
        h.run(12);  // the continue countdown runs out
        EXPECT_GE(expectReadable(h, std::string("home after a game on ") + theme), 8);
    }
}

TEST_F(Contrast, TheLastScoreFitsAtTheTopInEveryLanguage) {
    // After a game the last score takes the waiting ball's place, between the figures and the gems.
    for (const char* lang : {"en", "de", "es", "fr", "it", "pl", "pt", "zh-CN"}) {
        SceneHarness::Config c;
        c.lang = lang;
        SceneHarness h(c);
        playFreeOver(h, "Circle", "Geometric");
        h.throwBall(true);
        h.throwBall(false);
        h.run(12);
        ASSERT_TRUE(h.game().lastScoreText->gameObject().activeInHierarchy());
        for (const std::string& fault : layoutFaults(h, "home after a game", lang))
            if (fault.find("lastScoreText") != std::string::npos) ADD_FAILURE() << fault;
    }
}
