#include "render/TurnedOpaque.h"

#include "render/PixelLanes.h"

#include <algorithm>
#include <cstdlib>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace render {

namespace {

// Floor and ceiling of a / b for b > 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return -floorDiv(-a, b); }

// The one colour of every texel the pixels from (u0, v0) to (u1, v1) (16.16, inside the
// picture, on a line, their texels within REACH - SIDE + 1 a side) sample, or 0.
inline std::uint32_t flatColour(const FlatBlocks& f, std::int64_t u0, std::int64_t v0, std::int64_t u1, std::int64_t v1) {
    const int x = static_cast<int>(std::min(u0, u1) >> 16) >> FlatBlocks::SHIFT,
              y = static_cast<int>(std::min(v0, v1) >> 16) >> FlatBlocks::SHIFT;
    return f.colours[static_cast<size_t>(y) * static_cast<size_t>(f.columns) + static_cast<size_t>(x)];
}

#if defined(__x86_64__)
// Measured on Zen 4: a 64-bit gather costs more than its loads one by one, so each texel
// and its right neighbour come as one plain 64-bit load, two to a 128-bit register.
__attribute__((target("avx2"))) inline __m128i pairsAt(const std::uint32_t* t, int i, int j) {
    const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t + i));
    return _mm_castps_si128(_mm_loadh_pi(_mm_castsi128_ps(first), reinterpret_cast<const __m64*>(t + j)));
}

// The even and the odd 32-bit elements of a and b, per 128-bit half: a0 a2 b0 b2 | a4 a6 b4 b6.
__attribute__((target("avx2"))) inline __m256i evens(__m256i a, __m256i b) {
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
}
__attribute__((target("avx2"))) inline __m256i odds(__m256i a, __m256i b) {
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
}

// Eight pixels at lane positions U, V (16.16, every texel square inside the picture).
__attribute__((target("avx2"))) inline void eight(std::uint32_t* out, __m256i U, __m256i V, const std::uint32_t* texels, __m256i width,
                                                  int w) {
    const __m256i byte = _mm256_set1_epi32(0xFF), full = _mm256_set1_epi32(256), zero = _mm256_setzero_si256();
    const __m256i ix = _mm256_srai_epi32(U, 16), iy = _mm256_srai_epi32(V, 16);
    __m256i fx = _mm256_and_si256(_mm256_srli_epi32(U, 8), byte), fy = _mm256_and_si256(_mm256_srli_epi32(V, 8), byte);
    fx = _mm256_add_epi32(fx, _mm256_srli_epi32(fx, 7));  // 0..255 -> 0..256
    fy = _mm256_add_epi32(fy, _mm256_srli_epi32(fy, 7));
    alignas(32) int at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_add_epi32(_mm256_mullo_epi32(iy, width), ix));
    // Read back through memory: moving each one out of the register costs more.
    asm volatile("" : : "m"(at) : "memory");
    // Pixels 0 1 4 5 and 2 3 6 7 as (texel, neighbour) pairs: their evens and odds are then
    // the left and right texels in order.
    const std::uint32_t* below = texels + w;
    const __m256i t0 = _mm256_inserti128_si256(_mm256_castsi128_si256(pairsAt(texels, at[0], at[1])), pairsAt(texels, at[4], at[5]), 1);
    const __m256i t1 = _mm256_inserti128_si256(_mm256_castsi128_si256(pairsAt(texels, at[2], at[3])), pairsAt(texels, at[6], at[7]), 1);
    const __m256i b0 = _mm256_inserti128_si256(_mm256_castsi128_si256(pairsAt(below, at[0], at[1])), pairsAt(below, at[4], at[5]), 1);
    const __m256i b1 = _mm256_inserti128_si256(_mm256_castsi128_si256(pairsAt(below, at[2], at[3])), pairsAt(below, at[6], at[7]), 1);
    const __m256i p00 = evens(t0, t1), p01 = odds(t0, t1), p10 = evens(b0, b1), p11 = odds(b0, b1);
    __m256i wxLo, wxHi, ixLo, ixHi, wyLo, wyHi, iyLo, iyHi;
    lanes::spread(fx, wxLo, wxHi);
    lanes::spread(_mm256_sub_epi32(full, fx), ixLo, ixHi);
    lanes::spread(fy, wyLo, wyHi);
    lanes::spread(_mm256_sub_epi32(full, fy), iyLo, iyHi);
    const __m256i topLo = lanes::mix16(_mm256_unpacklo_epi8(p00, zero), _mm256_unpacklo_epi8(p01, zero), ixLo, wxLo);
    const __m256i topHi = lanes::mix16(_mm256_unpackhi_epi8(p00, zero), _mm256_unpackhi_epi8(p01, zero), ixHi, wxHi);
    const __m256i botLo = lanes::mix16(_mm256_unpacklo_epi8(p10, zero), _mm256_unpacklo_epi8(p11, zero), ixLo, wxLo);
    const __m256i botHi = lanes::mix16(_mm256_unpackhi_epi8(p10, zero), _mm256_unpackhi_epi8(p11, zero), ixHi, wxHi);
    const __m256i p = _mm256_packus_epi16(lanes::mix16(topLo, botLo, iyLo, wyLo), lanes::mix16(topHi, botHi, iyHi, wyHi));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_or_si256(p, _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
}

