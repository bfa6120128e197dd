// The middle of a picture that is opaque although its edges are not (a wheel, a disc): drawn
// without blending, it costs a software GPU about half of what the blended pixels cost.
#pragma once

struct SDL_Surface;

namespace render {

/// A part of a picture in texture coordinates, [u0,u1]x[v0,v1]; empty when u1 <= u0.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool empty() const { return u1 <= u0 || v1 <= v0; }
};

/// The opaque part of a picture: `outer` less `hole` (a small middle that is not opaque,
/// such as where a wheel's segments meet; empty when there is none).
struct OpaqueRing {
    UvRect outer, hole;
    bool empty() const { return outer.empty(); }
};

/// Pictures smaller than this on either side are not worth splitting.
constexpr int OPAQUE_CORE_MIN_SIDE = 256;  // pixels

/// The largest centred rectangle, of the picture's proportions, less a small centred hole,
/// where every pixel a bilinear sample can reach has alpha 255. `argb` is ARGB8888; empty
/// for small pictures.
OpaqueRing opaqueCore(SDL_Surface* argb);

}  // namespace render
