// Offscreen pictures of the real game scene: the home screen and a game in progress.
#include "engine/Rendering.h"
#include "harness/SceneHarness.h"
#include "harness/TempFolder.h"
#include "progress/Settings.h"
#include "render/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {
// Renders the game's scenes without a window and checks the pictures by their size, colour count,
// drawn sprites and texts, and single pixels. Two tests step a SceneHarness in this process and
// pass its engine to an OffscreenRenderer through this helper, which reports a failed render but
// lets the test go on. The other two start the built program as a child process and judge it by
// its exit status and by the picture file it leaves or does not leave.
void shoot(SceneHarness& h, render::OffscreenRenderer& r) {
    std::string error;
    EXPECT_TRUE(r.render(h.engine(), error)) << error;
}

// Share of sampled pixels whose colour differs clearly between two frames.
double differingShare(const render::OffscreenRenderer& a, const render::OffscreenRenderer& b) {
    int differ = 0, total = 0;
    // Every third pixel both ways is enough: 180 * 320 = 57600 samples for a 540 by 960 frame. The
    // walk follows the size of a, so b must be at least as large.
    for (int y = 0; y < a.height(); y += 3)
        for (int x = 0; x < a.width(); x += 3) {
            auto p = a.pixel(x, y), q = b.pixel(x, y);
            ++total;
            // The three channel differences are summed, so a shift of 10 in each makes 30 and does
            // not count yet.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) ++differ;
        }
    return total ? static_cast<double>(differ) / total : 0;
}

}  // namespace

TEST(Screenshot, HomeScreenAndRunningGameAreDrawnAndDiffer) {
    SceneHarness h;
    h.step(10);
    render::OffscreenRenderer home;
    shoot(h, home);
    ASSERT_EQ(home.width(), 540);
    ASSERT_EQ(home.height(), 960);
    EXPECT_GT(home.distinctColours(), 50) << "the home screen looks blank";
    EXPECT_GT(home.stats().sprites, 0);
    EXPECT_GT(home.stats().texts, 0);

    Settings::freePlayWheelName = "Gear";
    Settings::freePlayWheelColors = 4;
    h.game().restartInFreeplayMode();
    ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting(); }, 3));
    h.throwBall(true);
    h.step(3);
    // A second renderer, because the home picture must still be there for the comparison below; a
    // share above 0.02 means more than 1152 of the 57600 samples differ.
    render::OffscreenRenderer game;
    shoot(h, game);
    EXPECT_GT(game.distinctColours(), 50) << "the game looks blank";
    EXPECT_GT(differingShare(home, game), 0.02) << "the running game looks like the home screen";
}

TEST(Screenshot, TheCameraClearColourFillsWhatNothingCovers) {
    SceneHarness h;
    h.step(2);
    render::OffscreenRenderer r;
    shoot(h, r);
    // The top-left corner of the home screen has no sprite or widget on it.
    auto* cam = h.engine().mainCamera();
    ASSERT_NE(cam, nullptr);
    auto p = r.pixel(2, 300);
    // The clear colour is held as fractions and the pixel as 0 to 255. A channel of 0.5 becomes
    // 128, and 126 to 130 would pass.
    EXPECT_NEAR(p.r, std::lround(cam->backgroundColor.r * 255), 2);
    EXPECT_NEAR(p.g, std::lround(cam->backgroundColor.g * 255), 2);
    EXPECT_NEAR(p.b, std::lround(cam->backgroundColor.b * 255), 2);
}

TEST(Screenshot, TheProgramWritesAPictureOfAScriptedMoment) {
    TempFolder temp;
    const auto& dir = temp.path();
    const auto shot = dir / "shot.png";
    // The moment asked for, 2, lies before the end of the run at 2.5. The child's error output
    // goes to a log in the temporary folder, which keeps it out of the test's own output.
    const std::string cmd = std::string(VANTRO_WHEEL_EXE) +
                            " --headless --prefs :memory: --seed 3 --autoplay --seconds 2.5 --screenshot 2:" + shot.string() + " 2>" +
                            (dir / "log.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    SDL_Surface* s = IMG_Load(shot.string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    SDL_FreeSurface(s);
}

TEST(Screenshot, AMomentTheRunNeverReachesIsAnError) {
    TempFolder temp;
    const auto& dir = temp.path();
    // Five frames end long before moment 9, so the program has to report failure through its exit
    // status and must not leave a picture behind.
    const std::string cmd = std::string(VANTRO_WHEEL_EXE) +
                            " --headless --prefs :memory: --frames 5 --screenshot 9:" + (dir / "late.png").string() + " 2>" +
                            (dir / "log.txt").string();
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "late.png"));
}
