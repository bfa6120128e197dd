#include "render/SoftwareBlit.h"

#include "render/RowBands.h"
#include "render/RowPieces.h"
#include "render/CpuFeatures.h"
#include "render/PixelLanes.h"
#include "render/TintedSpans.h"
#include "render/TurnedOpaque.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The bilinear mix of four opaque texels, r0[0..1] over r1[0..1]: the same arithmetic as
// mix(mix(p00, p01, fx), mix(p10, p11, fx), fy), every channel at once where SSE2 is there.
inline std::uint32_t bilinear(const std::uint32_t* r0, const std::uint32_t* r1, std::uint32_t fx, std::uint32_t fy) {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i quad =
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1)));
    // Each channel of a texel beside the same channel of its right neighbour, in 16 bits.
    const __m128i right = _mm_srli_epi64(quad, 32);
    const __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi8(quad, right), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_unpackhi_epi8(quad, right), zero);
    // (256 - f, f) pairs: one multiply-add mixes a pair; each sum is at most 255 * 256.
    const __m128i wx = _mm_set1_epi32(static_cast<int>((fx << 16) | (256 - fx)));
    const __m128i t = _mm_srli_epi32(_mm_madd_epi16(top, wx), 8), b = _mm_srli_epi32(_mm_madd_epi16(bottom, wx), 8);
    __m128i rows = _mm_packs_epi32(t, b);
    rows = _mm_unpacklo_epi16(rows, _mm_srli_si128(rows, 8));
    const __m128i wy = _mm_set1_epi32(static_cast<int>((fy << 16) | (256 - fy)));
    __m128i p = _mm_srli_epi32(_mm_madd_epi16(rows, wy), 8);
    p = _mm_packs_epi32(p, p);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
#else
    return mix(mix(r0[0], r0[1], fx), mix(r1[0], r1[1], fx), fy);
#endif
}

// The source of a draw, copied into locals so the loops keep it in registers.
struct Source {
    const std::uint32_t* texels;
    int w, h;
};
struct Tint {
    std::uint32_t r, g, b, a;
};

// 16.16 fixed-point texel position -> the texel and the 0..256 weights between it and the next.
inline void locate(std::int64_t u, std::int64_t v, int& ix, int& iy, std::uint32_t& fx, std::uint32_t& fy) {
    ix = static_cast<int>(u >> 16);
    iy = static_cast<int>(v >> 16);
    fx = static_cast<std::uint32_t>((u >> 8) & 0xFF);
    fy = static_cast<std::uint32_t>((v >> 8) & 0xFF);
    fx += fx >> 7;  // 0..255 -> 0..256
    fy += fy >> 7;
}

inline bool inside(const Source& s, int ix, int iy) {
    return static_cast<unsigned>(ix) < static_cast<unsigned>(s.w - 1) && static_cast<unsigned>(iy) < static_cast<unsigned>(s.h - 1);
}

// The four texels around (ix, iy); at the picture's edge the outermost texels repeat.
inline void fetch(const Source& s, int ix, int iy, std::uint32_t& p00, std::uint32_t& p01, std::uint32_t& p10, std::uint32_t& p11) {
    if (inside(s, ix, iy)) {
        const std::uint32_t* r0 = s.texels + static_cast<size_t>(iy) * static_cast<size_t>(s.w) + ix;
        p00 = r0[0];
        p01 = r0[1];
        p10 = r0[s.w];
        p11 = r0[s.w + 1];
        return;
    }
    const int x0 = std::clamp(ix, 0, s.w - 1), x1 = std::clamp(ix + 1, 0, s.w - 1);
    const int y0 = std::clamp(iy, 0, s.h - 1), y1 = std::clamp(iy + 1, 0, s.h - 1);
    const std::uint32_t* r0 = s.texels + static_cast<size_t>(y0) * static_cast<size_t>(s.w);
    const std::uint32_t* r1 = s.texels + static_cast<size_t>(y1) * static_cast<size_t>(s.w);
    p00 = r0[x0];
    p01 = r0[x1];
    p10 = r1[x0];
    p11 = r1[x1];
}

