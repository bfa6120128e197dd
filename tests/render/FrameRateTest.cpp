// The frame-rate component and the two frame counters.
#include "app/startup/ApplicationSettings.h"
#include "app/startup/FrameCounter.h"
#include "app/startup/HUDFPS.h"
#include "app/startup/HUDFPS2.h"
#include "app/startup/TargetFrameRate.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "engine/UI.h"
#include "render/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace {
void emptyScenes(engine::Engine& e) {
    for (const char* name : {"a", "b"})
        e.registerScene(name, [](engine::Scene& s) { s.create("Main Camera").addComponent<engine::Camera>(); });
}
}  // namespace

TEST(FrameRate, TargetFrameRateTurnsVSyncOffAndHoldsItsTarget) {
    engine::Engine e;
    auto& t = e.scene().create("FrameRate").addComponent<TargetFrameRate>();
    t.target = 60;
    // The settings are looked up only after a frame has run, since the component applies its
    // target while the engine runs.
    e.frame(1.0 / 60);
    auto* settings = ApplicationSettings::find(e);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->vSyncCount, 0);
    EXPECT_EQ(settings->targetFrameRate, 60);
    settings->targetFrameRate = 30;  // someone else changed it
    // One frame is enough to put 60 back, so the target is applied again while the game runs and
    // not just at the start.
    e.frame(1.0 / 60);
    EXPECT_EQ(settings->targetFrameRate, 60);
}

TEST(FrameRate, HudfpsSmoothsTheFrameTimeAndKeepsTheLowestRateAcrossScenes) {
    engine::Engine e;
    emptyScenes(e);
    e.loadScene("a");
    // Kept as a pointer so that its address can be compared after the scene change.
    HUDFPS* counter = &showFrameCounter(e);
    // 200 frames at 60 a second are about 3.3 seconds, long enough for the smoothed time to settle
    // at 1/60 s, or 16.7 ms.
    for (int i = 0; i < 200; ++i) e.frame(1.0 / 60);
    EXPECT_NEAR(counter->deltaTime, 1.0 / 60, 1e-4);
    EXPECT_EQ(counter->label(), "16.7 ms (60 fps & lowest 60)");
    for (int i = 0; i < 200; ++i) e.frame(1.0 / 20);  // a slow stretch
    counter->label();
    EXPECT_NEAR(counter->lowestfps(), 20, 0.5);

    e.loadScene("b");
    // Asserted before the old pointer is used again: had the counter gone with scene "a", reading
    // through it would be invalid.
    ASSERT_EQ(&showFrameCounter(e), counter) << "one counter for the run";
    for (int i = 0; i < 200; ++i) e.frame(1.0 / 60);
    // The frame time has recovered from the slow stretch, while the lowest rate still remembers
    // its 20.
    EXPECT_EQ(counter->label(), "16.7 ms (60 fps & lowest 20)");
}

TEST(FrameRate, HudfpsIsDrawnAtTheTopLeft) {
    engine::Engine e;
    emptyScenes(e);
    e.loadScene("a");
    showFrameCounter(e);
    for (int i = 0; i < 30; ++i) e.frame(1.0 / 60);
    render::OffscreenRenderer r;
    std::string error;
    ASSERT_TRUE(r.render(e, error)) << error;
    int lit = 0;
    // Integer division makes this 19 + 4 = 23 rows, a fiftieth of the picture's height and a small
    // margin.
    for (int y = 0; y < 960 / 50 + 4; ++y)
        for (int x = 0; x < 200; ++x) lit += r.pixel(x, y).r > 128;
    EXPECT_GT(lit, 100);
    // The same columns further down must hold no bright pixel, which shows that the ones counted
    // above are the label and not a light background.
    int below = 0;
    for (int y = 60; y < 200; ++y)
        for (int x = 0; x < 200; ++x) below += r.pixel(x, y).r > 128;
    EXPECT_EQ(below, 0);
}

TEST(FrameRate, Hudfps2CountsFramesPerSecondOntoItsText) {
    engine::Engine e;
    auto& o = e.scene().create("fps");
    o.addComponent<engine::RectTransform>();
    auto& text = o.addComponent<engine::Text>();
    auto& counter = o.addComponent<HUDFPS2>();
    // 62 frames at 1/60 s last 1.03 seconds, so a full second has passed even if the summed frame
    // times round down.
    for (int i = 0; i < 62; ++i) e.frame(1.0 / 60);
    EXPECT_EQ(counter.FramesPerSec(), 60);
    EXPECT_EQ(text.text, "60 fps");
    // 40 frames at 1/30 s last 1.33 seconds, enough for a new count to replace the 60.
    for (int i = 0; i < 40; ++i) e.frame(1.0 / 30);
    EXPECT_EQ(counter.FramesPerSec(), 30);
}
