/*
 * Computes the geometry of every wheel and colour count once, then answers lookups from it. The
 * first call to find builds the whole catalogue, 17 wheels times 4 colour counts, and later calls
 * return pointers into it. Each description gets its band first, then equal segments, then an
 * outline derived from the band. Queries run from an angle to a segment, to its colour index, to a
 * ball tag, and the tag leads to a name or a colour.
 */
#include "themes/WheelCatalog.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "themes/Constants.h"
#include "themes/WheelOutlines.h"

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float DEG = PI / 180;

// The order must match WheelShape, because buildAll casts the position in this array to the enum.
// Swapping two names here alone would give each the other's shape.
constexpr std::array<std::string_view, 17> WHEEL_NAMES = {"Vantro",     "Circle",   "Triangle",   "Gear",      "Square",   "Hearts",
                                                          "Leaves",     "Lollipop", "Pizza",      "Birthday",  "Animals",  "Planets",
                                                          "Summertime", "Boyslife", "Backschool", "Halloween", "Christmas"};

// How often the colour sequence goes round the wheel: enough segments that each colour
// shows more than once, few enough that a segment stays wider than the ball.
int repeatsFor(int colors) { return colors == 2 ? 3 : 2; }

// Round bands share one ring; the polygonal ones keep their side's middle well outside the
// centre trigger.
struct BandSpec {
    int sides;
    float corner, inner, outer;
};

// Radii of a polygonal band are measured at its corners; the middle of a side lies closer in by
// cos(180 / sides). For the triangle that is 2.05 * 0.5 = 1.025 and for the square about 1.59,
// both beyond the centre trigger's 0.5.
BandSpec bandFor(WheelShape shape) {
    switch (shape) {
        case WheelShape::Triangle: return {3, 90, 2.05f, 3.1f};
        case WheelShape::Square: return {4, 45, 2.25f, 3.2f};
        default: return {0, 90, 2.0f, 2.8f};
    }
}

WheelDescription build(std::string_view wheel, WheelShape shape, int colors) {
    WheelDescription d;
    d.wheel = std::string(wheel);
    d.colors = colors;
    d.shape = shape;
    BandSpec band = bandFor(shape);
    d.bandSides = band.sides;
    d.bandCornerDeg = band.corner;
    d.innerRadius = band.inner;
    d.outerRadius = band.outer;

    // Three colours give 6 segments of 60 degrees, the first from 60 to 120, with colour indices
    // 1, 2, 3, 1, 2, 3. Five colours give 10 segments of 36 degrees.
    int count = colors * repeatsFor(colors);
    float sweep = 360.0f / count;
    // The first (red) segment sits centred at the top, under the waiting ball.
    float first = normalizeDegrees(90 - sweep / 2);
    for (int i = 0; i < count; ++i) d.segments.push_back({normalizeDegrees(first + i * sweep), sweep, i % colors + 1});

    // Must follow the band fields above: wheelOutline reads the side count, and for polygons also
    // the corner direction and outer radius, from d.
    d.outline = wheelOutline(shape, d);
    d.extentRadius = EXTENT_RADIUS;
    return d;
}

std::vector<WheelDescription> buildAll() {
    std::vector<WheelDescription> all;
    for (size_t w = 0; w < WHEEL_NAMES.size(); ++w)
        for (int c = WheelCatalog::MIN_COLORS; c <= WheelCatalog::MAX_COLORS; ++c)
            all.push_back(build(WHEEL_NAMES[w], static_cast<WheelShape>(w), c));
    return all;
}

engine::Vec2 polar(float angleDeg, float radius) { return {std::cos(angleDeg * DEG) * radius, std::sin(angleDeg * DEG) * radius}; }

}  // namespace

