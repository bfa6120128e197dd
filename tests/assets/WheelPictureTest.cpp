// The picture of each wheel must show, in the middle of every segment's arc, the colour of
// the trigger the ball will hit there.
#include <gtest/gtest.h>

#include <cmath>

#include "AssetReaders.h"
#include "WheelArt.h"
#include "WheelCases.h"
#include "themes/WheelCatalog.h"

namespace {

using Case = WheelCase;

class WheelPicture : public testing::TestWithParam<Case> {};

TEST_P(WheelPicture, SegmentMiddlesShowTheirTriggerColour) {
    const auto& [wheel, colors] = GetParam();
    const WheelDescription* d = WheelCatalog::find(wheel, colors);
    ASSERT_NE(d, nullptr);
    PngImage img = readPng(assetsFolder() + "/PlayerThemes/Wheels/" + std::to_string(colors) + " colors/" + wheel + "/Wheel.png");
    ASSERT_TRUE(img.ok) << img.file;
    ASSERT_EQ(img.width, assetgen::WHEEL_IMAGE_SIZE);
    ASSERT_EQ(img.height, assetgen::WHEEL_IMAGE_SIZE);

    for (const auto& s : d->segments) {
        std::string_view tag = WheelCatalog::tagForIndex(s.colorIndex, colors);
        engine::Color want = WheelCatalog::colorForTag(tag);
        auto p = d->segmentMidPoint(s);
        // Pivot in the middle, 100 pixels per unit, y down in the image.
        int x = static_cast<int>(std::lround(img.width / 2.0 + p.x * WheelCatalog::PIXELS_PER_UNIT));
        int y = static_cast<int>(std::lround(img.height / 2.0 - p.y * WheelCatalog::PIXELS_PER_UNIT));
        auto px = img.at(x, y);
        SCOPED_TRACE(std::string(tag) + " segment at " + std::to_string(s.midDeg()) + " degrees");
        EXPECT_EQ(px.a, 255);
        EXPECT_NEAR(px.r, want.r * 255, 3);
        EXPECT_NEAR(px.g, want.g * 255, 3);
        EXPECT_NEAR(px.b, want.b * 255, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(AllWheels, WheelPicture, testing::ValuesIn(allWheelCases()), [](const testing::TestParamInfo<Case>& info) {
    return info.param.wheel + "_" + std::to_string(info.param.colors);
});

}  // namespace
