/*
 * Draws a tinted run of a turned picture over a row, eight pixels at a time with AVX2. eights()
 * first turns down steps, sizes and positions too large for 32-bit lanes; then, for each group, it
 * fetches four texels a pixel, mixes them by the position's fraction, tints the result and blends
 * it in. It stops at the first group that reaches outside the picture, or when fewer than eight
 * pixels are left. The return value, u and v tell the caller where to go on.
 */
#include "render/TintedSpans.h"

#include "render/CpuFeatures.h"
#include "render/PixelLanes.h"

#include <cstdlib>
#include <initializer_list>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace render {

#if defined(__x86_64__)
namespace {
using lanes::mix16;
using lanes::spread;

// The tint on four mixed pixels in 16-bit channels: alpha times a, each colour times its
// own tint and then a, each step cut to whole values as one at a time does.
__attribute__((target("avx2"))) inline __m256i tinted(__m256i p, __m256i colours, __m256i alphas) {
    // Each product fits 16 bits unsigned, being at most 255 * 256 = 65280. A colour of 200 with a
    // tint of 128 and a = 64 becomes 100, then 25.
    return _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(p, colours), 8), alphas), 8);
}

__attribute__((target("avx2"))) int eights(std::uint32_t* row, int x, int xTo, std::int64_t& u, std::int64_t& v, std::int64_t du,
                                           std::int64_t dv, const TintedSource& s) {
    constexpr std::int64_t LIMIT = std::int64_t{1} << 30;  // 16.16 positions in 32-bit lanes
    const std::int64_t n = xTo - x;
    if (n < 8 || s.w >= 16384 || s.h >= 16384 || std::llabs(du) * 8 >= LIMIT || std::llabs(dv) * 8 >= LIMIT) return x;
    // Positions change evenly along the run, so if both ends fit the lanes, all between them do.
    for (std::int64_t end : {u, v, u + n * du, v + n * dv})
        if (std::llabs(end) >= LIMIT) return x;
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i U = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(du))));
    __m256i V = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(dv))));
    const __m256i stepU = _mm256_set1_epi32(static_cast<int>(du * 8)), stepV = _mm256_set1_epi32(static_cast<int>(dv * 8));
    const __m256i width = _mm256_set1_epi32(s.w), lastX = _mm256_set1_epi32(s.w - 2), lastY = _mm256_set1_epi32(s.h - 2);
    const __m256i byte = _mm256_set1_epi32(0xFF), full = _mm256_set1_epi32(256), zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // Per 16-bit channel (b, g, r, a): the colour tints with the alpha's own 256, and a.
    const __m256i colours = _mm256_set1_epi64x(static_cast<long long>((std::uint64_t{s.a} << 48) | (std::uint64_t{s.r} << 32) |
                                                                      (std::uint64_t{s.g} << 16) | std::uint64_t{s.b}));
    // Alpha already got its a from colours, so 256 leaves it as it is: 200 * 256 >> 8 = 200.
    const __m256i alphas = _mm256_set1_epi64x(static_cast<long long>((std::uint64_t{256} << 48) | (std::uint64_t{s.a} << 32) |
                                                                     (std::uint64_t{s.a} << 16) | std::uint64_t{s.a}));
    // u and v move along with U and V, but only after a whole group is stored: a break leaves them
    // at the first pixel not drawn.
    for (; x + 8 <= xTo; x += 8, u += 8 * du, v += 8 * dv) {
        const __m256i ix = _mm256_srai_epi32(U, 16), iy = _mm256_srai_epi32(V, 16);
        // The last usable column is w - 2, as the right neighbour is read too: 98 at a width of
        // 100. Compared unsigned, a negative index becomes huge and fails the same test.
        const __m256i in =
            _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_min_epu32(ix, lastX), ix), _mm256_cmpeq_epi32(_mm256_min_epu32(iy, lastY), iy));
        if (_mm256_movemask_epi8(in) != -1) break;
        __m256i fx = _mm256_and_si256(_mm256_srli_epi32(U, 8), byte), fy = _mm256_and_si256(_mm256_srli_epi32(V, 8), byte);
        fx = _mm256_add_epi32(fx, _mm256_srli_epi32(fx, 7));  // 0..255 -> 0..256
        fy = _mm256_add_epi32(fy, _mm256_srli_epi32(fy, 7));
        // Texel rows follow each other without padding: at a width of 100, texel (3, 2) is index
        // 203 and the one below it 303.
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(iy, width), ix), down = _mm256_add_epi32(at, width);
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
        const __m256i p = _mm256_packus_epi16(tinted(mix16(topLo, botLo, iyLo, wyLo), colours, alphas),
                                              tinted(mix16(topHi, botHi, iyHi, wyHi), colours, alphas));
        // Over: what is below shows through by 256 - a - a / 128; a clear pixel leaves it.
        auto* at8 = reinterpret_cast<__m256i*>(row + x);
        const __m256i q = _mm256_loadu_si256(at8), a = _mm256_srli_epi32(p, 24);
        __m256i kLo, kHi;
        // At a = 255 the weight is 256 - 255 - 1 = 0, so nothing shows through; at a = 128 it is
        // 127.
        spread(_mm256_sub_epi32(_mm256_sub_epi32(full, a), _mm256_srli_epi32(a, 7)), kLo, kHi);
        const __m256i below = _mm256_packus_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(q, zero), kLo), 8),
                                                  _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(q, zero), kHi), 8));
        const __m256i over = _mm256_or_si256(_mm256_adds_epu8(p, below), alpha);
        // The mask covers all four bytes, so a skipped pixel keeps its own alpha too, while a
        // drawn one gets 255.
        _mm256_storeu_si256(at8, _mm256_blendv_epi8(over, q, _mm256_cmpeq_epi32(a, zero)));
        U = _mm256_add_epi32(U, stepU);
        V = _mm256_add_epi32(V, stepV);
    }
    return x;
}
}  // namespace
#endif

int tintedEights(std::uint32_t* row, int x, int xTo, std::int64_t& u, std::int64_t& v, std::int64_t du, std::int64_t dv,
                 const TintedSource& s) {
#if defined(__x86_64__)
    // eights() is built for AVX2 whatever the rest of the program targets, so it may run only
    // after this check. Otherwise x comes back unchanged and the whole span is left to the caller.
    if (cpuHasAvx2()) return eights(row, x, xTo, u, v, du, dv, s);
#endif
    return x;
}

}  // namespace render
