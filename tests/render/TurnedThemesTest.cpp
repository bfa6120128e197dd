// A running game of each theme whose background turns, drawn by the software path: leaving
// out what the wheel covers, what its clear corners hold and what the bar at the bottom
// covers, the camera's colour under the turned background, and drawing the wheel's opaque
// disc without blending, gives the bytes of drawing every pixel, frame after frame (the kept
// background too), while drawing far fewer turned pixels.
#include "harness/SceneHarness.h"
#include "progress/Settings.h"
#include "render/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Pixels differing between two frames, by channel.
int differingPixels(const render::OffscreenRenderer& a, const render::OffscreenRenderer& b) {
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const render::Rgba p = a.pixel(x, y), q = b.pixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) ++differ;
        }
    return differ;
}
}  // namespace

TEST(TurnedThemes, SkippingCoveredAndClearPixelsGivesTheSameFramesAsDrawingEveryPixel) {
    for (const char* theme : {"Hearts", "Lollipop", "Planets"}) {
        SCOPED_TRACE(theme);
        SceneHarness h;
        h.step(10);
        Settings::freePlayWheelName = theme;
        Settings::freePlayWheelColors = 4;
        h.game().restartInFreeplayMode();
        h.game().setBgForWheelTheme(theme);
        ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting(); }, 5));
        render::OffscreenRenderer fast, every;
        every.drawEveryPixel(true);
        std::string error;
        // Turning, then at rest (the background is kept), then a ball thrown.
        int unfilled = 0;      // frames whose turned background left no room for the camera's colour
        int partlyFilled = 0;  // room only beside the background, in some rows
        int underBar = 0;      // frames whose world left out what a one-colour bar covers
        for (int frame = 0; frame < 40; ++frame) {
            if (frame == 20) h.aim(true);
            if (frame == 30) h.tap();
            h.step(frame < 20 ? 7 : 1);
            ASSERT_TRUE(fast.render(h.engine(), error)) << error;
            ASSERT_TRUE(every.render(h.engine(), error)) << error;
            ASSERT_EQ(differingPixels(fast, every), 0) << "frame " << frame;
            ASSERT_EQ(every.stats().backgroundRows, 960);
            if (fast.stats().backgroundRows == 0) ++unfilled;
            if (fast.stats().barPixels > 0) ++underBar;
            ASSERT_EQ(every.stats().barPixels, 0);
            if (fast.stats().backgroundPartRows > 0) ++partlyFilled;
            if (frame == 5) {
                ASSERT_GT(every.stats().turnedPixels, 540 * 960) << "the background and the wheel are turned";
                EXPECT_LT(fast.stats().turnedPixels, every.stats().turnedPixels * 8 / 10) << "what is covered is left out";
            }
        }
        EXPECT_GT(unfilled, 0) << "the turned background covers the camera's colour";
        EXPECT_GT(partlyFilled, 0) << "the camera's colour fills only where the background leaves room";
        EXPECT_GT(underBar, 0) << "nothing is drawn under the bar at the bottom";
    }
}
