/*
 * Blends a rectangle of one 32-bit surface onto another, row by row, in integer arithmetic.
 * blendUpright clips once, then sends the rows either through a one-pixel loop or through AVX2
 * code for eight pixels. The two must give the same bytes, so a change to the rounding in one
 * needs the same change in the other. For scaled pictures, uprightPlace works out the whole-pixel
 * rectangle and StretchedCopy supplies a surface already stretched to a given size, so that the
 * blend itself stays one texel to one pixel.
 */
#include "render/UprightBlit.h"

#include "render/CpuFeatures.h"

#include <SDL.h>

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace render {

namespace {
using Pixel = std::uint32_t;

// SDL blends an unmodulated picture with shifts, each channel on its own: the colour by its
// alpha, the alpha by 255; a clear texel leaves what is there and an opaque one replaces it.
inline Pixel overPlain(Pixel s, Pixel d) {
    const Pixel a = s >> 24;
    // Both early returns change the bytes, not just the speed: through the shifts an opaque 255
    // would become 255 * 255 >> 8 = 254, and under a clear texel every non-zero channel would lose
    // 1.
    if (a == 0) return d;
    if (a == 255) return s;
    Pixel out = 0;
    // Half-clear red 0x80FF0000 over opaque blue 0xFF0000FF: red 255 * 128 >> 8 = 127, blue 255 *
    // 127 >> 8 = 126, alpha 127 + 126 = 253. The two terms together stay below 255, so no channel
    // carries into the next.
    for (int shift = 0; shift < 32; shift += 8) {
        const Pixel sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF, by = shift == 24 ? 255 : a;
        out |= (((sc * by) >> 8) + ((dc * (255 - a)) >> 8)) << shift;
    }
    return out;
}

// Modulated, SDL divides by 255: the texel times the modulation, its colour times its new
// alpha, then "over" what is there.
inline Pixel overModulated(Pixel s, Pixel d, Modulation m) {
    // Each division cuts its fraction off at once, so the order of the steps is part of the
    // result. Texel alpha 128 under m.a 128 gives a = 64; red 200 then becomes 200 * 64 / 255 =
    // 50, and over red 100 it adds 191 * 100 / 255 = 74, making 124.
    const Pixel a = (s >> 24) * m.a / 255;
    // Blue first, because the loop below starts at the lowest byte.
    const Pixel mods[3] = {m.b, m.g, m.r};
    Pixel out = (a + (255 - a) * (d >> 24) / 255) << 24;
    for (int c = 0; c < 3; ++c) {
        const int shift = 8 * c;
        const Pixel sc = ((s >> shift) & 0xFF) * mods[c] / 255 * a / 255, dc = (d >> shift) & 0xFF;
        out |= (sc + (255 - a) * dc / 255) << shift;
    }
    return out;
}

void rowOneAtATime(Pixel* dst, const Pixel* src, int n, Modulation m) {
    // A full modulation cannot simply go through overModulated: the shifts and the divisions round
    // differently, so the bytes would change.
    if (m.none())
        for (int i = 0; i < n; ++i) dst[i] = overPlain(src[i], dst[i]);
    else
        for (int i = 0; i < n; ++i) dst[i] = overModulated(src[i], dst[i], m);
}

#if defined(__x86_64__)
// x / 255 for every 16-bit x up to 255 * 255, exactly.
__attribute__((target("avx2"))) inline __m256i div255(__m256i x) {
    // Multiplies by 0x8081 and shifts right by 23 in all, 16 of them by keeping the high half: 254
    // gives 0, 255 gives 1, 65025 gives 255. The cast only carries the bit pattern; the
    // multiplication is unsigned.
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Each pixel's alpha in all four of its 16-bit channels.
__attribute__((target("avx2"))) inline __m256i alphas(__m256i px16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// The same arithmetic as overPlain (or overModulated), on four pixels in 16-bit channels.
template <bool Modulated>
__attribute__((target("avx2"))) inline __m256i over16(__m256i s, __m256i d, __m256i mod) {
    // No product here exceeds 255 * 255 = 65025, so the low 16 bits kept by mullo are the whole
    // product, read as unsigned by the shifts that follow.
    const __m256i full = _mm256_set1_epi16(255);
    if constexpr (Modulated) {
        s = div255(_mm256_mullo_epi16(s, mod));
        // Taken after the modulation, since both the colour and the target are weighted by the new
        // alpha.
        const __m256i a = alphas(s);
        s = div255(_mm256_mullo_epi16(s, _mm256_blend_epi16(a, full, 0x88)));  // the alpha stays
        return _mm256_add_epi16(s, div255(_mm256_mullo_epi16(d, _mm256_sub_epi16(full, a))));
    } else {
        const __m256i a = alphas(s);
        // 0x88 picks the alpha word of each pixel, which is multiplied by 255 instead of by
        // itself, like `by` in overPlain.
        const __m256i by = _mm256_blend_epi16(a, full, 0x88);
        return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, by), 8),
                                _mm256_srli_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(full, a)), 8));
    }
}

