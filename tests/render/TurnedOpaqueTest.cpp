// The inside of an opaque turned picture drawn many pixels at once: which pixels count as
// inside, the flat-colour map, and that a picture of flat bands with soft and hard edges (as
// the backgrounds are) gives the bytes of one pixel at a time at every turn and size.
#include "render/SoftwareBlit.h"
#include "render/TurnedOpaque.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {
constexpr int W = 540, H = 960;

// Bands of two colours along a slant, a soft edge of a few texels between them, and a few
// lone texels of a third colour: flat almost everywhere, like a background.
SDL_Surface* makeBands(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const int d = (x * 2 + y) % 300;  // 0..299 across a band pair
            const std::uint32_t t = d < 140 ? 0 : d < 148 ? static_cast<std::uint32_t>((d - 139) * 28) : d < 290 ? 255 : 0;
            const std::uint32_t r = 255, g = 160 - t * 60 / 255, b = 190 - t * 70 / 255;
            row[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
            if ((x * 7 + y * 13) % 997 == 0) row[x] = 0xFF1030A0u;
        }
    }
    return s;
}

std::vector<std::uint8_t> drawn(const render::PremultipliedPixels& p, const render::TransformedDraw& d) {
    SDL_Surface* t = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(t, nullptr, 0xFF203040u);
    render::drawTransformed(*t, SDL_Rect{0, 0, W, H}, p, d);
    const auto* b = static_cast<const std::uint8_t*>(t->pixels);
    std::vector<std::uint8_t> bytes(b, b + static_cast<size_t>(t->pitch) * H);
    SDL_FreeSurface(t);
    return bytes;
}
}  // namespace

TEST(TurnedOpaque, WithinHoldsExactlyThePixelsWhosePositionLiesInTheBounds) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::int64_t> position(-3'000'000, 3'000'000), step(-200'000, 200'000);
    std::uniform_int_distribution<int> count(0, 80);
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t lo = position(rng), hi = lo + (i % 5 == 0 ? 0 : std::abs(position(rng)));
        const std::int64_t f0 = position(rng), df = i % 7 == 0 ? 0 : step(rng);
        const int n = count(rng);
        int from = n, to = 0;
        for (int t = 0; t < n; ++t) {
            const std::int64_t f = f0 + t * df;
            if (f >= lo && f < hi) from = std::min(from, t), to = t + 1;
        }
        const render::PixelRun r = render::TurnedOpaque::within(f0, df, lo, hi, n);
        if (from >= to) {
            EXPECT_TRUE(r.empty()) << f0 << " " << df << " [" << lo << ", " << hi << ") " << n;
        } else {
            EXPECT_EQ(r.from, from) << f0 << " " << df << " [" << lo << ", " << hi << ") " << n;
            EXPECT_EQ(r.to, to) << f0 << " " << df << " [" << lo << ", " << hi << ") " << n;
        }
    }
}

TEST(TurnedOpaque, AFlatEntryIsTheColourOfEveryTexelItAnswersForAndZeroElsewhere) {
    // The last one with a clear frame and a half-clear patch, as a wheel has round its disc.
    for (const auto& [w, h] : {std::pair{203, 117}, std::pair{64, 64}, std::pair{5, 3}, std::pair{150, 170}}) {
        SDL_Surface* s = makeBands(w, h);
        if (w == 150)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    auto* px = static_cast<std::uint32_t*>(s->pixels) + y * s->pitch / 4 + x;
                    if (x < 30 || y < 30)
                        *px = 0;
                    else if (x > 100 && y > 100)
                        *px = (*px & 0x00FFFFFFu) | 0x80000000u;
                }
        const render::PremultipliedPixels p = render::premultiply(*s);
        SDL_FreeSurface(s);
        const render::FlatBlocks& f = p.flat;
        constexpr int SIDE = 1 << render::FlatBlocks::SHIFT;
        ASSERT_EQ(f.columns, (w + SIDE - 1) / SIDE);
        ASSERT_EQ(f.rows, (h + SIDE - 1) / SIDE);
        int flat = 0;
        for (int by = 0; by < f.rows; ++by)
            for (int bx = 0; bx < f.columns; ++bx) {
                const std::uint32_t first = p.pixels[static_cast<size_t>(by * SIDE) * w + bx * SIDE];
                bool same = first >= 0xFF000000u;
                for (int y = by * SIDE; y < std::min(h, by * SIDE + render::FlatBlocks::REACH); ++y)
                    for (int x = bx * SIDE; x < std::min(w, bx * SIDE + render::FlatBlocks::REACH); ++x)
                        same = same && p.pixels[static_cast<size_t>(y) * w + x] == first;
                EXPECT_EQ(f.colours[static_cast<size_t>(by) * f.columns + bx], same ? first : 0u)
                    << w << "x" << h << " " << bx << "," << by;
                flat += same;
            }
        if (w > 100) {
            EXPECT_GT(flat, f.columns * f.rows / 5) << "the bands are mostly flat";
        }
    }
}