// An opaque untinted picture, one pixel at a time: every pixel is replaced.
void opaquePixels(std::uint32_t* row, int xFrom, int xTo, std::int64_t& u, std::int64_t& v, std::int64_t du, std::int64_t dv, Source s) {
    for (int x = xFrom; x < xTo; ++x, u += du, v += dv) {
        int ix, iy;
        std::uint32_t fx, fy;
        locate(u, v, ix, iy, fx, fy);
        if (inside(s, ix, iy)) {
            const std::uint32_t* r0 = s.texels + static_cast<size_t>(iy) * static_cast<size_t>(s.w) + ix;
            const std::uint32_t p00 = r0[0];
            // Flat areas are most of a picture: four equal texels mix to themselves.
            if (p00 == r0[1] && p00 == r0[s.w] && p00 == r0[s.w + 1])
                row[x] = p00 | 0xFF000000u;
            else
                row[x] = bilinear(r0, r0 + s.w, fx, fy) | 0xFF000000u;
        } else {
            std::uint32_t p00, p01, p10, p11;
            fetch(s, ix, iy, p00, p01, p10, p11);
            row[x] = mix(mix(p00, p01, fx), mix(p10, p11, fx), fy) | 0xFF000000u;
        }
    }
}

#if defined(__x86_64__)
using lanes::mix16;
using lanes::spread;