template <bool Modulated>
__attribute__((target("avx2"))) void rowByEights(Pixel* dst, const Pixel* src, int n, Modulation m) {
    const __m256i zero = _mm256_setzero_si256();
    // Laid out blue, green, red, alpha from the low word up, the order in which unpacking leaves a
    // pixel's bytes.
    const __m256i mod = _mm256_set1_epi64x(static_cast<long long>((std::uint64_t{m.a} << 48) | (std::uint64_t{m.r} << 32) |
                                                                  (std::uint64_t{m.g} << 16) | std::uint64_t{m.b}));
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int i = 0; i < n; i += 8) {
        // The last few of a row through a mask: no pixel past its end is read or written.
        const bool whole = i + 8 <= n;
        // With n = 11 the second round has n - i = 3, so lanes 0, 1 and 2 are on. Lanes that are
        // off load as zero and are not stored.
        const __m256i mask = whole ? _mm256_set1_epi32(-1) : _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lanes);
        auto* d8 = reinterpret_cast<int*>(dst + i);
        const auto* s8 = reinterpret_cast<const int*>(src + i);
        const __m256i s = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s8)) : _mm256_maskload_epi32(s8, mask);
        const __m256i sa = _mm256_and_si256(s, alphaMask);
        if constexpr (!Modulated) {
            if (_mm256_testz_si256(sa, sa)) continue;  // all clear: nothing changes
        }
        const __m256i d = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d8)) : _mm256_maskload_epi32(d8, mask);
        // Unpacking and packing both work within each 128-bit half: the low call takes pixels 0,
        // 1, 4, 5 and the high one 2, 3, 6, 7, and packing puts them back in order.
        __m256i out = _mm256_packus_epi16(over16<Modulated>(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), mod),
                                          over16<Modulated>(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), mod));
        // Stands in for overPlain's early returns, pixel by pixel. The modulated blend needs
        // neither, as dividing by 255 is exact at alpha 0 and 255.
        if constexpr (!Modulated) {
            out = _mm256_blendv_epi8(out, d, _mm256_cmpeq_epi32(sa, zero));
            out = _mm256_blendv_epi8(out, s, _mm256_cmpeq_epi32(sa, alphaMask));
        }
        if (whole)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d8), out);
        else
            _mm256_maskstore_epi32(d8, mask, out);
    }
}
#endif
}  // namespace

bool uprightByEights() { return cpuHasAvx2(); }