// Eight pixels at (u, v) on: one colour from the map where it answers for their texels.
__attribute__((target("avx2"))) inline void group(std::uint32_t* out, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
                                                  __m256i U, __m256i V, const std::uint32_t* texels, __m256i width, int w,
                                                  const FlatBlocks* flat) {
    const std::uint32_t c = flat ? flatColour(*flat, u, v, u + 7 * du, v + 7 * dv) : 0;
    if (c != 0)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_set1_epi32(static_cast<int>(c)));
    else
        eight(out, U, V, texels, width, w);
}

// Pixels [x, to) of a row, at least eight; pixel x at (u, v). The last few are drawn as the
// last eight again: an opaque pixel does not depend on what it replaces.
__attribute__((target("avx2"))) void eights(std::uint32_t* row, int x, int to, std::int64_t u, std::int64_t v, std::int64_t du,
                                            std::int64_t dv, const std::uint32_t* texels, int w, const FlatBlocks* flat) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i laneU = _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(du)));
    const __m256i laneV = _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(dv)));
    const __m256i stepU = _mm256_set1_epi32(static_cast<int>(du * 8)), stepV = _mm256_set1_epi32(static_cast<int>(dv * 8));
    const __m256i width = _mm256_set1_epi32(w);
    __m256i U = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)), laneU);
    __m256i V = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)), laneV);
    for (; x + 8 <= to; x += 8, u += 8 * du, v += 8 * dv) {
        group(row + x, u, v, du, dv, U, V, texels, width, w, flat);
        U = _mm256_add_epi32(U, stepU);
        V = _mm256_add_epi32(V, stepV);
    }
    if (x == to) return;
    const std::int64_t back = to - 8 - x;  // u, v are at x
    const std::int64_t lastU = u + back * du, lastV = v + back * dv;
    group(row + to - 8, lastU, lastV, du, dv, _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(lastU)), laneU),
          _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(lastV)), laneV), texels, width, w, flat);
}
#endif

}  // namespace

FlatBlocks flatBlocksOf(const std::uint32_t* texels, int width, int height) {
    FlatBlocks f;
    if (width <= 0 || height <= 0) return f;
    constexpr int SIDE = 1 << FlatBlocks::SHIFT, SPAN = FlatBlocks::REACH / SIDE;
    static_assert(SIDE == 4, "a row of a block is read as four texels");
    const int columns = (width + SIDE - 1) >> FlatBlocks::SHIFT, rows = (height + SIDE - 1) >> FlatBlocks::SHIFT;
    auto at = [columns](int bx, int by) { return static_cast<size_t>(by) * static_cast<size_t>(columns) + static_cast<size_t>(bx); };
    // Each block's own colour, then the blocks SPAN wide, then SPAN high.
    std::vector<std::uint32_t> own(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0), wide(own.size(), 0);
    // Row by row: a block stays flat while each of its rows is its first texel throughout
    // (0, not flat, stays 0).
    const int whole = width / SIDE;  // blocks of SIDE texels in a row; the last may be short
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = texels + static_cast<size_t>(y) * static_cast<size_t>(width);
        std::uint32_t* blocks = &own[at(0, y >> FlatBlocks::SHIFT)];
        if ((y & (SIDE - 1)) == 0)
            for (int bx = 0; bx < columns; ++bx) blocks[bx] = row[bx * SIDE] >= 0xFF000000u ? row[bx * SIDE] : 0;  // opaque only
        for (int bx = 0; bx < whole; ++bx) {
            const std::uint32_t f = blocks[bx], *p = row + bx * SIDE;
            blocks[bx] = ((p[0] ^ f) | (p[1] ^ f) | (p[2] ^ f) | (p[3] ^ f)) ? 0 : f;
        }
        for (int bx = whole; bx < columns; ++bx) {
            std::uint32_t differ = 0;
            for (int x = bx * SIDE; x < width; ++x) differ |= row[x] ^ blocks[bx];
            if (differ) blocks[bx] = 0;
        }
    }
    auto sameAlong = [](const std::uint32_t* c, int n, int stride) {
        for (int i = 1; i < n; ++i)
            if (c[i * stride] != c[0]) return std::uint32_t{0};
        return c[0];
    };
    for (int by = 0; by < rows; ++by)
        for (int bx = 0; bx < columns; ++bx) wide[at(bx, by)] = sameAlong(&own[at(bx, by)], std::min(SPAN, columns - bx), 1);
    own.assign(own.size(), 0);
    for (int by = 0; by < rows; ++by)
        for (int bx = 0; bx < columns; ++bx) own[at(bx, by)] = sameAlong(&wide[at(bx, by)], std::min(SPAN, rows - by), columns);
    f.columns = columns;
    f.rows = rows;
    f.colours = std::move(own);
    return f;
}