// Eight pixels of a span at once where the CPU has AVX2, with the arithmetic of mix() and
// bilinear() (each channel mixed across, then down, in 16 bits) and of blendedSpan()'s "over":
// the same bytes as one at a time: an untinted picture over what is there. Returns the first pixel not drawn: where fewer than eight are left or a texel
// square reaches the picture's edge.
__attribute__((target("avx2"))) int eights(std::uint32_t* row, int x, int xTo, std::int64_t& u, std::int64_t& v, std::int64_t du,
                                           std::int64_t dv, Source s) {
    // Lanes hold 16.16 positions in 32 bits: only for positions (and steps) well inside that.
    constexpr std::int64_t LIMIT = std::int64_t{1} << 30;
    const std::int64_t n = xTo - x;
    if (n < 8 || s.w >= 16384 || s.h >= 16384 || std::llabs(du) * 8 >= LIMIT || std::llabs(dv) * 8 >= LIMIT) return x;
    for (std::int64_t end : {u, v, u + n * du, v + n * dv})
        if (std::llabs(end) >= LIMIT) return x;
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i U = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(du))));
    __m256i V = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(dv))));
    const __m256i stepU = _mm256_set1_epi32(static_cast<int>(du * 8)), stepV = _mm256_set1_epi32(static_cast<int>(dv * 8));
    const __m256i width = _mm256_set1_epi32(s.w), lastX = _mm256_set1_epi32(s.w - 2), lastY = _mm256_set1_epi32(s.h - 2);
    const __m256i byte = _mm256_set1_epi32(0xFF), full = _mm256_set1_epi32(256), zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    constexpr std::int64_t AHEAD_PIXELS = 32;
    const int aheadOffset = static_cast<int>((AHEAD_PIXELS * du) >> 16) + static_cast<int>((AHEAD_PIXELS * dv) >> 16) * s.w;
    const __m256i lastAhead = _mm256_set1_epi32(s.w * (s.h - 1) - 1);  // the row below stays inside the picture too
    for (; x + 8 <= xTo; x += 8, u += 8 * du, v += 8 * dv) {
        const __m256i ix = _mm256_srai_epi32(U, 16), iy = _mm256_srai_epi32(V, 16);
        const __m256i in =
            _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_min_epu32(ix, lastX), ix), _mm256_cmpeq_epi32(_mm256_min_epu32(iy, lastY), iy));
        if (_mm256_movemask_epi8(in) != -1) break;
        __m256i fx = _mm256_and_si256(_mm256_srli_epi32(U, 8), byte), fy = _mm256_and_si256(_mm256_srli_epi32(V, 8), byte);
        fx = _mm256_add_epi32(fx, _mm256_srli_epi32(fx, 7));  // 0..255 -> 0..256
        fy = _mm256_add_epi32(fy, _mm256_srli_epi32(fy, 7));
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(iy, width), ix), down = _mm256_add_epi32(at, width);
        // A turned walk defeats the hardware's prefetching: ask for the texels a few dozen
        // pixels ahead (their row and the one below), so their fetch overlaps this work. Only
        // the first and last lanes': asking for all eight cost more than the waits it saved.
        const __m256i ahead = _mm256_max_epi32(zero, _mm256_min_epi32(_mm256_add_epi32(at, _mm256_set1_epi32(aheadOffset)), lastAhead));
        const int first = _mm256_cvtsi256_si32(ahead), last = _mm256_extract_epi32(ahead, 7);
        __builtin_prefetch(s.texels + first);
        __builtin_prefetch(s.texels + first + s.w);
        __builtin_prefetch(s.texels + last);
        __builtin_prefetch(s.texels + last + s.w);
        __m256i p00, p01, p10, p11;
        lanes::gatheredPairs(s.texels, at, p00, p01);
        lanes::gatheredPairs(s.texels, down, p10, p11);
        __m256i wxLo, wxHi, ixLo, ixHi, wyLo, wyHi, iyLo, iyHi;
        spread(fx, wxLo, wxHi);
        spread(_mm256_sub_epi32(full, fx), ixLo, ixHi);
        spread(fy, wyLo, wyHi);
        spread(_mm256_sub_epi32(full, fy), iyLo, iyHi);
        const __m256i topLo = mix16(_mm256_unpacklo_epi8(p00, zero), _mm256_unpacklo_epi8(p01, zero), ixLo, wxLo);
        const __m256i topHi = mix16(_mm256_unpackhi_epi8(p00, zero), _mm256_unpackhi_epi8(p01, zero), ixHi, wxHi);
        const __m256i botLo = mix16(_mm256_unpacklo_epi8(p10, zero), _mm256_unpacklo_epi8(p11, zero), ixLo, wxLo);
        const __m256i botHi = mix16(_mm256_unpackhi_epi8(p10, zero), _mm256_unpackhi_epi8(p11, zero), ixHi, wxHi);
        const __m256i p = _mm256_packus_epi16(mix16(topLo, botLo, iyLo, wyLo), mix16(topHi, botHi, iyHi, wyHi));
        auto* at8 = reinterpret_cast<__m256i*>(row + x);
        // What is below shows through by 256 - a - a / 128; a clear pixel leaves it untouched.
        const __m256i q = _mm256_loadu_si256(at8), a = _mm256_srli_epi32(p, 24);
        __m256i kLo, kHi;
        spread(_mm256_sub_epi32(_mm256_sub_epi32(full, a), _mm256_srli_epi32(a, 7)), kLo, kHi);
        const __m256i below = _mm256_packus_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(q, zero), kLo), 8),
                                                  _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(q, zero), kHi), 8));
        const __m256i over = _mm256_or_si256(_mm256_adds_epu8(p, below), alpha);
        _mm256_storeu_si256(at8, _mm256_blendv_epi8(over, q, _mm256_cmpeq_epi32(a, zero)));
        U = _mm256_add_epi32(U, stepU);
        V = _mm256_add_epi32(V, stepV);
    }
    return x;
}

#endif

bool canDrawEights() { return cpuHasAvx2(); }

// A span by eights where it can; where eight would reach the picture's edge (or fewer are
// left) they go one at a time through `pixels` (which takes u and v on from where it starts).
template <class OneAtATime>
void byEights(int xFrom, int xTo, std::int64_t& u, std::int64_t& v, std::int64_t du, std::int64_t dv, std::uint32_t* row, Source s,
              OneAtATime pixels) {
#if defined(__x86_64__)
    for (int x = xFrom; x < xTo;) {
        const int stopped = eights(row, x, xTo, u, v, du, dv, s);
        const int next = stopped == x ? std::min(xTo, x + 8) : stopped;
        pixels(stopped, next);
        x = next;
    }
#else
    pixels(xFrom, xTo);
#endif
}

