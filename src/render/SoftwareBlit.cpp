#include "render/SoftwareBlit.h"

#include "render/RowBands.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace render {

namespace {
constexpr std::uint32_t LOW = 0x00FF00FFu;

// Two 8-bit lanes at once: (a * (256 - w) + b * w) / 256 for w in 0..256.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t iw = 256 - w;
    const std::uint32_t rb = (((a & LOW) * iw + (b & LOW) * w) >> 8) & LOW;
    const std::uint32_t ag = ((((a >> 8) & LOW) * iw + ((b >> 8) & LOW) * w) >> 8) & LOW;
    return rb | (ag << 8);
}

// Every lane times s/256 (s in 0..256).
inline std::uint32_t scale(std::uint32_t p, std::uint32_t s) {
    return (((p & LOW) * s >> 8) & LOW) | (((((p >> 8) & LOW) * s) >> 8 & LOW) << 8);
}

// The x range [from, to) where lo <= f0 + x * df < hi.
void span(double f0, double df, double lo, double hi, double& from, double& to) {
    if (std::fabs(df) < 1e-12) {
        if (f0 < lo || f0 >= hi) from = to = 0;
        return;
    }
    double a = (lo - f0) / df, b = (hi - f0) / df;
    if (a > b) std::swap(a, b);
    from = std::max(from, a);
    to = std::min(to, b);
}
}  // namespace

PremultipliedPixels premultiply(SDL_Surface& s) {
    PremultipliedPixels out;
    out.width = s.w;
    out.height = s.h;
    out.pixels.resize(static_cast<size_t>(s.w) * static_cast<size_t>(s.h));
    SDL_LockSurface(&s);
    for (int y = 0; y < s.h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch);
        std::uint32_t* dst = &out.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.w)];
        for (int x = 0; x < s.w; ++x) {
            const std::uint32_t p = row[x], a = p >> 24;
            dst[x] = a == 255 ? p : a == 0 ? 0 : (scale(p, a + (a >> 7)) & 0x00FFFFFFu) | (a << 24);
        }
    }
    SDL_UnlockSurface(&s);
    return out;
}

