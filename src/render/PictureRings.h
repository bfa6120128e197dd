// Where a picture is certainly opaque and certainly clear, as rings about its centre. A wheel
// is a disc: turned, its opaque middle replaces what is under it (no blending needed, and
// nothing under it need be drawn), and past its outermost art there is nothing to draw.
#pragma once
#include <cstdint>
#include <limits>

namespace render {

/// Distances in texels from the picture's centre, measured to texel centres.
struct PictureRings {
    /// Every texel in [opaqueFrom, opaqueTo) has alpha 255; none when opaqueTo <= opaqueFrom.
    float opaqueFrom = 0, opaqueTo = 0;
    /// Every texel at clearFrom or farther has alpha 0.
    float clearFrom = std::numeric_limits<float>::infinity();
    bool hasOpaque() const { return opaqueTo > opaqueFrom; }
};

/// How far from its point a filtered sample reads texels (the 2x2 texels around it lie
/// within a texel's diagonal), with room for the rounding of the stepped positions.
constexpr float SAMPLE_REACH = 1.5f;  // texels

/// The rings of 0xAARRGGBB pixels, `width` by `height`, row after row. Of the opaque rings
/// (a disc, or an annulus around a middle that is not opaque) the one with the largest area.
PictureRings measureRings(const std::uint32_t* pixels, int width, int height);

}  // namespace render
