// A picture's opaque and clear rings, the pieces a row is cut into, and drawing a disc with
// them: the same bytes as blending every pixel, whatever the turn, size, mirroring, tint or
// clip; what a hidden ring leaves is left exactly, and only that.
#include "render/PictureRings.h"
#include "render/RowPieces.h"
#include "render/SoftwareBlit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {
// Synthetic discs are measured into rings, and the tests check those rings in three ways: texel by
// texel against the picture, through the cuts they make in a row, and by comparing whole target
// surfaces. Drawing tests start two targets from the same computed pattern, draw one with the
// shortcut and one without, then compare them. The ring a wheel covers must come from the same
// draw that later paints the wheel, because the background leaves old pixels there until the wheel
// goes over them.
constexpr int W = 540, H = 960;

// A wheel: a clear middle of radius `hole`, an opaque disc to `opaque`, a soft rim to `rim`,
// clear beyond, and a colour pattern that makes every filter step show.
std::vector<std::uint32_t> disc(int size, double hole, double opaque, double rim) {
    // Distances run from the picture's centre to pixel centres, hence the added 0.5. In a 400
    // texel picture the centre lies between texels 199 and 200, so the nearest texels are about
    // 0.71 away.
    std::vector<std::uint32_t> px(static_cast<size_t>(size) * static_cast<size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - size * 0.5, y + 0.5 - size * 0.5);
            // The tests go outwards, so the order matters. In the rim alpha falls from 200 towards
            // 0: with opaque 170 and rim 190, a distance of 180 gives 200 * 10 / 20 = 100. A hole
            // of 0 never matches, so the middle is then opaque.
            std::uint32_t a = d < hole ? 0 : d < opaque ? 255 : d < rim ? static_cast<std::uint32_t>(200 * (rim - d) / (rim - opaque)) : 0;
            // The specks are opaque texels among soft ones, so a measurement that took the
            // outermost opaque texel as the edge would claim too much; the opaque ring has to end
            // where the first soft texel appears.
            if (d >= opaque && d < rim && (x + y) % 5 == 0) a = 255;  // opaque specks in the rim
            // Channels are scaled by alpha because the pixels are premultiplied, which keeps each
            // channel at or below alpha. At x = 200 of 400 with alpha 100, red is 127 * 100 / 255
            // = 49.
            const std::uint32_t r = static_cast<std::uint32_t>(x * 255 / size) * a / 255, g = static_cast<std::uint32_t>(y * 255 / size) * a / 255;
            const std::uint32_t b = ((x / 3 + y / 4) % 2 ? 200u : 30u) * a / 255;
            px[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return px;
}

render::PremultipliedPixels pixelsOf(int size, std::vector<std::uint32_t> px) {
    render::PremultipliedPixels p;
    p.width = p.height = size;
    p.pixels = std::move(px);
    // Measured from the stored pixels, after the move: the parameter no longer holds them by now.
    // A picture whose pixels change later would need its rings measured again.
    p.rings = render::measureRings(p.pixels.data(), size, size);
    return p;
}

// Owns its surface and frees it at the end of scope. Each new Target holds the same pattern, which
// lets two of them be compared after different drawing, and a third stand for pixels never drawn.
struct Target {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
    Target() {
        // What is under varies everywhere, so a pixel drawn where it should not be shows.
        for (int y = 0; y < H; ++y) {
            // Rows are reached through the pitch, in bytes, since a surface row may be longer than
            // W * 4.
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
            // The unsigned products wrap around, which is defined and gives the same values on
            // each run. The top byte is no channel in RGB888 but is set to a fixed value, because
            // bytes() compares it too.
            for (int x = 0; x < W; ++x) row[x] = static_cast<std::uint32_t>((x * 2654435761u) ^ (y * 40503u)) | 0xFF000000u;
        }
    }
    ~Target() { SDL_FreeSurface(s); }
    std::uint32_t at(int x, int y) const { return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x]; }
    std::vector<std::uint8_t> bytes() const {
        const auto* p = static_cast<const std::uint8_t*>(s->pixels);
        return {p, p + static_cast<size_t>(s->pitch) * H};
    }
};
}  // namespace

