/*
 * Feeds pointer strokes to the swipe detector and counts the left and right events it raises. The
 * fixture builds an engine with one panel, hooks a counter to each direction and turns a length,
 * an angle and a number of frames into a press and a release. Other tests call the classification
 * or the event methods directly, without a pointer.
 */
#include "engine/Engine.h"
#include "ui/SwipeDetector.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {
struct Swipes : ::testing::Test {
    // The engine comes first because the panel lives in its scene and the detector on the panel.
    engine::Engine eng{"/nonexistent"};
    engine::GameObject& panel = eng.scene().create("SwipePanel");
    SwipeDetector& d = panel.addComponent<SwipeDetector>();
    int left = 0, right = 0;
    Swipes() {
        d.swipeController = &panel;
        d.m_OnSwipeLeft.addListener([this] { ++left; });
        d.m_OnSwipeRight.addListener([this] { ++right; });
        eng.frame(1.0 / 60);
    }
    // A stroke of `length` pixels at `degrees` from the horizontal, taking `frames` frames.
    void stroke(float length, float degrees, int frames) {
        const float rad = degrees * static_cast<float>(M_PI) / 180.0f;
        const engine::Vec2 from{300, 500};
        // Screen y grows downwards: a stroke up and to the left has a negative y.
        const engine::Vec2 to{from.x + length * std::cos(rad), from.y - length * std::sin(rad)};
        eng.input().pressPointer(from);
        eng.frame(1.0 / 60);
        eng.input().endFrame();
        // The press frame and this loop make `frames` frames before the release, each 1/60 s. So
        // 60 px over 3 frames takes 0.05 s, or 1200 px/s, and over 6 frames 600 px/s.
        for (int i = 0; i < frames - 1; ++i) {
            eng.frame(1.0 / 60);
            eng.input().endFrame();
        }
        eng.input().releasePointer(to);
        eng.frame(1.0 / 60);
        eng.input().endFrame();
    }
};
}  // namespace

TEST_F(Swipes, StrokesCountByDistanceSpeedAndAngle) {
    struct Row {
        float length, degrees;
        int frames;
        int expected;  // -1 left, 1 right, 0 nothing
        const char* what;
    };
    const Row rows[] = {
        {60, 20, 3, 1, "60 px in 0.05 s at 20 degrees"},
        {60, 20, 6, 0, "600 px/s is too slow"},
        {50, 0, 1, 0, "exactly 50 px is too short"},
        {51, 0, 1, 1, "just over 50 px"},
        {60, 150, 3, 0, "150 degrees is outside the range"},
        {60, 155, 3, -1, "155 degrees is a left swipe"},
        {60, 180, 3, -1, "straight left"},
        {60, 90, 3, 0, "vertical"},
        {60, -25, 3, 1, "down and to the right"},
    };
    for (const Row& r : rows) {
        // The counters run on between strokes, so each row starts from zero.
        left = right = 0;
        stroke(r.length, r.degrees, r.frames);
        EXPECT_EQ(right, r.expected == 1 ? 1 : 0) << r.what;
        EXPECT_EQ(left, r.expected == -1 ? 1 : 0) << r.what;
    }
}

TEST_F(Swipes, TheClassificationMatchesTheThresholdsExactly) {
    // Straight from the numbers, without the pointer's frames in between.
    EXPECT_EQ(d.classify({60, 0}, 0.05f), 1);
    // 60 px in 0.1 s is 600 px/s, the speed the table above also finds too slow.
    EXPECT_EQ(d.classify({60, 0}, 0.1f), 0);
    EXPECT_EQ(d.classify({50, 0}, 0.01f), 0);
    EXPECT_EQ(d.classify({-60, 0}, 0.0f), 0) << "no time, no speed";
}

TEST_F(Swipes, NothingHappensWhileTheControllerIsHidden) {
    auto& other = eng.scene().create("OtherPanel");
    d.swipeController = &other;
    other.setActive(false);
    stroke(200, 0, 3);
    EXPECT_EQ(right, 0);
    other.setActive(true);
    // The count of 1 also shows that the stroke made while hidden was dropped and not kept for
    // later.
    stroke(200, 0, 3);
    EXPECT_EQ(right, 1);
}

TEST_F(Swipes, ListenersRunInOrderAndTheBoundOperationsRaiseTheSameEvents) {
    std::string order;
    SwipeDetector& d2 = panel.addComponent<SwipeDetector>();
    d2.m_OnSwipeLeft.addListener([&] { order += "a"; });
    d2.m_OnSwipeLeft.addListener([&] { order += "b"; });
    d2.OnSwipeLeft();
    // Both ways of raising the event run the listeners, each adding "ab", while top and bottom add
    // nothing.
    d2.swipedLeft();
    d2.OnSwipeTop();
    d2.OnSwipeBottom();
    EXPECT_EQ(order, "abab");
}
