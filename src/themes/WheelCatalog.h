// The one description of every wheel: its coloured segments, the band the ball lands on and
// the body outline around it. The scene builds the segment triggers from it and the asset
// generator draws the wheel pictures from it, so what the player sees is what the physics tests.
//
// Frame: the wheel's local frame with its root at the origin, world units, angles in degrees
// counter-clockwise from local +x (the way the wheel turns for a positive rotation).
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

enum class WheelShape {
    Vantro,
    Circle,
    Triangle,
    Gear,
    Square,
    Hearts,
    Leaves,
    Lollipop,
    Pizza,
    Birthday,
    Animals,
    Planets,
    Summertime,
    Boyslife,
    Backschool,
    Halloween,
    Christmas
};

struct WheelSegment {
    float startDeg = 0;  ///< where it begins, in [0, 360)
    float sweepDeg = 0;  ///< angular width, > 0
    int colorIndex = 0;  ///< ball colour index, 1..colors

    float endDeg() const { return startDeg + sweepDeg; }  ///< may pass 360
    float midDeg() const;                                 ///< in [0, 360)
    /// True for angles in [start, end), taken modulo 360.
    bool contains(float angleDeg) const;
};

/// Radial extent of the colour band along one direction, world units.
struct WheelBand {
    float inner = 0, outer = 0;
};

/// Every wheel picture stays within this radius of its root, world units at scale 1.
inline constexpr float EXTENT_RADIUS = 3.4f;

struct WheelDescription {
    std::string wheel;  ///< stage / wheel name, e.g. "Hearts"
    int colors = 0;     ///< 2..5
    WheelShape shape = WheelShape::Circle;
    /// Counter-clockwise from the first; together they cover 360 degrees exactly once.
    std::vector<WheelSegment> segments;

    /// The colour band. A round band is the ring innerRadius..outerRadius. A polygonal band
    /// (bandSides 3 or 4) has these radii at its corners and straight sides between them.
    float innerRadius = 0, outerRadius = 0;
    int bandSides = 0;
    float bandCornerDeg = 90;  ///< direction of the first corner of a polygonal band

    float centerRadius = 0.5f;           ///< the centre trigger that hides the ball after its contact
    float extentRadius = EXTENT_RADIUS;  ///< everything the picture draws stays within this radius
    /// Closed silhouette of the wheel's body behind the band, counter-clockwise.
    std::vector<engine::Vec2> outline;

    WheelBand bandAt(float angleDeg) const;
    /// A point of the band: t = 0 on its inner edge, 1 on its outer edge.
    engine::Vec2 bandPoint(float angleDeg, float t) const;
    /// The middle of a segment's arc, halfway across the band.
    engine::Vec2 segmentMidPoint(const WheelSegment& segment) const;
    const WheelSegment* segmentAt(float angleDeg) const;
    /// Colour index at that angle (every angle has one).
    int colorIndexAt(float angleDeg) const;
    std::string_view tagAt(float angleDeg) const;
    /// The segment's band area as convex polygons (counter-clockwise, at most 8 vertices
    /// each) ready for trigger colliders. Their inner edges are chords, so they hug the
    /// band from inside and the ball, arriving from outside, meets the true outer edge.
    std::vector<std::vector<engine::Vec2>> triggerPolygons(const WheelSegment& segment) const;
};

class WheelCatalog {
public:
    static constexpr int MIN_COLORS = 2;
    static constexpr int MAX_COLORS = 5;
    static constexpr float PIXELS_PER_UNIT = 100;

    /// The seventeen wheel names in stage order ("Vantro" ... "Christmas").
    static std::span<const std::string_view> wheelNames();
    /// The description, or null for an unknown wheel or a colour count outside 2..5.
    static const WheelDescription* find(std::string_view wheel, int colors);

    /// Colour index under that local angle, or 0 for an unknown wheel or colour count.
    static int colorIndexAt(std::string_view wheel, int colors, float angleDeg);
    /// "RedBall", "GreenBall" ("WhiteBall" on a 2-colour wheel), "YellowBall", "BlueBall",
    /// "WhiteBall" for 1..5; "" when the index is outside 1..colors or colors outside 2..5.
    static std::string_view tagForIndex(int colorIndex, int colors);
    /// The inverse of tagForIndex; 0 when the tag is not one of that wheel's colours.
    static int indexForTag(std::string_view tag, int colors);
    /// "Red", "Green", "Yellow", "Blue", "White" for the five tags (the dot names); "" else.
    static std::string_view colorNameForTag(std::string_view tag);
    /// The colour balls, dots and segments of that tag are drawn in (the effect colours).
    static engine::Color colorForTag(std::string_view tag);

    /// Local angle of the band point straight below the waiting ball (which falls along
    /// the world's y axis onto the top of the wheel) when the wheel is turned by
    /// `wheelRotationDeg` about its root.
    static float angleUnderBall(float wheelRotationDeg);
    /// Name of the wheel's segment-set template: "3 colors Hearts".
    static std::string segmentSetName(int colors, std::string_view wheel);
};

/// An angle brought into [0, 360).
float normalizeDegrees(float angleDeg);