void blendUpright(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& src, const SDL_Rect& srcRect, int x, int y, Modulation mod,
                  bool oneAtATime) {
    // Clipped as SDL_BlitSurface clips: to the source, then to the clip and the target.
    SDL_Rect from = srcRect;
    const SDL_Rect srcWhole{0, 0, src.w, src.h};
    SDL_Rect inSource{};
    if (!SDL_IntersectRect(&from, &srcWhole, &inSource)) return;
    // Texels cut off at the left or top move the target position along: a source rectangle
    // starting at -3 is drawn 3 pixels further right.
    x += inSource.x - from.x;
    y += inSource.y - from.y;
    from = inSource;
    const SDL_Rect whole{0, 0, target.w, target.h};
    SDL_Rect bounds{}, to{};
    if (!SDL_IntersectRect(&clip, &whole, &bounds)) return;
    const SDL_Rect placed{x, y, from.w, from.h};
    if (!SDL_IntersectRect(&placed, &bounds, &to)) return;
    // What the clip cuts off at the left or top is skipped in the source too: placed at -5 and
    // clipped at 0, the copy starts 5 texels in. From here on `to` holds the size.
    from.x += to.x - x;
    from.y += to.y - y;
    const bool wide = !oneAtATime && uprightByEights();
    SDL_LockSurface(&target);
    for (int row = 0; row < to.h; ++row) {
        // The pitch counts bytes, so the row is found through a byte pointer before to.x is added
        // in pixels.
        auto* d = reinterpret_cast<Pixel*>(static_cast<std::uint8_t*>(target.pixels) + (to.y + row) * target.pitch) + to.x;
        const auto* s = reinterpret_cast<const Pixel*>(static_cast<const std::uint8_t*>(src.pixels) + (from.y + row) * src.pitch) + from.x;
#if defined(__x86_64__)
        if (wide) {
            if (mod.none())
                rowByEights<false>(d, s, to.w, mod);
            else
                rowByEights<true>(d, s, to.w, mod);
            continue;
        }
#endif
        rowOneAtATime(d, s, to.w, mod);
    }
    SDL_UnlockSurface(&target);
}

bool uprightPlace(float x, float y, float w, float h, const SDL_Rect& clip, int targetW, int targetH, SDL_Rect& placed) {
    // The cast cuts towards zero before the clip's corner is added: 10.7 becomes 10 and -0.5
    // becomes 0.
    placed = {static_cast<int>(x) + clip.x, static_cast<int>(y) + clip.y, static_cast<int>(w), static_cast<int>(h)};
    // Nothing is drawn for an empty rectangle, so there are no bytes to differ.
    if (placed.w <= 0 || placed.h <= 0) return true;
    const bool insideClip = placed.x >= clip.x && placed.y >= clip.y && placed.x + placed.w <= clip.x + clip.w &&
                            placed.y + placed.h <= clip.y + clip.h;
    const bool insideTarget = placed.x >= 0 && placed.y >= 0 && placed.x + placed.w <= targetW && placed.y + placed.h <= targetH;
    // With a clip 100 wide in a target 200 wide, 20 pixels placed at 90 cross only the clip and
    // give false; placed at 190 they leave the target and give true.
    return insideClip || !insideTarget;
}

StretchedCopy::~StretchedCopy() {
    if (surface_) SDL_FreeSurface(surface_);
}

// The surface stays owned by this object, and a later call may overwrite or free it, so callers
// use it before asking again.
SDL_Surface* StretchedCopy::of(SDL_Surface& src, const SDL_Rect& srcRect, int w, int h) {
    constexpr int MAX_SIDE_PX = 8192;
    if (w <= 0 || h <= 0 || w > MAX_SIDE_PX || h > MAX_SIDE_PX) return nullptr;
    if (surface_ && source_ == &src && x_ == srcRect.x && y_ == srcRect.y && srcW_ == srcRect.w && srcH_ == srcRect.h && w_ == w && h_ == h)
        return surface_;
    // Each side grows on its own: 100 x 40 asked for 60 x 80 becomes 100 x 80.
    if (!surface_ || surface_->w < w || surface_->h < h || surface_->format->format != src.format->format) {
        // Grown, never shrunk: a fading particle asks for every size on its way down.
        const int keepW = surface_ ? surface_->w : 0, keepH = surface_ ? surface_->h : 0;
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, keepW), std::max(h, keepH), 32, src.format->format);
        // The new surface holds no picture yet; a null source keeps the test above from matching.
        source_ = nullptr;
        if (!surface_) return nullptr;
    }
    SDL_Rect from = srcRect, to{0, 0, w, h};
    if (SDL_SoftStretchLinear(&src, &from, surface_, &to) != 0) {
        // The old picture may be partly overwritten, so it must not be found again.
        source_ = nullptr;
        return nullptr;
    }
    source_ = &src;
    x_ = srcRect.x;
    y_ = srcRect.y;
    srcW_ = srcRect.w;
    srcH_ = srcRect.h;
    w_ = w;
    h_ = h;
    return surface_;
}

}  // namespace render
