// A turned, scaled and tinted picture drawn straight into a 32-bit surface, with bilinear
// filtering on premultiplied pixels. SDL's software renderer turns pictures through a slow
// per-pixel path; the offscreen frames (and a window without a GPU) draw the wheel with this.
#pragma once
#include "engine/Math.h"

#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Rect;

namespace render {

/// A picture's pixels, premultiplied by their alpha, ready for drawTransformed.
struct PremultipliedPixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, colour already times alpha
};

/// Copies an ARGB8888 surface into premultiplied form.
PremultipliedPixels premultiply(SDL_Surface& argb);

/// Where and how to draw: centre and size in target pixels (negative size mirrors), turned
/// counter-clockwise by `degrees`, the source fraction [u0,u1]x[v0,v1], a tint with alpha.
struct TransformedDraw {
    float cx = 0, cy = 0, width = 0, height = 0, degrees = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    engine::Color tint = engine::Color::white();
};

class RowBands;

/// Draws into a 32-bit XRGB/ARGB surface, only inside `clip` (target pixels); large pictures
/// are drawn in bands on `bands`' threads when given.
void drawTransformed(SDL_Surface& target, const SDL_Rect& clip, const PremultipliedPixels& src, const TransformedDraw& d,
                     RowBands* bands = nullptr);

}  // namespace render
