/*
 * Exercises the wheel theme code of GameControllerScript: which names count as bright, what
 * loadWheelTheme builds and clears, how fast the wheel turns and when the lollipop stick shows.
 * Tests that need a scene make their own SceneHarness, then either call loadWheelTheme directly or
 * set the free-play wheel in Settings and restart in free-play mode, in that order.
 */
#include "harness/SceneHarness.h"

#include "engine/Rendering.h"
#include "progress/Settings.h"
#include "themes/Constants.h"

#include <gtest/gtest.h>

TEST(WheelTheme, BrightThemesAreExactlyFour) {
    for (const char* name : {"Pizza", "Leaves", "Lollipop", "Backschool"}) EXPECT_TRUE(GameControllerScript::isBrightTheme(name)) << name;
    // The lower-case "pizza" and the empty name pin the match down as exact and case-sensitive.
    for (const char* name : {"Hearts", "Circle", "pizza", "", "Christmas"}) EXPECT_FALSE(GameControllerScript::isBrightTheme(name)) << name;
}

TEST(WheelTheme, LoadingBuildsOneTriggerPerColourAndTheScoreColour) {
    SceneHarness h;
    auto& g = h.game();
    g.loadWheelTheme(4, "Pizza");
    h.step();
    EXPECT_EQ(g.getCurrentWheelCollidersCount(), 4);
    EXPECT_EQ(g.currentWheelCollider->name(), "4 colors Pizza");
    EXPECT_EQ(g.scoreText->color, Constants::colorForLightBG);
    g.loadWheelTheme(2, "Hearts");
    h.step();
    EXPECT_EQ(g.getCurrentWheelCollidersCount(), 2);
    EXPECT_EQ(g.scoreText->color, Constants::colorForDarkBG);
    int sets = 0;
    // Adds 1 for a live colour set; one already destroyed but still listed adds 0.
    for (auto& o : h.scene().objects()) sets += o->name().find(" colors ") != std::string::npos && !o->isDestroyed();
    EXPECT_EQ(sets, 1);  // the old set is gone
}

TEST(WheelTheme, AMissingTemplateLeavesTheWheelWithoutSegments) {
    SceneHarness h;
    auto& g = h.game();
    // This load has to succeed first, so that the null checked below proves the failed load
    // cleared an existing wheel.
    g.loadWheelTheme(3, "Hearts");
    ASSERT_NE(g.currentWheelCollider, nullptr);
    g.loadWheelTheme(6, "Hearts");
    h.step();
    EXPECT_EQ(g.currentWheelCollider, nullptr);
    EXPECT_EQ(g.getCurrentWheelCollidersCount(), 0);
    EXPECT_EQ(g.circle->getComponent<engine::SpriteRenderer>()->sprite, nullptr);
}

TEST(WheelTheme, TheWheelTurnsAtItsSpeedOnlyDuringAGame) {
    SceneHarness h;
    auto& g = h.game();
    const float before = g.myCircle->localEulerAngles().z;
    h.run(1.0);
    EXPECT_FLOAT_EQ(g.myCircle->localEulerAngles().z, before);  // home screen: still
    Settings::freePlayWheelName = "Circle";
    Settings::freePlayWheelColors = 3;
    g.restartInFreeplayMode();
    const float start = g.myCircle->localEulerAngles().z;
    h.run(0.5);
    float turned = g.myCircle->localEulerAngles().z - start;
    // The angle wraps at 360: from 300 to 15 gives -285, and adding 360 gives the 75 really
    // turned.
    if (turned < 0) turned += 360;
    EXPECT_NEAR(turned, 75, 3);  // 150 degrees per second
}

TEST(WheelTheme, LollipopStickShowsForLollipopAndSummertime) {
    struct Case {
        const char* wheel;
        bool shown;
        float scaleX;
    };
    for (const auto& c : {Case{"Lollipop", true, 1.0f}, Case{"Summertime", true, 0.5f}, Case{"Gear", false, 0}}) {
        SceneHarness h;
        Settings::freePlayWheelName = c.wheel;
        Settings::freePlayWheelColors = 3;
        h.game().restartInFreeplayMode();
        auto* stick = h.scene().findWithTag("LollipopStick");
        ASSERT_NE(stick, nullptr);
        EXPECT_EQ(stick->getComponent<engine::SpriteRenderer>()->enabled(), c.shown) << c.wheel;
        // The scale is compared only for a visible stick, so the 0 in the Gear row is never
        // checked.
        if (c.shown) {
            EXPECT_FLOAT_EQ(stick->transform().localScale().x, c.scaleX);
        }
    }
}
