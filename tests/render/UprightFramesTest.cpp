// Whole frames with upright pictures, texts, outlines and particles blended by our own code:
// the bytes of the same frames blended by SDL's software renderer, on the home screen and in
// running games of the themes whose background turns.
#include "harness/SceneHarness.h"
#include "progress/Settings.h"
#include "render/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Pixels differing between two frames, alpha included.
int differingPixels(const render::OffscreenRenderer& a, const render::OffscreenRenderer& b) {
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differ += !(a.pixel(x, y) == b.pixel(x, y));
    return differ;
}

void expectSameFrames(SceneHarness& h, render::OffscreenRenderer& ours, render::OffscreenRenderer& sdl, int frame) {
    std::string error;
    ASSERT_TRUE(ours.render(h.engine(), error)) << error;
    ASSERT_TRUE(sdl.render(h.engine(), error)) << error;
    EXPECT_EQ(differingPixels(ours, sdl), 0) << "frame " << frame;
    EXPECT_GT(ours.stats().uprightBlends, 0) << "frame " << frame;
    EXPECT_EQ(sdl.stats().uprightBlends, 0);
}
}  // namespace

TEST(UprightFrames, OurBlendsGiveTheFramesOfSdlsBlits) {
    SceneHarness h;
    render::OffscreenRenderer ours, sdl;
    sdl.blendThroughSdl(true);
    for (int frame = 0; frame < 6; ++frame) {
        h.step(9);
        expectSameFrames(h, ours, sdl, frame);
    }
    for (const char* theme : {"Hearts", "Lollipop", "Planets"}) {
        SCOPED_TRACE(theme);
        Settings::freePlayWheelName = theme;
        Settings::freePlayWheelColors = 4;
        h.game().restartInFreeplayMode();
        h.game().setBgForWheelTheme(theme);
        ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting(); }, 5));
        // Waiting, then a ball thrown at its colour: points, texts popping, particles.
        for (int frame = 0; frame < 24; ++frame) {
            if (frame == 4) h.throwBall(true);
            h.step(frame < 4 ? 5 : 2);
            expectSameFrames(h, ours, sdl, frame);
        }
    }
}
