/*
 * Checks that the colour constants fit 8-bit channels, pins a few exact values and ties the wheel
 * catalog's ball colours to the effect colours. The first test walks the whole table, so a
 * constant added to it also changes the expected count. The others compare single constants, and
 * no test leaves state behind for another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "themes/Constants.h"
#include "themes/WheelCatalog.h"

namespace {

TEST(Constants, EveryColourIsExactlyEightBit) {
    auto all = Constants::all();
    EXPECT_EQ(all.size(), 42u);
    std::set<std::string_view> names;
    for (const auto& [name, c] : all) {
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        for (float v : {c.r, c.g, c.b, c.a}) {
            EXPECT_GE(v, 0) << name;
            EXPECT_LE(v, 1) << name;
            // A channel must sit on a step of 1/255: 128/255 passes, while 0.5 gives 127.5 and
            // fails.
            EXPECT_NEAR(v * 255, std::round(v * 255), 1e-3) << name;
        }
    }
}

TEST(Constants, SeeThroughCameraColoursKeepTheirZeroAlpha) {
    // Two camera colours are transparent on purpose; a slip to 255 would hide the backdrop.
    EXPECT_EQ(Constants::colorForCameraBgPlanets, engine::Color::rgba8(0, 255, 0, 0));
    EXPECT_EQ(Constants::colorForCameraBgSummertime, engine::Color::rgba8(249, 229, 199, 0));
    EXPECT_EQ(Constants::goldStarColorGrayed, engine::Color::rgba8(0, 0, 0, 115));
    EXPECT_EQ(Constants::TWEEN_IDS_INSTAGEMENU, "TWEENID_STAGESEL_");
}

TEST(Constants, BallsAreDrawnInTheirEffectColours) {
    EXPECT_EQ(WheelCatalog::colorForTag("RedBall"), Constants::colorRedBallEffect);
    EXPECT_EQ(WheelCatalog::colorForTag("GreenBall"), Constants::colorGreenBallEffect);
    EXPECT_EQ(WheelCatalog::colorForTag("YellowBall"), Constants::colorYellowBallEffect);
    EXPECT_EQ(WheelCatalog::colorForTag("BlueBall"), Constants::colorBlueBallEffect);
    EXPECT_EQ(WheelCatalog::colorForTag("WhiteBall"), Constants::colorWhiteBallEffect);
}

}  // namespace