// An opaque untinted picture: its inside many pixels at once, where `inside` can.
void opaqueSpan(std::uint32_t* row, int xFrom, int xTo, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, Source s,
                const TurnedOpaque& inside) {
    const PixelRun drawn = inside.span(row, xFrom, xTo, u, v);
    if (drawn.empty()) return opaquePixels(row, xFrom, xTo, u, v, du, dv, s);
    opaquePixels(row, xFrom, drawn.from, u, v, du, dv, s);
    u += (drawn.to - drawn.from) * du;
    v += (drawn.to - drawn.from) * dv;
    opaquePixels(row, drawn.to, xTo, u, v, du, dv, s);
}

// Any picture, tinted or not: premultiplied "over" what is there.
void blendedPixels(std::uint32_t* row, int xFrom, int xTo, std::int64_t& u, std::int64_t& v, std::int64_t du, std::int64_t dv, Source s,
                   Tint t, bool tinted) {
    for (int x = xFrom; x < xTo; ++x, u += du, v += dv) {
        int ix, iy;
        std::uint32_t fx, fy;
        locate(u, v, ix, iy, fx, fy);
        std::uint32_t p00, p01, p10, p11;
        fetch(s, ix, iy, p00, p01, p10, p11);
        if ((p00 | p01 | p10 | p11) == 0) continue;
        const bool flat = p00 == p01 && p10 == p11 && p00 == p10;
        if (!tinted && !flat && (p00 & p01 & p10 & p11) >= 0xFF000000u && inside(s, ix, iy)) {
            // Four opaque texels make an opaque pixel: the same as the opaque picture's.
            const std::uint32_t* r0 = s.texels + static_cast<size_t>(iy) * static_cast<size_t>(s.w) + ix;
            row[x] = bilinear(r0, r0 + s.w, fx, fy) | 0xFF000000u;
            continue;
        }
        std::uint32_t p = flat ? p00 : mix(mix(p00, p01, fx), mix(p10, p11, fx), fy);
        if (tinted) {
            const std::uint32_t pa = (p >> 24) * t.a >> 8;
            const std::uint32_t pr = ((p >> 16) & 0xFF) * t.r >> 8, pg = ((p >> 8) & 0xFF) * t.g >> 8, pb = (p & 0xFF) * t.b >> 8;
            p = (pa << 24) | ((pr * t.a >> 8) << 16) | ((pg * t.a >> 8) << 8) | (pb * t.a >> 8);
        }
        const std::uint32_t alpha = p >> 24;
        if (alpha >= 255) {
            row[x] = p | 0xFF000000u;
        } else if (alpha > 0) {
            const std::uint32_t keepBelow = 256 - alpha - (alpha >> 7), q = row[x];
            const std::uint32_t r = std::min(255u, ((p >> 16) & 0xFF) + (((q >> 16) & 0xFF) * keepBelow >> 8));
            const std::uint32_t g = std::min(255u, ((p >> 8) & 0xFF) + (((q >> 8) & 0xFF) * keepBelow >> 8));
            const std::uint32_t b = std::min(255u, (p & 0xFF) + ((q & 0xFF) * keepBelow >> 8));
            row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
}

void blendedSpan(std::uint32_t* row, int xFrom, int xTo, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv, Source s, Tint t,
                 bool tinted, bool wide) {
    if (!wide) return blendedPixels(row, xFrom, xTo, u, v, du, dv, s, t, tinted);
    if (tinted) {
        const TintedSource tintedSource{s.texels, s.w, s.h, t.r, t.g, t.b, t.a};
        for (int x = xFrom; x < xTo;) {
            const int stopped = tintedEights(row, x, xTo, u, v, du, dv, tintedSource);
            const int next = stopped == x ? std::min(xTo, x + 8) : stopped;
            blendedPixels(row, stopped, next, u, v, du, dv, s, t, true);
            x = next;
        }
        return;
    }
    byEights(xFrom, xTo, u, v, du, dv, row, s, [&](int a, int b) { blendedPixels(row, a, b, u, v, du, dv, s, t, false); });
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
    bool opaque = true;
    SDL_LockSurface(&s);
    for (int y = 0; y < s.h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch);
        std::uint32_t* dst = &out.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.w)];
        for (int x = 0; x < s.w; ++x) {
            const std::uint32_t p = row[x], a = p >> 24;
            dst[x] = a == 255 ? p : a == 0 ? 0 : (scale(p, a + (a >> 7)) & 0x00FFFFFFu) | (a << 24);
            opaque = opaque && a == 255;
        }
    }
    SDL_UnlockSurface(&s);
    out.opaque = opaque;
    if (opaque)
        out.rings = {0, static_cast<float>(std::min(s.w, s.h) / 2), std::numeric_limits<float>::infinity()};
    else
        out.rings = measureRings(out.pixels.data(), s.w, s.h);
    out.flat = flatBlocksOf(out.pixels.data(), s.w, s.h);
    return out;
}

