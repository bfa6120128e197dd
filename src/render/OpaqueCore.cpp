#include "render/OpaqueCore.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace render {

namespace {
struct Rect {
    int x0, y0, x1, y1;  // half-open
};

bool opaqueArea(const SDL_Surface* s, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = x0; x < x1; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// The largest centred rectangle grown from `hole` (half-sides in pixels) whose pixels
// outside the hole are all opaque.
Rect grow(const SDL_Surface* s, int holeX) {
    const int cx = s->w / 2, cy = s->h / 2;
    const auto halfY = [&](int k) { return static_cast<int>(static_cast<long long>(k) * s->h / s->w); };
    Rect kept{cx - holeX, cy - halfY(holeX), cx + holeX, cy + halfY(holeX)};
    // Grown a ring at a time: each step checks only the pixels the last one did not.
    for (int k = holeX + 1; k <= cx; ++k) {
        const int ky = std::max(1, halfY(k));
        const Rect r{cx - k, cy - ky, std::min(s->w, cx + k), std::min(s->h, cy + ky)};
        if (r.y0 < 0) break;
        const bool opaque = opaqueArea(s, r.x0, r.y0, r.x1, kept.y0) && opaqueArea(s, r.x0, kept.y1, r.x1, r.y1) &&
                            opaqueArea(s, r.x0, kept.y0, kept.x0, kept.y1) && opaqueArea(s, kept.x1, kept.y0, r.x1, kept.y1);
        if (!opaque) break;
        kept = r;
    }
    return kept;
}

long long area(const Rect& r) { return static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0); }
}  // namespace

OpaqueRing opaqueCore(SDL_Surface* s) {
    if (!s || s->w < OPAQUE_CORE_MIN_SIDE || s->h < OPAQUE_CORE_MIN_SIDE || s->format->BytesPerPixel != 4) return {};
    SDL_LockSurface(s);
    // No hole, or holes up to an eighth of the picture: the one leaving the most opaque pixels.
    Rect bestOuter{0, 0, 0, 0}, bestHole{0, 0, 0, 0};
    for (int hole : {0, s->w / 64, s->w / 32, s->w / 16, s->w / 8}) {
        const Rect outer = grow(s, hole);
        const int cx = s->w / 2, cy = s->h / 2, hy = static_cast<int>(static_cast<long long>(hole) * s->h / s->w);
        const Rect h{cx - hole, cy - hy, cx + hole, cy + hy};
        if (area(outer) - area(h) > area(bestOuter) - area(bestHole)) {
            bestOuter = outer;
            bestHole = h;
        }
    }
    SDL_UnlockSurface(s);
    // A texel inside the opaque pixels, so that no filtered sample reaches past them.
    const float w = static_cast<float>(s->w), h = static_cast<float>(s->h);
    OpaqueRing out;
    out.outer = {static_cast<float>(bestOuter.x0 + 1) / w, static_cast<float>(bestOuter.y0 + 1) / h,
                 static_cast<float>(bestOuter.x1 - 1) / w, static_cast<float>(bestOuter.y1 - 1) / h};
    if (area(bestHole) > 0)
        out.hole = {static_cast<float>(bestHole.x0 - 1) / w, static_cast<float>(bestHole.y0 - 1) / h,
                    static_cast<float>(bestHole.x1 + 1) / w, static_cast<float>(bestHole.y1 + 1) / h};
    if (out.outer.empty() || (!out.hole.empty() && (out.hole.u0 <= out.outer.u0 || out.hole.v0 <= out.outer.v0))) return {};
    return out;
}

}  // namespace render