TEST(TurnedRings, TheRingsOfAPictureHoldForEveryTexel) {
    struct Case {
        const char* what;
        int size;
        double hole, opaque, rim;
    };
    // The third picture has soft texels right into its corners: they lie about 141 from the
    // centre, inside the rim of 200. Its clear ring must therefore start beyond the corners, while
    // its opaque ring stays within 100, half the size.
    const Case cases[] = {
        {"a wheel with a hole", 400, 30, 170, 190},
        {"a wheel without one", 300, 0, 120, 140},
        {"art up to the corners", 200, 0, 90, 200},
    };
    for (const Case& c : cases) {
        const render::PremultipliedPixels p = pixelsOf(c.size, disc(c.size, c.hole, c.opaque, c.rim));
        const render::PictureRings& r = p.rings;
        ASSERT_TRUE(r.hasOpaque()) << c.what;
        // Close to what the picture holds: the rings are of use.
        EXPECT_NEAR(r.opaqueTo, c.opaque, 2) << c.what;
        EXPECT_NEAR(r.opaqueFrom, c.hole, 2) << c.what;
        EXPECT_LE(r.opaqueTo, c.size / 2) << c.what << ": inside the largest circle the picture holds";
        for (int y = 0; y < c.size; ++y)
            for (int x = 0; x < c.size; ++x) {
                const double d = std::hypot(x + 0.5 - c.size * 0.5, y + 0.5 - c.size * 0.5);
                const std::uint32_t a = p.pixels[static_cast<size_t>(y) * static_cast<size_t>(c.size) + static_cast<size_t>(x)] >> 24;
                // The rings are half open: a texel at opaqueFrom belongs to the opaque ring, one
                // at opaqueTo does not. One soft texel inside would be copied without blending, so
                // no tolerance is allowed here, unlike the nearness checks above.
                if (d >= r.opaqueFrom && d < r.opaqueTo) {
                    ASSERT_EQ(a, 255u) << c.what << " at " << x << "," << y;
                }
                if (d >= r.clearFrom) {
                    ASSERT_EQ(a, 0u) << c.what << " at " << x << "," << y;
                }
            }
    }
    // Nothing opaque, nothing shown.
    const render::PremultipliedPixels clear = pixelsOf(64, std::vector<std::uint32_t>(64 * 64, 0));
    EXPECT_FALSE(clear.rings.hasOpaque());
    // With no visible texel, the clear part begins at the centre itself, so the whole picture can
    // be skipped.
    EXPECT_EQ(clear.rings.clearFrom, 0.0f);
}