HiddenRing coveredBy(const PremultipliedPixels& src, const TransformedDraw& d) {
    const PictureRings& r = src.rings;
    const bool whole = std::min(d.u0, d.u1) == 0 && std::max(d.u0, d.u1) == 1 && std::min(d.v0, d.v1) == 0 && std::max(d.v0, d.v1) == 1;
    // A tint of the colours keeps an opaque texel opaque; a tint of the alpha does not.
    const bool fullAlpha = std::lround(std::clamp(d.tint.a, 0.0f, 1.0f) * 256) == 256;
    if (!whole || !fullAlpha || !r.hasOpaque() || src.width <= 0 || src.height <= 0 || d.width == 0 || d.height == 0) return {};
    // Texels per target pixel, the most and the least in any direction.
    const double su = src.width / std::fabs(static_cast<double>(d.width)), sv = src.height / std::fabs(static_cast<double>(d.height));
    // Room for the rounding of the positions in floats.
    constexpr double MARGIN_PX = 0.25;
    const double outer = (r.opaqueTo - SAMPLE_REACH) / std::max(su, sv) - MARGIN_PX;
    const double inner = r.opaqueFrom > 0 ? (r.opaqueFrom + SAMPLE_REACH) / std::min(su, sv) + MARGIN_PX : 0.0;
    if (outer <= inner) return {};
    return {d.cx, d.cy, static_cast<float>(inner), static_cast<float>(outer)};
}

