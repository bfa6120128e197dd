// Upright pictures blended by our own code: the bytes SDL's software renderer writes for the
// same SDL_RenderCopyF, at the picture's size and stretched, tinted or not, partly outside the
// target or the viewport, eight pixels at once and one at a time.
#include "harness/NoisyPicture.h"
#include "render/UprightBlit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {
// Each case is drawn twice onto the same random pixels, first by SDL's software renderer and then
// by the project's blending, and the two read-backs are compared. The width is not a multiple of
// eight (203 = 25 * 8 + 3), nor are most picture widths, so the path by eights also has to finish
// leftover pixels.
constexpr int W = 203, H = 157;

// Position and size are relative to the viewport, as SDL takes them. The format comes last with a
// default, so most cases can leave it out.
struct Case {
    const char* name;
    int picW, picH;
    float x, y, w, h;
    render::Modulation mod;
    SDL_Rect viewport;
    std::uint32_t format = SDL_PIXELFORMAT_ARGB8888;
};

// What SDL draws, and what ours draws, from the same target pixels.
struct Both {
    std::vector<std::uint32_t> sdl, ours;
    bool drawn = false;  // ours took it (else it leaves the case to SDL)
};

// The seed is fixed, so a case gets the same picture and the same target pixels in both modes, by
// eights and one at a time.
Both drawBoth(const Case& c, bool oneAtATime) {
    std::mt19937 rng(7);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, c.format);
    SDL_Surface* picture = noisyPicture(c.picW, c.picH, rng);
    std::vector<std::uint32_t> under(static_cast<size_t>(W) * H);
    for (auto& p : under) p = static_cast<std::uint32_t>(rng());
    auto load = [&] {
        // Copied row by row because the target's pitch may differ from the W * 4 bytes of a packed
        // row.
        for (int y = 0; y < H; ++y) std::memcpy(static_cast<std::uint8_t*>(target->pixels) + y * target->pitch, &under[size_t(y) * W], W * 4);
    };
    auto read = [&] {
        std::vector<std::uint32_t> out(static_cast<size_t>(W) * H);
        for (int y = 0; y < H; ++y) std::memcpy(&out[size_t(y) * W], static_cast<std::uint8_t*>(target->pixels) + y * target->pitch, W * 4);
        // An RGB888 target's top byte is not a channel.
        if (c.format != SDL_PIXELFORMAT_ARGB8888)
            for (auto& p : out) p &= 0x00FFFFFFu;
        return out;
    };
    Both both;
    load();
    // This renderer draws straight into the target's pixels, so they must be loaded before it
    // draws and read before the next load.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, picture);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(t, c.mod.r, c.mod.g, c.mod.b);
    SDL_SetTextureAlphaMod(t, c.mod.a);
    SDL_RenderSetViewport(r, &c.viewport);
    // SDL takes the clip relative to the viewport, so it starts at 0, 0 even when the viewport is
    // inset.
    const SDL_Rect clip{0, 0, c.viewport.w, c.viewport.h};
    SDL_RenderSetClipRect(r, &clip);
    const SDL_FRect dst{c.x, c.y, c.w, c.h};
    SDL_RenderCopyF(r, t, nullptr, &dst);
    // SDL may queue draw calls; without the flush the read below could miss the picture.
    SDL_RenderFlush(r);
    both.sdl = read();
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);

    // Puts back the pixels from before SDL drew, otherwise the second picture would be blended
    // over the first.
    load();
    SDL_Rect placed{};
    const bool exact = render::uprightPlace(c.x, c.y, c.w, c.h, c.viewport, W, H, placed);
    const SDL_Rect whole{0, 0, c.picW, c.picH};
    render::StretchedCopy stretched;
    // At the picture's own size the answer in exact is not needed, as nothing is stretched. It
    // matters only in the branch below, where clipping could change how SDL rounds.
    if (placed.w == c.picW && placed.h == c.picH) {
        render::blendUpright(*target, c.viewport, *picture, whole, placed.x, placed.y, c.mod, oneAtATime);
        both.drawn = true;
    } else if (exact) {
        // Asked twice: the second time it is the kept copy.
        stretched.of(*picture, whole, placed.w, placed.h);
        if (SDL_Surface* s = stretched.of(*picture, whole, placed.w, placed.h)) {
            // The copy already has the placed size, so it is blended one to one from its own
            // corner. It stays with the StretchedCopy and is not freed here.
            render::blendUpright(*target, c.viewport, *s, {0, 0, placed.w, placed.h}, placed.x, placed.y, c.mod, oneAtATime);
            both.drawn = true;
        }
    }
    both.ours = read();
    SDL_FreeSurface(picture);
    SDL_FreeSurface(target);
    return both;
}

int differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // Both lists must have the same length; the loop goes by the first.
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}
}  // namespace