TEST(TurnedRings, RowPiecesAreCutMarkedAndRemoved) {
    struct Case {
        const char* what;
        void (*apply)(render::RowPieces&);
        std::vector<render::RowPiece> want;
    };
    // Pieces are half open, sorted, and not opaque unless marked. For the removed ring, marking 20
    // to 90 gives one opaque piece; taking out 30 to 40 and 70 to 80 splits it into 20 to 30, 40
    // to 70 and 80 to 90. Neighbours of the same kind join, but a removed gap stays a gap.
    const Case cases[] = {
        {"one piece", [](render::RowPieces&) {}, {{10, 100, false}}},
        {"kept within", [](render::RowPieces& p) { p.keepWithin(20, 200); }, {{20, 100, false}}},
        {"an opaque middle", [](render::RowPieces& p) { p.mark(30, 60, true); }, {{10, 30, false}, {30, 60, true}, {60, 100, false}}},
        {"a hole in the opaque middle",
         [](render::RowPieces& p) {
             p.mark(30, 80, true);
             p.mark(50, 60, false);
         },
         {{10, 30, false}, {30, 50, true}, {50, 60, false}, {60, 80, true}, {80, 100, false}}},
        {"marked back as it was: one piece again",
         [](render::RowPieces& p) {
             p.mark(30, 60, true);
             p.mark(30, 60, false);
         },
         {{10, 100, false}}},
        {"a ring removed",
         [](render::RowPieces& p) {
             p.mark(20, 90, true);
             p.remove(30, 40);
             p.remove(70, 80);
         },
         {{10, 20, false}, {20, 30, true}, {40, 70, true}, {80, 90, true}, {90, 100, false}}},
        {"all removed", [](render::RowPieces& p) { p.remove(0, 500); }, {}},
        {"outside: nothing changes", [](render::RowPieces& p) { p.mark(200, 300, true); p.remove(-50, 5); }, {{10, 100, false}}},
    };
    for (const Case& c : cases) {
        render::RowPieces p;
        p.reset(10, 100, false);
        c.apply(p);
        std::vector<render::RowPiece> got(p.begin(), p.end());
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].from, c.want[i].from) << c.what << " piece " << i;
            EXPECT_EQ(got[i].to, c.want[i].to) << c.what << " piece " << i;
            EXPECT_EQ(got[i].opaque, c.want[i].opaque) << c.what << " piece " << i;
        }
    }
    // Many cuts never lose a pixel or overflow: the pieces always cover what was drawn.
    render::RowPieces many;
    many.reset(0, 1000, false);
    // Even steps mark 0 to 10, 40 to 50 and so on as opaque; odd ones mark plain pixels as plain.
    // Kept in full, that is 20 opaque pieces and 20 between or after them. Only the total length
    // is checked, not how many pieces there are.
    for (int i = 0; i < 40; ++i) many.mark(i * 20, i * 20 + 10, i % 2 == 0);
    int covered = 0;
    for (const render::RowPiece& piece : many) covered += piece.to - piece.from;
    EXPECT_EQ(covered, 1000);
}

TEST(TurnedRings, ADiscDrawnWithItsRingsGivesTheBytesOfBlendingEveryPixel) {
    const render::PremultipliedPixels wheel = pixelsOf(400, disc(400, 30, 170, 190));
    const render::PremultipliedPixels full = pixelsOf(300, disc(300, 0, 120, 140));
    const SDL_Rect whole{0, 0, W, H}, part{100, 200, 300, 333};
    for (const render::PremultipliedPixels* picture : {&wheel, &full})
        for (float degrees : {0.0f, 13.0f, 45.0f, 200.5f})
            for (float size : {150.0f, 432.0f, 900.0f})
                for (int variant = 0; variant < 5; ++variant) {
                    render::TransformedDraw d;
                    d.cx = 250.5f;
                    d.cy = 400;
                    d.width = size;
                    // Variant 1 squeezes the height, so the picture's circles become ellipses on
                    // the target, and it also uses the smaller clip.
                    d.height = variant == 1 ? size * 0.8f : size;
                    d.degrees = degrees;
                    if (variant == 2) std::swap(d.u0, d.u1);         // mirrored
                    // A colour tint leaves opaque texels opaque, so they may still be written
                    // without blending; the fading variant below makes them see-through, and they
                    // must be blended.
                    if (variant == 3) d.tint = {0.8f, 0.5f, 1, 1};   // tinted, alpha whole
                    if (variant == 4) d.tint = {1, 1, 1, 0.7f};      // fading
                    const SDL_Rect& clip = variant == 1 ? part : whole;
                    render::TransformedDraw every = d;
                    // The reference differs from the tested draw in this switch alone, so any
                    // differing byte comes from the use of the rings.
                    every.useRings = false;
                    Target a, b;
                    render::drawTransformed(*a.s, clip, *picture, d);
                    render::drawTransformed(*b.s, clip, *picture, every);
                    ASSERT_EQ(a.bytes(), b.bytes()) << picture->width << " wide, " << degrees << " degrees, " << size << ", variant " << variant;
                }
}

