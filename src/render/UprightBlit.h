// Upright copies of a picture blended onto a 32-bit software target, writing the bytes SDL's
// software renderer writes for the same SDL_RenderCopy (scaled or not, tinted or not), but
// eight pixels at once: SDL's own blends run one pixel at a time.
#pragma once
#include <cstdint>

struct SDL_Surface;
struct SDL_Rect;

namespace render {

/// A texture's colour and alpha modulation, as SDL_SetTextureColorMod / AlphaMod take them.
struct Modulation {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool none() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

/// Blends `srcRect` of `src` (ARGB8888, straight alpha) at its own size onto `target`
/// (ARGB8888 or RGB888) with its top left at (x, y), only inside `clip`: SDL_BLENDMODE_BLEND
/// under `mod`, the bytes SDL_BlitSurface writes. Eight pixels at once where the CPU can,
/// unless `oneAtATime` (the same bytes, slower: to compare).
void blendUpright(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& src, const SDL_Rect& srcRect, int x, int y, Modulation mod,
                  bool oneAtATime = false);

/// Where SDL's software renderer puts an SDL_RenderCopyF of `w` x `h` at (x, y) (it cuts the
/// fractions off), and whether blending a stretched copy of the source there writes its bytes:
/// not when the rectangle lies inside the target but crosses `clip` (SDL then stretches only
/// the part inside, with a different rounding).
bool uprightPlace(float x, float y, float w, float h, const SDL_Rect& clip, int targetW, int targetH, SDL_Rect& placed);

/// The CPU draws eight pixels at once (AVX2); false blends one at a time, as before.
bool uprightByEights();

/// A picture stretched to another size as SDL's linear scaling stretches it, kept while it is
/// asked for at the same size and made again in the same memory when the size changes (a
/// particle shrinking as it fades).
class StretchedCopy {
public:
    StretchedCopy() = default;
    ~StretchedCopy();
    StretchedCopy(const StretchedCopy&) = delete;
    StretchedCopy& operator=(const StretchedCopy&) = delete;
    /// `srcRect` of `src` at w x h, in the top left w x h of the returned surface; null when it
    /// cannot be made.
    SDL_Surface* of(SDL_Surface& src, const SDL_Rect& srcRect, int w, int h);

private:
    SDL_Surface* surface_ = nullptr;
    const SDL_Surface* source_ = nullptr;
    int x_ = 0, y_ = 0, srcW_ = 0, srcH_ = 0, w_ = 0, h_ = 0;
};

}  // namespace render