long drawTransformed(SDL_Surface& target, const SDL_Rect& clipIn, const PremultipliedPixels& src, const TransformedDraw& d, RowBands* bands,
                     TurnedCopy* keep) {
    if (keep) keep->valid = false;
    if (src.width <= 0 || src.height <= 0 || d.width == 0 || d.height == 0 || target.format->BytesPerPixel != 4) return 0;
    SDL_Rect clip{};
    const SDL_Rect whole{0, 0, target.w, target.h};
    if (!SDL_IntersectRect(&clipIn, &whole, &clip)) return 0;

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
    // An opaque picture drawn untinted covers what is under it: no blending, no empty texels.
    const bool opaque = src.opaque && !tinted;
    if (keep && opaque) {
        keep->from.assign(static_cast<size_t>(clip.h), 0);
        keep->to.assign(static_cast<size_t>(clip.h), 0);
        keep->pixels.resize(static_cast<size_t>(clip.w) * static_cast<size_t>(clip.h));
    } else {
        keep = nullptr;
    }

    const Source source{src.pixels.data(), src.width, src.height};
    const bool wide = !d.onePixelAtATime && canDrawEights();
    const Tint tint{tr, tg, tb, ta};
    const std::int64_t du = std::llround(dudx * 65536.0), dv = std::llround(dvdx * 65536.0);
    // Opaque pieces: the whole of an opaque picture, or the opaque ring of one that is not.
    const TurnedOpaque inside(src.pixels.data(), src.width, src.height, &src.flat, du, dv, !tinted && !d.onePixelAtATime);
    // Where a picture that is not opaque is clear (nothing to draw) and where it is opaque
    // (drawn without blending), from its rings in texels about its centre.
    const PictureRings& rings = src.rings;
    const bool clearRing = d.useRings && !opaque && std::isfinite(rings.clearFrom);
    const double opaqueOut = rings.opaqueTo - SAMPLE_REACH, opaqueIn = rings.opaqueFrom > 0 ? rings.opaqueFrom + SAMPLE_REACH : 0.0;
    const bool opaqueRing = d.useRings && !opaque && !tinted && rings.hasOpaque() && opaqueOut > opaqueIn;
    const double midU = src.width * 0.5, midV = src.height * 0.5;
    // Real pixel positions -> pixels of the clip, bounded so that no conversion overflows.
    auto firstAtOrAfter = [&](double x) { return static_cast<int>(std::ceil(std::clamp(x, -1.0, clip.w + 1.0))); };
    auto lastAtOrBefore = [&](double x) { return static_cast<int>(std::floor(std::clamp(x, -1.0, clip.w + 1.0))); };
    // The pixels of a row whose centre the chord holds for certain, and every pixel it touches.
    auto within = [&](double x1, double x2, int& from, int& to) {
        from = firstAtOrAfter(x1);
        to = lastAtOrBefore(x2) + 1;
    };
    auto touching = [&](double x1, double x2, int& from, int& to) {
        from = lastAtOrBefore(x1);
        to = firstAtOrAfter(x2) + 1;
    };
    auto cut = [&](RowPieces& pieces, int y, double u0, double v0) {
        double x1, x2;
        int a, b;
        if (clearRing) {
            if (!chordOf(u0 - midU, dudx, v0 - midV, dvdx, rings.clearFrom + SAMPLE_REACH, x1, x2)) return pieces.reset(0, 0, false);
            touching(x1, x2, a, b);
            pieces.keepWithin(a, b);
        }
        if (opaqueRing && chordOf(u0 - midU, dudx, v0 - midV, dvdx, opaqueOut, x1, x2)) {
            within(x1, x2, a, b);
            pieces.mark(a, b, true);
            if (opaqueIn > 0 && chordOf(u0 - midU, dudx, v0 - midV, dvdx, opaqueIn, x1, x2)) {
                touching(x1, x2, a, b);
                pieces.mark(a, b, false);
            }
        }
        if (y >= d.hiddenRect.y0 && y < d.hiddenRect.y1) pieces.remove(d.hiddenRect.x0 - clip.x, d.hiddenRect.x1 - clip.x);
        if (!d.hidden.empty()) {
            const double p0 = clip.x + 0.5 - d.hidden.cx, q = y + 0.5 - d.hidden.cy;
            if (!chordOf(p0, 1, q, 0, d.hidden.outer, x1, x2)) return;
            within(x1, x2, a, b);
            int holeFrom = b, holeTo = b;
            if (d.hidden.inner > 0 && chordOf(p0, 1, q, 0, d.hidden.inner, x1, x2)) touching(x1, x2, holeFrom, holeTo);
            pieces.remove(a, std::min(b, holeFrom));
            pieces.remove(std::max(a, holeTo), b);
        }
    };

    // Drawn in tiles of a few rows by a few dozen pixels: a turned picture's texels for one
    // tile stay in the nearest cache, where a whole row would walk across the picture.
    constexpr int TILE_ROWS = 16, TILE_COLUMNS = 64;
    struct RowSpan {
        std::uint32_t* row;
        int y, xFrom, xTo;
        std::int64_t u, v;  // 16.16 texel position at xFrom
        RowPieces pieces;
    };
    std::atomic<long> drawn{0};
    auto rows = [&](int yFirst, int yLast) {
        long pixels = 0;
        for (int y0 = yFirst; y0 < yLast; y0 += TILE_ROWS) {
            RowSpan spans[TILE_ROWS];
            int count = 0, left = clip.w, right = 0;
            for (int y = y0; y < std::min(yLast, y0 + TILE_ROWS); ++y) {
                const double dy = y + 0.5 - d.cy, dx0 = clip.x + 0.5 - d.cx;
                const double u0 = uMid + dx0 * dudx + dy * dudy, v0 = vMid + dx0 * dvdx + dy * dvdy;
                double from = 0, to = clip.w;
                span(u0, dudx, uLo, uHi, from, to);
                span(v0, dvdx, vLo, vHi, from, to);
                const int xFrom = std::max(0, static_cast<int>(std::ceil(from))), xTo = std::min(clip.w, static_cast<int>(std::ceil(to)));
                if (xFrom >= xTo) continue;
                RowSpan& r = spans[count];
                r.row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) + y * target.pitch) + clip.x;
                r.y = y;
                r.xFrom = xFrom;
                r.xTo = xTo;
                // 16.16 fixed point, sampling between texel centres.
                r.u = std::llround((u0 + xFrom * dudx - 0.5) * 65536.0);
                r.v = std::llround((v0 + xFrom * dvdx - 0.5) * 65536.0);
                r.pieces.reset(xFrom, xTo, opaque);
                cut(r.pieces, y, u0, v0);
                if (r.pieces.empty() && !keep) continue;
                ++count;
                if (r.pieces.empty()) continue;
                for (const RowPiece& p : r.pieces) pixels += p.to - p.from;
                left = std::min(left, r.pieces.begin()->from);
                right = std::max(right, (r.pieces.end() - 1)->to);
            }
            for (int tx = left; tx < right; tx += TILE_COLUMNS)
                for (int i = 0; i < count; ++i) {
                    const RowSpan& r = spans[i];
                    for (const RowPiece& p : r.pieces) {
                        const int a = std::max(p.from, tx), b = std::min(p.to, tx + TILE_COLUMNS);
                        if (a >= b) continue;
                        const std::int64_t u = r.u + (a - r.xFrom) * du, v = r.v + (a - r.xFrom) * dv;
                        if (p.opaque)
                            opaqueSpan(r.row, a, b, u, v, du, dv, source, inside);
                        else
                            blendedSpan(r.row, a, b, u, v, du, dv, source, tint, tinted, wide);
                    }
                }
            if (!keep) continue;
            for (int i = 0; i < count; ++i) {
                const RowSpan& r = spans[i];
                const size_t at = static_cast<size_t>(r.y - clip.y);
                keep->from[at] = r.xFrom;
                keep->to[at] = r.xTo;
                std::memcpy(&keep->pixels[at * static_cast<size_t>(clip.w) + static_cast<size_t>(r.xFrom)], r.row + r.xFrom,
                            static_cast<size_t>(r.xTo - r.xFrom) * sizeof(std::uint32_t));
            }
        }
        drawn += pixels;
    };
    SDL_LockSurface(&target);
    // Small pictures are not worth waking the helpers for.
    constexpr long long BANDED_PIXELS = 60000;
    if (bands && static_cast<long long>(yTo - yFrom) * clip.w >= BANDED_PIXELS)
        bands->run(yFrom, yTo, rows);
    else
        rows(yFrom, yTo);
    SDL_UnlockSurface(&target);
    if (keep) {
        keep->src = &src;
        keep->draw = d;
        keep->clipX = clip.x;
        keep->clipY = clip.y;
        keep->clipW = clip.w;
        keep->clipH = clip.h;
        keep->targetPixels = target.pixels;
        keep->targetPitch = target.pitch;
        keep->valid = true;
    }
    return drawn;
}

bool redrawKept(SDL_Surface& target, const SDL_Rect& clipIn, const TurnedCopy& keep) {
    SDL_Rect clip{};
    const SDL_Rect whole{0, 0, target.w, target.h};
    if (!keep.valid || target.format->BytesPerPixel != 4 || !SDL_IntersectRect(&clipIn, &whole, &clip)) return false;
    if (keep.targetPixels != target.pixels || keep.targetPitch != target.pitch || clip.x != keep.clipX || clip.y != keep.clipY ||
        clip.w != keep.clipW || clip.h != keep.clipH)
        return false;
    SDL_LockSurface(&target);
    for (int r = 0; r < clip.h; ++r) {
        const size_t at = static_cast<size_t>(r);
        const int from = keep.from[at], to = keep.to[at];
        if (from >= to) continue;
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) + (clip.y + r) * target.pitch) + clip.x;
        std::memcpy(row + from, &keep.pixels[at * static_cast<size_t>(clip.w) + static_cast<size_t>(from)],
                    static_cast<size_t>(to - from) * sizeof(std::uint32_t));
    }
    SDL_UnlockSurface(&target);
    return true;
}

}  // namespace render