TEST(TurnedRings, WhatTheDiscCoversIsLeftAndItsDrawingReplacesIt) {
    const render::PremultipliedPixels wheel = pixelsOf(400, disc(400, 30, 170, 190));
    std::vector<std::uint32_t> flat(512 * 512);
    for (size_t i = 0; i < flat.size(); ++i) flat[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    render::PremultipliedPixels background;
    background.width = background.height = 512;
    background.pixels = flat;
    // Alpha is set to 255 in every texel above, which is what makes this flag true. The background
    // has no measured rings.
    background.opaque = true;
    const SDL_Rect clip{0, 0, W, H};
    for (float degrees : {7.0f, 100.0f})
        for (float size : {300.0f, 432.0f}) {
            render::TransformedDraw bg;
            bg.cx = 270;
            bg.cy = 480;
            // Large enough that the square covers the whole 540 by 960 target at both angles, so a
            // pixel left as it was can only be the ring's doing.
            bg.width = bg.height = 1100;
            bg.degrees = -degrees;
            render::TransformedDraw w;
            w.cx = 270.25f;
            w.cy = 356;
            w.width = w.height = size;
            w.degrees = degrees;
            const render::HiddenRing covered = render::coveredBy(wheel, w);
            ASSERT_FALSE(covered.empty());
            // The ring is in target pixels, so texel radii are scaled by size / 400. At size 300
            // the hole's 30 becomes 22.5 and the disc's 170 becomes 127.5. An inner radius at or
            // below the hole's would leave old pixels showing through the wheel's middle.
            EXPECT_GT(covered.inner, 30 * size / 400) << "the clear middle is not covered";
            EXPECT_NEAR(covered.outer, 170 * size / 400, 4) << "most of the opaque disc is";
            render::TransformedDraw hiding = bg;
            hiding.hidden = covered;
            Target plain, hidden;
            render::drawTransformed(*plain.s, clip, background, bg);
            render::drawTransformed(*hidden.s, clip, background, hiding);
            const Target untouched;
            // Inside the ring the picture was not drawn; outside it, it was, exactly.
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const double d = std::hypot(x + 0.5 - covered.cx, y + 0.5 - covered.cy);
                    // A band of one pixel on either side of each edge is not judged here, since
                    // rounding decides which way those pixels go. The comparison after the wheel
                    // is drawn takes them in.
                    const bool inRing = d >= covered.inner + 1 && d < covered.outer - 1;
                    const bool outside = d < covered.inner - 1 || d >= covered.outer + 1;
                    if (inRing) {
                        ASSERT_EQ(hidden.at(x, y), untouched.at(x, y)) << x << "," << y;
                    }
                    if (outside) {
                        ASSERT_EQ(hidden.at(x, y), plain.at(x, y)) << x << "," << y;
                    }
                }
            // Then the wheel: the same picture as over the whole background.
            render::drawTransformed(*plain.s, clip, wheel, w);
            // This target still holds the starting pattern inside the ring. Equal bytes mean the
            // wheel replaced every one of those pixels, without letting any of the old colour
            // through.
            render::drawTransformed(*hidden.s, clip, wheel, w);
            EXPECT_EQ(plain.bytes(), hidden.bytes()) << degrees << " degrees, " << size;
        }
    // A part of the picture, or a fading one, covers nothing for certain.
    render::TransformedDraw part;
    part.width = part.height = 400;
    // Sizes are set in both draws, so the empty answer comes from the cut picture here and from
    // the alpha of 0.9 below, not from a draw without size.
    part.u1 = 0.5f;
    EXPECT_TRUE(render::coveredBy(wheel, part).empty());
    render::TransformedDraw fading;
    fading.width = fading.height = 400;
    fading.tint.a = 0.9f;
    EXPECT_TRUE(render::coveredBy(wheel, fading).empty());
}
