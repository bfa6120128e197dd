// The wheel catalog is what the triggers and the pictures share, so its geometry must hold
// for every wheel and colour count.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "WheelCases.h"
#include "themes/WheelCatalog.h"

namespace {

constexpr float PI = 3.14159265358979f;

using Case = WheelCase;

std::string caseName(const testing::TestParamInfo<Case>& info) { return info.param.wheel + "_" + std::to_string(info.param.colors); }

// Twice the signed area of the triangle o, a, b, positive when b lies to the left of the line from
// o to a. With o (0,0), a (1,0) and b (0,1) it is 1.
float cross(engine::Vec2 o, engine::Vec2 a, engine::Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum over the edges, the last one closing back to the first corner. Counter-clockwise
// polygons count positive and clockwise ones negative, so a wrongly wound trigger would lower the
// sum it is added to.
float area(const std::vector<engine::Vec2>& p) {
    float s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        auto a = p[i], b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s / 2;
}

// Holds only for convex, counter-clockwise polygons, where an inner point is left of every edge. A
// point exactly on an edge counts as inside.
bool inside(const std::vector<engine::Vec2>& p, engine::Vec2 q) {
    for (size_t i = 0; i < p.size(); ++i)
        if (cross(p[i], p[(i + 1) % p.size()], q) < 0) return false;
    return true;
}

class EveryWheel : public testing::TestWithParam<Case> {
protected:
    // Throws instead of using an ASSERT, because those macros return without a value and cannot
    // stand in a function returning a reference. GoogleTest reports the exception as a failure of
    // that one case.
    const WheelDescription& wheel() {
        const WheelDescription* d = WheelCatalog::find(GetParam().wheel, GetParam().colors);
        if (!d) throw std::runtime_error("no description");
        return *d;
    }
};

TEST_P(EveryWheel, SegmentsCoverTheCircleOnceAndAlternateColours) {
    const auto& d = wheel();
    ASSERT_GE(d.segments.size(), static_cast<size_t>(d.colors));
    float total = 0;
    for (size_t i = 0; i < d.segments.size(); ++i) {
        const auto& s = d.segments[i];
        // The modulo pairs the last segment with the first, so the seam of the circle is checked
        // like any other border.
        const auto& next = d.segments[(i + 1) % d.segments.size()];
        EXPECT_GT(s.sweepDeg, 0);
        total += s.sweepDeg;
        EXPECT_NEAR(normalizeDegrees(s.endDeg()), next.startDeg, 1e-3) << "gap or overlap after segment " << i;
        EXPECT_NE(s.colorIndex, next.colorIndex) << "two neighbours share a colour at segment " << i;
    }
    // Matching borders alone would also hold for segments that run round the circle twice; the
    // total rules out 720.
    EXPECT_NEAR(total, 360, 1e-3);

    // Every quarter degree lies in exactly one segment.
    for (int q = 0; q < 360 * 4; ++q) {
        // Quarters are exact in a float, so borders on whole or quarter degrees are hit precisely.
        // A border claimed by both neighbours gives 2 owners, and one claimed by neither gives 0.
        float a = q / 4.0f;
        int owners = 0;
        for (const auto& s : d.segments) owners += s.contains(a);
        ASSERT_EQ(owners, 1) << "at " << a << " degrees";
    }
}

TEST_P(EveryWheel, EveryColourOfTheWheelAppearsAndHasItsTag) {
    const auto& d = wheel();
    std::set<int> seen;
    for (const auto& s : d.segments) {
        EXPECT_GE(s.colorIndex, 1);
        EXPECT_LE(s.colorIndex, d.colors);
        seen.insert(s.colorIndex);
        EXPECT_EQ(d.colorIndexAt(s.midDeg()), s.colorIndex);
        // Two full turns on top must not change the answer: the lookup has to accept angles beyond
        // 360.
        EXPECT_EQ(WheelCatalog::colorIndexAt(d.wheel, d.colors, s.midDeg() + 720), s.colorIndex);
        EXPECT_FALSE(d.tagAt(s.midDeg()).empty());
    }
    // The indices were held to 1 up to the colour count above, so that many distinct ones means
    // none is missing.
    EXPECT_EQ(static_cast<int>(seen.size()), d.colors);
}

TEST_P(EveryWheel, BandLiesBetweenTheCentreTriggerAndThePictureEdge) {
    const auto& d = wheel();
    EXPECT_NEAR(d.outerRadius, 2.8, 0.45) << "the wheel should keep its size on screen";
    for (int a = 0; a < 360; ++a) {
        WheelBand b = d.bandAt(static_cast<float>(a));
        // Thick enough that the falling ball cannot step over it in one physics step.
        EXPECT_GT(b.outer - b.inner, 0.4) << a;
        EXPECT_GT(b.inner, d.centerRadius + 0.3) << a;
        EXPECT_LE(b.outer, d.extentRadius) << a;
    }
    // The band is sampled at whole degrees only, so a tip between two samples could slip by; the
    // outline's own points are measured too.
    for (const auto& p : d.outline) EXPECT_LE(std::hypot(p.x, p.y), d.extentRadius);
}

TEST_P(EveryWheel, TriggerPolygonsAreConvexAndFillTheBand) {
    const auto& d = wheel();
    double triggerArea = 0;
    for (const auto& s : d.segments) {
        auto polygons = d.triggerPolygons(s);
        ASSERT_FALSE(polygons.empty());
        for (const auto& p : polygons) {
            ASSERT_GE(p.size(), 3u);
            ASSERT_LE(p.size(), 8u) << "Box2D takes at most 8 vertices";
            // Each three corners in a row must turn left. The small negative limit lets rounding
            // and corners on a straight line pass.
            for (size_t i = 0; i < p.size(); ++i)
                EXPECT_GE(cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]), -1e-5) << "not convex and counter-clockwise";
            triggerArea += area(p);
        }
        // The middle of the segment is inside its own trigger and nobody else's.
        auto mid = d.segmentMidPoint(s);
        bool own = false;
        for (const auto& p : polygons) own = own || inside(p, mid);
        EXPECT_TRUE(own);
        for (const auto& other : d.segments) {
            // Compared by address, which works because both loops hold references into the same
            // segment list.
            if (&other == &s) continue;
            for (const auto& p : d.triggerPolygons(other)) EXPECT_FALSE(inside(p, mid));
        }
    }
    // Band area by integration; chords lose only a sliver.
    double bandArea = 0;
    // Sums 3600 thin ring slices of a tenth of a degree, PI / 1800 in radians. A plain ring from 2
    // to 3 would give 0.5 * (9 - 4) * 2 * PI, about 15.7.
    for (int i = 0; i < 3600; ++i) {
        WheelBand b = d.bandAt(i / 10.0f);
        bandArea += 0.5 * (b.outer * b.outer - b.inner * b.inner) * (PI / 1800);
    }
    EXPECT_NEAR(triggerArea, bandArea, bandArea * 0.01);
}

