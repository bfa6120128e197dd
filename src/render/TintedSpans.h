// Tinted turned pictures (the wheel's coloured segments, a fading picture) eight pixels at
// once: the same bytes as SoftwareBlit's one-at-a-time blend, bilinear on premultiplied
// texels, the tint on the mixed texel, then "over" what is there.
#pragma once
#include <cstdint>

namespace render {

struct TintedSource {
    const std::uint32_t* texels;  // premultiplied 0xAARRGGBB
    int w, h;
    std::uint32_t r, g, b, a;  // the tint, each 0..256
};

/// Draws row[x, xTo) from 16.16 texel position (u, v), stepping (du, dv) a pixel, eight at a
/// time while every texel square lies inside the picture; returns the first pixel not drawn,
/// with u and v moved on to it. Draws nothing without AVX2.
int tintedEights(std::uint32_t* row, int x, int xTo, std::int64_t& u, std::int64_t& v, std::int64_t du, std::int64_t dv,
                 const TintedSource& s);

}  // namespace render