TurnedOpaque::TurnedOpaque(const std::uint32_t* texels, int width, int height, const FlatBlocks* flat, std::int64_t du, std::int64_t dv,
                           bool wide)
    : texels_(texels), width_(width), height_(height), flat_(flat && !flat->empty() ? flat : nullptr), du_(du), dv_(dv) {
#if defined(__x86_64__)
    // Lanes hold positions and texel offsets in 32 bits, and steps of eight (with room to spare).
    constexpr std::int64_t LIMIT = std::int64_t{1} << 30;
    if (!wide || width < 2 || height < 2 || width >= 16384 || height >= 16384 || std::llabs(du) * 16 >= LIMIT ||
        std::llabs(dv) * 16 >= LIMIT)
        return;
    // Eight pixels' texels, each with its right and lower neighbour, from the first one's
    // block on: they must lie in what one entry answers for.
    constexpr std::int64_t ANSWERED = FlatBlocks::REACH - (1 << FlatBlocks::SHIFT) + 1;
    if (flat_ && (((std::max(std::llabs(du), std::llabs(dv)) * 7) >> 16) + 3 > ANSWERED)) flat_ = nullptr;
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) lanes_ = 8;
#else
    (void)wide;
#endif
}

PixelRun TurnedOpaque::within(std::int64_t f0, std::int64_t df, std::int64_t lo, std::int64_t hi, int n) {
    if (n <= 0 || hi <= lo) return {};
    // Both ends inside, so is all between: the usual case, without dividing.
    const std::int64_t last = f0 + (n - 1) * df;
    if (f0 >= lo && f0 < hi && last >= lo && last < hi) return {0, n};
    if (df == 0) return {};
    std::int64_t a, b;  // t in [a, b]
    if (df > 0) {
        a = ceilDiv(lo - f0, df);
        b = floorDiv(hi - 1 - f0, df);
    } else {
        a = ceilDiv(f0 - (hi - 1), -df);
        b = floorDiv(f0 - lo, -df);
    }
    a = std::max<std::int64_t>(a, 0);
    b = std::min<std::int64_t>(b, n - 1);
    if (a > b) return {};
    return {static_cast<int>(a), static_cast<int>(b + 1)};
}

PixelRun TurnedOpaque::span(std::uint32_t* row, int from, int to, std::int64_t u, std::int64_t v) const {
    if (lanes_ == 0 || to - from < 8) return {};
    // Where every lane's texel square lies inside: 0 <= u >> 16 <= width - 2, and so for v.
    const PixelRun alongU = within(u, du_, 0, static_cast<std::int64_t>(width_ - 1) << 16, to - from);
    const PixelRun alongV = within(v, dv_, 0, static_cast<std::int64_t>(height_ - 1) << 16, to - from);
    const int a = std::max(alongU.from, alongV.from), b = std::min(alongU.to, alongV.to);
    if (b - a < 8) return {};
#if defined(__x86_64__)
    eights(row, from + a, from + b, u + a * du_, v + a * dv_, du_, dv_, texels_, width_, flat_);
#endif
    return {from + a, from + b};
}

}  // namespace render