TEST(TurnedOpaque, FlatBandsGiveTheBytesOfOnePixelAtATimeAtEveryTurnAndSize) {
    SDL_Surface* s = makeBands(700, 640);
    const render::PremultipliedPixels p = render::premultiply(*s);
    SDL_FreeSurface(s);
    ASSERT_TRUE(p.opaque);
    // Sizes from magnified to over two texels a pixel (too far apart for the map to answer).
    for (float size : {1400.0f, 1102.0f, 551.0f, 300.0f})
        for (float degrees : {0.0f, 3.0f, 45.0f, 90.0f, 133.0f, 180.0f, 270.0f, -71.0f}) {
            render::TransformedDraw wide;
            wide.cx = 270;
            wide.cy = 480;
            wide.width = size;
            wide.height = size * 0.9f;
            wide.degrees = degrees;
            render::TransformedDraw one = wide;
            one.onePixelAtATime = true;
            EXPECT_EQ(drawn(p, wide), drawn(p, one)) << size << " wide, " << degrees << " degrees";
        }
}

TEST(TurnedOpaque, WhereTheMapAnswersTheTexelsAreNotRead) {
    // One colour everywhere, and a map that says another: what is drawn shows which was read.
    constexpr int SIDE = 64;
    std::vector<std::uint32_t> texels(SIDE * SIDE, 0xFF336699u);
    render::FlatBlocks map;
    map.columns = map.rows = SIDE >> render::FlatBlocks::SHIFT;
    map.colours.assign(static_cast<size_t>(map.columns) * map.rows, 0xFFAA0000u);
    const std::int64_t du = 65536 * 5 / 4, dv = 65536 / 3;  // a slant walk, 1.25 texels a pixel
    const render::TurnedOpaque inside(texels.data(), SIDE, SIDE, &map, du, dv, true);
    if (inside.lanes() == 0) GTEST_SKIP() << "no wide drawing on this CPU";
    std::vector<std::uint32_t> row(40, 0);
    const render::PixelRun r = inside.span(row.data(), 0, 40, 2 * 65536, 3 * 65536);
    ASSERT_EQ(r.from, 0);
    ASSERT_EQ(r.to, 40);
    int fromMap = 0;
    for (std::uint32_t px : row) fromMap += px == 0xFFAA0000u;
    EXPECT_GE(fromMap, 32) << "the map answered for whole groups of pixels";
    // Without the map every pixel is the texels' own colour.
    const render::TurnedOpaque plain(texels.data(), SIDE, SIDE, nullptr, du, dv, true);
    plain.span(row.data(), 0, 40, 2 * 65536, 3 * 65536);
    for (std::uint32_t px : row) EXPECT_EQ(px, 0xFF336699u);
}

TEST(TurnedOpaque, TheTurningBackgroundsGiveTheBytesOfOnePixelAtATime) {
    for (const char* name : {"Hearts", "Lollipop", "Planets"}) {
        SDL_Surface* loaded = IMG_Load((std::string(VANTRO_BUILD_ASSETS_DIR) + "/Backgrounds/" + name + ".png").c_str());
        ASSERT_NE(loaded, nullptr) << name << ": " << SDL_GetError();
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        const render::PremultipliedPixels p = render::premultiply(*argb);
        SDL_FreeSurface(argb);
        ASSERT_TRUE(p.opaque) << name;
        // As large as the game draws them, at turns where most pixels are flat colour.
        for (float degrees : {0.0f, 17.0f, 250.0f}) {
            render::TransformedDraw wide;
            wide.cx = 270;
            wide.cy = 480;
            wide.width = wide.height = 1229;
            wide.degrees = degrees;
            render::TransformedDraw one = wide;
            one.onePixelAtATime = true;
            EXPECT_EQ(drawn(p, wide), drawn(p, one)) << name << ", " << degrees << " degrees";
        }
    }
}