void drawTransformed(SDL_Surface& target, const SDL_Rect& clipIn, const PremultipliedPixels& src, const TransformedDraw& d,
                     RowBands* bands) {
    if (src.width <= 0 || src.height <= 0 || d.width == 0 || d.height == 0 || target.format->BytesPerPixel != 4) return;
    SDL_Rect clip{};
    const SDL_Rect whole{0, 0, target.w, target.h};
    if (!SDL_IntersectRect(&clipIn, &whole, &clip)) return;

    const double a = -static_cast<double>(d.degrees) * std::numbers::pi / 180.0;  // screen y points down
    const double cs = std::cos(a), sn = std::sin(a);
    // Target pixel -> texel: undo the turn, then the size; the source fraction and mirroring
    // are folded into the texel scale and origin.
    const double su = (d.u1 - d.u0) * src.width / d.width, sv = (d.v1 - d.v0) * src.height / d.height;
    const double uMid = (d.u0 + d.u1) * 0.5 * src.width, vMid = (d.v0 + d.v1) * 0.5 * src.height;
    const double uLo = std::min(d.u0, d.u1) * src.width, uHi = std::max(d.u0, d.u1) * src.width;
    const double vLo = std::min(d.v0, d.v1) * src.height, vHi = std::max(d.v0, d.v1) * src.height;
    const double dudx = cs * su, dvdx = -sn * sv, dudy = sn * su, dvdy = cs * sv;

    // The half-diagonal bounds the rows worth visiting.
    const double reach = 0.5 * std::hypot(d.width, d.height);
    const int yFrom = std::max(clip.y, static_cast<int>(std::floor(d.cy - reach)));
    const int yTo = std::min(clip.y + clip.h, static_cast<int>(std::ceil(d.cy + reach)));

    const std::uint32_t tr = static_cast<std::uint32_t>(std::lround(std::clamp(d.tint.r, 0.0f, 1.0f) * 256));
    const std::uint32_t tg = static_cast<std::uint32_t>(std::lround(std::clamp(d.tint.g, 0.0f, 1.0f) * 256));
    const std::uint32_t tb = static_cast<std::uint32_t>(std::lround(std::clamp(d.tint.b, 0.0f, 1.0f) * 256));
    const std::uint32_t ta = static_cast<std::uint32_t>(std::lround(std::clamp(d.tint.a, 0.0f, 1.0f) * 256));
    const bool tinted = tr != 256 || tg != 256 || tb != 256 || ta != 256;
    const int w = src.width, h = src.height;
    const std::uint32_t* texels = src.pixels.data();

    auto rows = [&](int yFirst, int yLast) {
        for (int y = yFirst; y < yLast; ++y) {
            const double dy = y + 0.5 - d.cy, dx0 = clip.x + 0.5 - d.cx;
            const double u0 = uMid + dx0 * dudx + dy * dudy, v0 = vMid + dx0 * dvdx + dy * dvdy;
            double from = 0, to = clip.w;
            span(u0, dudx, uLo, uHi, from, to);
            span(v0, dvdx, vLo, vHi, from, to);
            const int xFrom = std::max(0, static_cast<int>(std::ceil(from))), xTo = std::min(clip.w, static_cast<int>(std::ceil(to)));
            if (xFrom >= xTo) continue;
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) + y * target.pitch) + clip.x;
            // 16.16 fixed point, sampling between texel centres.
            std::int64_t u = std::llround((u0 + xFrom * dudx - 0.5) * 65536.0), v = std::llround((v0 + xFrom * dvdx - 0.5) * 65536.0);
            const std::int64_t du = std::llround(dudx * 65536.0), dv = std::llround(dvdx * 65536.0);
            for (int x = xFrom; x < xTo; ++x, u += du, v += dv) {
                const int ix = static_cast<int>(u >> 16), iy = static_cast<int>(v >> 16);
                std::uint32_t fx = static_cast<std::uint32_t>((u >> 8) & 0xFF), fy = static_cast<std::uint32_t>((v >> 8) & 0xFF);
                fx += fx >> 7;  // 0..255 -> 0..256
                fy += fy >> 7;
                std::uint32_t p00, p01, p10, p11;
                if (static_cast<unsigned>(ix) < static_cast<unsigned>(w - 1) && static_cast<unsigned>(iy) < static_cast<unsigned>(h - 1)) {
                    const std::uint32_t* r0 = texels + static_cast<size_t>(iy) * static_cast<size_t>(w) + ix;
                    p00 = r0[0];
                    p01 = r0[1];
                    p10 = r0[w];
                    p11 = r0[w + 1];
                } else {  // the picture's edge: the outermost texels repeat
                    const int x0 = std::clamp(ix, 0, w - 1), x1 = std::clamp(ix + 1, 0, w - 1);
                    const int y0 = std::clamp(iy, 0, h - 1), y1 = std::clamp(iy + 1, 0, h - 1);
                    const std::uint32_t* r0 = texels + static_cast<size_t>(y0) * static_cast<size_t>(w);
                    const std::uint32_t* r1 = texels + static_cast<size_t>(y1) * static_cast<size_t>(w);
                    p00 = r0[x0];
                    p01 = r0[x1];
                    p10 = r1[x0];
                    p11 = r1[x1];
                }
                if ((p00 | p01 | p10 | p11) == 0) continue;
                std::uint32_t p = (p00 == p01 && p10 == p11 && p00 == p10) ? p00 : mix(mix(p00, p01, fx), mix(p10, p11, fx), fy);
                if (tinted) {
                    const std::uint32_t pa = (p >> 24) * ta >> 8;
                    const std::uint32_t pr = ((p >> 16) & 0xFF) * tr >> 8, pg = ((p >> 8) & 0xFF) * tg >> 8, pb = (p & 0xFF) * tb >> 8;
                    p = (pa << 24) | ((pr * ta >> 8) << 16) | ((pg * ta >> 8) << 8) | (pb * ta >> 8);
                }
                const std::uint32_t alpha = p >> 24;
                if (alpha >= 255) {
                    row[x] = p | 0xFF000000u;
                } else if (alpha > 0) {
                    // Premultiplied "over": source plus what shows through.
                    const std::uint32_t keep = 256 - alpha - (alpha >> 7), q = row[x];
                    const std::uint32_t r = std::min(255u, ((p >> 16) & 0xFF) + (((q >> 16) & 0xFF) * keep >> 8));
                    const std::uint32_t g = std::min(255u, ((p >> 8) & 0xFF) + (((q >> 8) & 0xFF) * keep >> 8));
                    const std::uint32_t b = std::min(255u, (p & 0xFF) + ((q & 0xFF) * keep >> 8));
                    row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
                }
            }
        }
    };
    SDL_LockSurface(&target);
    // Small pictures are not worth waking the helpers for.
    constexpr long long BANDED_PIXELS = 60000;
    if (bands && static_cast<long long>(yTo - yFrom) * clip.w >= BANDED_PIXELS)
        bands->run(yFrom, yTo, rows);
    else
        rows(yFrom, yTo);
    SDL_UnlockSurface(&target);
}

}  // namespace render
