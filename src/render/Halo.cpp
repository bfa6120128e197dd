/*
 * Grows a picture's alpha by a disc of the given radius and returns it as a new white surface. The
 * source's alpha is copied out first, then spread along each row for every half-width the disc can
 * have, and last each output pixel takes the most from the rows above and below it. The caller
 * owns the returned surface; the source is left as it was.
 */
#include "render/Halo.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace render {

SDL_Surface* haloSurface(SDL_Surface* source, int radiusPx) {
    if (!source || radiusPx < 1) return nullptr;
    SDL_Surface* src = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return nullptr;
    const int r = radiusPx, w = src->w, h = src->h, ow = w + 2 * r, oh = h + 2 * r;
    std::vector<std::uint8_t> alpha(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_LockSurface(src);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) + y * src->pitch);
        for (int x = 0; x < w; ++x) alpha[static_cast<size_t>(y * w + x)] = static_cast<std::uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(src);
    SDL_FreeSurface(src);
    // Grown in two passes: each row over the disc's half-widths, then down the columns.
    std::vector<int> half(static_cast<size_t>(2 * r + 1));
    for (int dy = -r; dy <= r; ++dy) {
        int dx = 0;
        while ((dx + 1) * (dx + 1) + dy * dy <= r * r) ++dx;
        // The disc's half-width at height dy: for r = 2 the table is 0, 1, 2, 1, 0.
        half[static_cast<size_t>(dy + r)] = dx;
    }
    // rows[k][y][x]: the most alpha along the row within half-width k, in the grown frame.
    std::vector<std::vector<std::uint8_t>> rows(static_cast<size_t>(r + 1), std::vector<std::uint8_t>(static_cast<size_t>(ow) * h, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t a = alpha[static_cast<size_t>(y * w + x)];
            // The tables start at 0, so a transparent pixel cannot raise anything.
            if (!a) continue;
            // Source column x sits at x + r in the grown frame, so even k = r stays within 0 and
            // ow - 1. Only the width has grown here; the rows are still the source's h rows.
            for (int k = 0; k <= r; ++k)
                for (int gx = x + r - k; gx <= x + r + k; ++gx) {
                    auto& v = rows[static_cast<size_t>(k)][static_cast<size_t>(y * ow + gx)];
                    v = std::max(v, a);
                }
        }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_LockSurface(out);
    for (int gy = 0; gy < oh; ++gy) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + gy * out->pitch);
        for (int gx = 0; gx < ow; ++gx) {
            std::uint8_t a = 0;
            for (int dy = -r; dy <= r; ++dy) {
                // Back from the grown frame to a source row. With r = 2 and gy = 0 only dy = 2
                // reaches a row, row 0, at half-width 0.
                const int y = gy - r + dy;
                if (y < 0 || y >= h) continue;
                a = std::max(a, rows[static_cast<size_t>(half[static_cast<size_t>(dy + r)])][static_cast<size_t>(y * ow + gx)]);
            }
            row[gx] = (static_cast<std::uint32_t>(a) << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(out);
    return out;
}

}  // namespace render