TEST(UprightBlit, WritesTheBytesOfSdlsSoftwareRenderer) {
    const SDL_Rect full{0, 0, W, H}, inset{11, 7, 170, 130};
    const render::Modulation plain{}, faded{255, 255, 255, 140}, tinted{30, 200, 90, 255}, both{250, 12, 99, 77}, black{0, 0, 0, 255};
    // Partly off the target, at -17, 140, leaves 44 columns and 17 rows to draw. The fractions
    // case must land at 20, 30 with 61 by 43 pixels, where rounding to nearest would give 21, 31
    // and 61 by 44.
    const Case cases[] = {
        {"at its size", 61, 43, 20, 30, 61, 43, plain, full},
        {"at its size, fractions cut off", 61, 43, 20.7f, 30.9f, 61.4f, 43.8f, plain, full},
        {"faded", 61, 43, 20, 30, 61, 43, faded, full},
        {"tinted", 61, 43, 20, 30, 61, 43, tinted, full},
        {"tinted and faded", 61, 43, 20, 30, 61, 43, both, full},
        {"an outline's black", 61, 43, 20, 30, 61, 43, black, full},
        {"partly off the target", 61, 43, -17, 140, 61, 43, tinted, full},
        {"partly outside the viewport", 61, 43, -9, -5, 61, 43, plain, inset},
        {"on an RGB888 target", 61, 43, 20, 30, 61, 43, both, full, SDL_PIXELFORMAT_RGB888},
        {"shrunk", 130, 90, 33, 21, 47.6f, 31.2f, plain, full},
        {"shrunk and tinted", 130, 90, 33, 21, 47.6f, 31.2f, both, full},
        {"grown", 17, 13, 40, 50, 93, 61, faded, full},
        {"grown inside a viewport", 17, 13, 40, 50, 93, 61, tinted, inset},
        {"stretched partly off the target", 40, 40, 170, 120, 70, 70, plain, full},
        {"a one-pixel picture stretched", 1, 1, 10, 10, 150, 3, faded, full},
    };
    for (const Case& c : cases)
        for (const bool oneAtATime : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (oneAtATime ? ", one at a time" : ", by eights"));
            const Both b = drawBoth(c, oneAtATime);
            // Tells a case that was never drawn by our code apart from one drawn with wrong bytes.
            EXPECT_TRUE(b.drawn);
            EXPECT_EQ(differing(b.sdl, b.ours), 0);
            EXPECT_GT(differing(b.sdl, std::vector<std::uint32_t>(b.sdl.size())), 0);
        }
}

TEST(UprightBlit, LeavesAStretchCrossingTheViewportInsideTheTargetToSdl) {
    // SDL stretches only the part inside the viewport, rounding differently.
    SDL_Rect placed{};
    // The left edge lands at -9 + 11 = 2, inside the target but left of the viewport's 11. The
    // next call starts at 9 and ends at 102 of 170, so it fits, and the viewport's corner is
    // added: 9 + 11 = 20 and 40 + 7 = 47.
    EXPECT_FALSE(render::uprightPlace(-9, 40, 93, 61, {11, 7, 170, 130}, W, H, placed));
    EXPECT_TRUE(render::uprightPlace(9, 40, 93, 61, {11, 7, 170, 130}, W, H, placed));
    EXPECT_EQ(placed.x, 20);
    EXPECT_EQ(placed.y, 47);
}

TEST(UprightBlit, AStretchedCopyFollowsItsSize) {
    std::mt19937 rng(3);
    SDL_Surface* picture = noisyPicture(30, 20, rng);
    render::StretchedCopy copy;
    const SDL_Rect whole{0, 0, 30, 20};
    SDL_Surface* big = copy.of(*picture, whole, 90, 60);
    ASSERT_NE(big, nullptr);
    // Smaller then the same again: the first row matches a fresh stretch each time.
    for (const int w : {45, 90}) {
        SDL_Surface* s = copy.of(*picture, whole, w, w * 2 / 3);
        ASSERT_NE(s, nullptr);
        SDL_Surface* fresh = SDL_CreateRGBSurfaceWithFormat(0, w, w * 2 / 3, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_SoftStretchLinear(picture, nullptr, fresh, nullptr);
        // Pitches may differ between the two surfaces, so only the w * 4 bytes of pixels in each
        // row are compared.
        for (int y = 0; y < fresh->h; ++y)
            ASSERT_EQ(std::memcmp(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, static_cast<std::uint8_t*>(fresh->pixels) + y * fresh->pitch,
                                  static_cast<size_t>(w) * 4),
                      0)
                << "width " << w << " row " << y;
        SDL_FreeSurface(fresh);
    }
    // An empty size gives no surface, so callers have to check for null before blending.
    EXPECT_EQ(copy.of(*picture, whole, 0, 10), nullptr);
    SDL_FreeSurface(picture);
}
