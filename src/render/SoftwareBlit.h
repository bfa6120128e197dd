// A turned, scaled and tinted picture drawn straight into a 32-bit surface, with bilinear
// filtering on premultiplied pixels. SDL's software renderer turns pictures through a slow
// per-pixel path; the offscreen frames (and a window without a GPU) draw the wheel with this.
#pragma once
#include "engine/Math.h"
#include "render/PictureRings.h"
#include "render/TurnedOpaque.h"

#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Rect;

namespace render {

/// A picture's pixels, premultiplied by their alpha, ready for drawTransformed.
struct PremultipliedPixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, colour already times alpha
    bool opaque = false;                // every alpha is 255: drawn without blending
    PictureRings rings;                 // where it is certainly opaque, and clear
    FlatBlocks flat;                    // where it is one colour
};

/// Copies an ARGB8888 surface into premultiplied form.
PremultipliedPixels premultiply(SDL_Surface& argb);

/// Target pixels whose centre lies in [inner, outer) pixels from (cx, cy): left as they are,
/// because what is drawn later paints over them.
struct HiddenRing {
    float cx = 0, cy = 0, inner = 0, outer = 0;
    bool empty() const { return outer <= inner; }
    bool operator==(const HiddenRing&) const = default;
};

/// Target pixels [x0, x1) x [y0, y1): left as they are, because an opaque bar drawn later
/// paints over them.
struct HiddenRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const HiddenRect&) const = default;
};

/// Where and how to draw: centre and size in target pixels (negative size mirrors), turned
/// counter-clockwise by `degrees`, the source fraction [u0,u1]x[v0,v1], a tint with alpha.
struct TransformedDraw {
    float cx = 0, cy = 0, width = 0, height = 0, degrees = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    engine::Color tint = engine::Color::white();
    /// Opaque pictures are drawn eight pixels at once where the CPU can (the same bytes); true
    /// draws them one at a time, to compare the two.
    bool onePixelAtATime = false;
    /// Not drawn: what a later draw covers.
    HiddenRing hidden;
    HiddenRect hiddenRect;
    /// False draws every pixel of a picture that is not opaque through the blend, its clear
    /// and opaque rings too (the same bytes, slower): to compare.
    bool useRings = true;
};

/// The ring of target pixels that drawing `src` as `d` certainly replaces with its opaque
/// pixels: its opaque ring, shrunk by how far a filtered sample reaches. Empty where there is
/// none (a part of the picture, a picture fading).
HiddenRing coveredBy(const PremultipliedPixels& src, const TransformedDraw& d);

class RowBands;
struct TurnedCopy;

/// Draws into a 32-bit XRGB/ARGB surface, only inside `clip` (target pixels); large pictures
/// are drawn in bands on `bands`' threads when given. With `keep`, an opaque untinted draw
/// also keeps the pixels it wrote there, for redrawKept. Returns how many pixels it drew.
long drawTransformed(SDL_Surface& target, const SDL_Rect& clip, const PremultipliedPixels& src, const TransformedDraw& d,
                     RowBands* bands = nullptr, TurnedCopy* keep = nullptr);

/// What an opaque turned picture wrote into its target: per row, the run of pixels it covered.
/// An opaque draw hides whatever was under it, so writing the same pixels again is the same
/// picture as drawing it again.
struct TurnedCopy {
    const PremultipliedPixels* src = nullptr;
    TransformedDraw draw;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    const void* targetPixels = nullptr;
    int targetPitch = 0;
    bool valid = false;
    std::vector<int> from, to;          // per clip row: the covered pixels [from, to) from clipX
    std::vector<std::uint32_t> pixels;  // clipW per clip row
};

/// Writes what `keep` holds into the target; false (nothing written) unless `keep` is valid
/// for this target and clip.
bool redrawKept(SDL_Surface& target, const SDL_Rect& clip, const TurnedCopy& keep);

}  // namespace render