// std::fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330.
float normalizeDegrees(float angleDeg) {
    float a = std::fmod(angleDeg, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float; returning 0 keeps the
    // range half-open.
    return a >= 360.0f ? 0.0f : a;
}

float WheelSegment::midDeg() const { return normalizeDegrees(startDeg + sweepDeg / 2); }

// Measuring from the start handles segments that cross 0. With a start of 337.5 and a sweep of 45,
// angle 10 gives -327.5, normalised to 32.5, which is inside.
bool WheelSegment::contains(float angleDeg) const { return normalizeDegrees(angleDeg - startDeg) < sweepDeg; }

WheelBand WheelDescription::bandAt(float angleDeg) const {
    if (bandSides < 3) return {innerRadius, outerRadius};
    // Distance to a straight side relative to the corner distance.
    float step = 360.0f / bandSides;
    float local = normalizeDegrees(angleDeg - bandCornerDeg);
    // The offset from the middle of the current side, from -step/2 at a corner to 0 halfway. On
    // the square, 90 degrees gives 0 and f = cos 45, about 0.71, while a corner gives f = 1.
    local = std::fmod(local, step) - step / 2;
    float f = std::cos(step / 2 * DEG) / std::cos(local * DEG);
    return {innerRadius * f, outerRadius * f};
}

engine::Vec2 WheelDescription::bandPoint(float angleDeg, float t) const {
    WheelBand b = bandAt(angleDeg);
    return polar(angleDeg, b.inner + (b.outer - b.inner) * t);
}

engine::Vec2 WheelDescription::segmentMidPoint(const WheelSegment& segment) const { return bandPoint(segment.midDeg(), 0.5f); }

// Null when no segment matches, as in a description whose segments are empty; colorIndexAt turns
// that into 0 and tagAt into "".
const WheelSegment* WheelDescription::segmentAt(float angleDeg) const {
    for (const auto& s : segments)
        if (s.contains(angleDeg)) return &s;
    return nullptr;
}

int WheelDescription::colorIndexAt(float angleDeg) const {
    const WheelSegment* s = segmentAt(angleDeg);
    return s ? s->colorIndex : 0;
}

std::string_view WheelDescription::tagAt(float angleDeg) const { return WheelCatalog::tagForIndex(colorIndexAt(angleDeg), colors); }

std::vector<std::vector<engine::Vec2>> WheelDescription::triggerPolygons(const WheelSegment& segment) const {
    // Break the segment where its band bends: at polygon corners, or every few degrees of
    // a round band (the outer arc then gets inner points of its own).
    std::vector<float> cuts{segment.startDeg};
    if (bandSides >= 3) {
        float step = 360.0f / bandSides;
        // The first corner at or after the start, kept as start plus offset so the cuts rise
        // steadily even past 360. For the triangle and a segment starting at 60, the offset is 30
        // and the cut falls at 90.
        float firstCorner = segment.startDeg + std::fmod(normalizeDegrees(bandCornerDeg - segment.startDeg), step);
        // The small margins here and below drop corners that coincide with either end of the
        // segment, which would produce sliver polygons.
        for (float c = firstCorner; c < segment.endDeg() - 1e-3f; c += step)
            if (c > segment.startDeg + 1e-3f) cuts.push_back(c);
    } else {
        constexpr float MAX_PIECE = 15;
        // The small subtraction stops rounding error from adding a piece when the sweep is a
        // multiple of 15: 60 gives 4 pieces, while 36 gives 3 pieces of 12 degrees.
        int pieces = static_cast<int>(std::ceil(segment.sweepDeg / MAX_PIECE - 1e-4f));
        for (int i = 1; i < pieces; ++i) cuts.push_back(segment.startDeg + segment.sweepDeg * i / pieces);
    }
    cuts.push_back(segment.endDeg());

    std::vector<std::vector<engine::Vec2>> polygons;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        float a0 = cuts[i], a1 = cuts[i + 1];
        std::vector<engine::Vec2> p{bandPoint(a0, 0)};
        // Between cuts a polygonal band has a straight outer edge, so two points describe it. A
        // round piece takes four, which makes six vertices with the two inner ones.
        int outerPoints = bandSides >= 3 ? 2 : 4;
        for (int k = 0; k < outerPoints; ++k) p.push_back(bandPoint(a0 + (a1 - a0) * k / (outerPoints - 1), 1));
        p.push_back(bandPoint(a1, 0));
        polygons.push_back(std::move(p));
    }
    return polygons;
}

std::span<const std::string_view> WheelCatalog::wheelNames() { return WHEEL_NAMES; }

const WheelDescription* WheelCatalog::find(std::string_view wheel, int colors) {
    // Built once, on the first call, and never modified afterwards, so the returned pointers stay
    // valid and callers must not free them.
    static const std::vector<WheelDescription> all = buildAll();
    if (colors < MIN_COLORS || colors > MAX_COLORS) return nullptr;
    for (const auto& d : all)
        if (d.colors == colors && d.wheel == wheel) return &d;
    return nullptr;
}

int WheelCatalog::colorIndexAt(std::string_view wheel, int colors, float angleDeg) {
    const WheelDescription* d = find(wheel, colors);
    return d ? d->colorIndexAt(angleDeg) : 0;
}

std::string_view WheelCatalog::tagForIndex(int colorIndex, int colors) {
    if (colors < MIN_COLORS || colors > MAX_COLORS || colorIndex < 1 || colorIndex > colors) return "";
    switch (colorIndex) {
        case 1: return "RedBall";
        case 2: return colors == 2 ? "WhiteBall" : "GreenBall";
        case 3: return "YellowBall";
        case 4: return "BlueBall";
        default: return "WhiteBall";
    }
}

// The index depends on the colour count: "WhiteBall" is 2 on a two-colour wheel, 5 on a
// five-colour one and 0 with three or four.
int WheelCatalog::indexForTag(std::string_view tag, int colors) {
    for (int i = 1; i <= colors && i <= MAX_COLORS; ++i)
        if (tagForIndex(i, colors) == tag) return i;
    return 0;
}

std::string_view WheelCatalog::colorNameForTag(std::string_view tag) {
    if (tag == "RedBall") return "Red";
    if (tag == "GreenBall") return "Green";
    if (tag == "YellowBall") return "Yellow";
    if (tag == "BlueBall") return "Blue";
    if (tag == "WhiteBall") return "White";
    return "";
}

engine::Color WheelCatalog::colorForTag(std::string_view tag) {
    if (tag == "RedBall") return Constants::colorRedBallEffect;
    if (tag == "GreenBall") return Constants::colorGreenBallEffect;
    if (tag == "YellowBall") return Constants::colorYellowBallEffect;
    if (tag == "BlueBall") return Constants::colorBlueBallEffect;
    if (tag == "WhiteBall") return Constants::colorWhiteBallEffect;
    return engine::Color::clear();
}

// Turning the wheel counter-clockwise brings a smaller local angle to the top: a rotation of 30
// gives 60, and 120 gives -30, returned as 330.
float WheelCatalog::angleUnderBall(float wheelRotationDeg) { return normalizeDegrees(90 - wheelRotationDeg); }

std::string WheelCatalog::segmentSetName(int colors, std::string_view wheel) {
    return std::to_string(colors) + " colors " + std::string(wheel);
}