// Names each case like Hearts_3, which keeps the names unique and free of the spaces GoogleTest
// does not allow.
INSTANTIATE_TEST_SUITE_P(AllWheels, EveryWheel, testing::ValuesIn(allWheelCases()), caseName);

TEST(WheelCatalog, KnowsTheSeventeenWheelsInStageOrder) {
    const std::vector<std::string_view> expected = {"Vantro",     "Circle",   "Triangle",   "Gear",      "Square",   "Hearts",
                                                    "Leaves",     "Lollipop", "Pizza",      "Birthday",  "Animals",  "Planets",
                                                    "Summertime", "Boyslife", "Backschool", "Halloween", "Christmas"};
    auto names = WheelCatalog::wheelNames();
    EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()), expected);
}

TEST(WheelCatalog, UnknownWheelsAndColourCountsHaveNoDescription) {
    EXPECT_EQ(WheelCatalog::find("hearts", 3), nullptr);  // names are case-sensitive
    EXPECT_EQ(WheelCatalog::find("Hearts", 1), nullptr);
    EXPECT_EQ(WheelCatalog::find("Hearts", 6), nullptr);
    // Colour indices start at 1, so 0 is free to mean that there is no such wheel.
    EXPECT_EQ(WheelCatalog::colorIndexAt("Nothing", 3, 90), 0);
    EXPECT_NE(WheelCatalog::find("Hearts", 3), nullptr);
}

TEST(WheelCatalog, TagsFollowTheBallColourTable) {
    struct Row {
        int index, colors;
        std::string_view tag;
    };
    // The tag depends on the colour count too: index 2 is white on a two-colour wheel but green
    // from three colours up. The rows with an empty tag are indices or counts out of range, and
    // they have no way back to an index.
    const Row rows[] = {
        {1, 2, "RedBall"},   {2, 2, "WhiteBall"}, {1, 3, "RedBall"},   {2, 3, "GreenBall"}, {3, 3, "YellowBall"},
        {2, 4, "GreenBall"}, {4, 4, "BlueBall"},  {2, 5, "GreenBall"}, {4, 5, "BlueBall"},  {5, 5, "WhiteBall"},
        {3, 2, ""},          {0, 3, ""},          {5, 4, ""},          {1, 6, ""},          {1, 1, ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(WheelCatalog::tagForIndex(r.index, r.colors), r.tag) << r.index << " of " << r.colors;
        if (!r.tag.empty()) {
            EXPECT_EQ(WheelCatalog::indexForTag(r.tag, r.colors), r.index);
        }
    }
    // A real ball tag still yields 0 when the wheel lacks that colour, as green does with two
    // colours.
    EXPECT_EQ(WheelCatalog::indexForTag("GreenBall", 2), 0);
    EXPECT_EQ(WheelCatalog::indexForTag("DoNotTriggerAgain", 5), 0);
    EXPECT_EQ(WheelCatalog::colorNameForTag("BlueBall"), "Blue");
    EXPECT_EQ(WheelCatalog::colorNameForTag("Blue"), "");
}

TEST(WheelCatalog, AngleUnderBallPointsStraightUpInTheWorld) {
    for (float rotation : {0.0f, 30.0f, 90.0f, 200.0f, -45.0f, 725.0f}) {
        // Local angle plus rotation must come to 90 degrees, give or take full turns: a rotation
        // of 30 gives 60, 200 gives 250 and 725 gives 85.
        float local = WheelCatalog::angleUnderBall(rotation);
        float world = (local + rotation) * PI / 180;
        EXPECT_NEAR(std::cos(world), 0, 1e-4) << rotation;
        // The cosine is zero straight down as well; only the sine tells up from down.
        EXPECT_NEAR(std::sin(world), 1, 1e-4) << rotation;
        EXPECT_GE(local, 0);
        EXPECT_LT(local, 360);
    }
}

TEST(WheelCatalog, SegmentSetNamesMatchTheTemplates) { EXPECT_EQ(WheelCatalog::segmentSetName(3, "Hearts"), "3 colors Hearts"); }

}  // namespace
