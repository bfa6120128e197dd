// Turned pictures on the software path: the fast opaque drawing gives exactly the bytes the
// general drawing gave (the hashes were taken from it), eight pixels at once the bytes of one
// at a time, and a whole-screen opaque picture
// turned by less than a tenth of a degree is written again as it was.
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "render/OffscreenRenderer.h"
#include "render/RowBands.h"
#include "render/SoftwareBlit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Compares the ways of drawing a turned picture with one another, byte by byte: in bands or not,
// eight pixels at once or one, drawn fresh or written again from a kept copy. Generated pictures
// are premultiplied and drawn into a Target over a known background, and stored hashes tie the
// results to earlier output. The last test goes through the whole renderer, where a full-screen
// picture that hardly turns is to reuse its kept pixels. Changing the generated pictures, the
// target size or its fill colour invalidates the stored hashes.
constexpr int W = 540, H = 960;
constexpr std::uint32_t UNDER = 0xFF203040u;

// A picture with hard edges, gradients and a checkerboard, so every filter step shows;
// with holes its alpha varies everywhere, with a border it is opaque inside a clear frame.
enum class Alpha { Opaque, Holes, Border };
SDL_Surface* makePicture(int w, int h, Alpha alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t r = static_cast<std::uint32_t>(x * 255 / w), g = static_cast<std::uint32_t>(y * 255 / h);
            // Tiles of 7 by 5 texels: (7, 0) gives 1 + 0, odd, so 230, while (7, 5) gives 1 + 1,
            // even, so 20.
            const std::uint32_t b = ((x / 7 + y / 5) % 2) ? 230 : 20;
            const bool frame = x < 20 || y < 20 || x >= w - 20 || y >= h - 20;
            // With holes, (85, 0) has alpha 255 and (85, 1) directly below it 256 % 256 = 0, so
            // opaque and clear texels meet. With a border, the 20 texel frame has alpha 0 in every
            // third column and 90 in the others, and the inside is 255.
            const std::uint32_t a = alpha == Alpha::Holes    ? static_cast<std::uint32_t>((x * 3 + y) % 256)
                                    : alpha == Alpha::Border ? (frame ? static_cast<std::uint32_t>(x % 3 == 0 ? 0 : 90) : 255)
                                                             : 255;
            // The colours are not multiplied by alpha here, so the surface has to go through
            // premultiply() before it can be drawn.
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return s;
}

// Hashes the pixel bytes row by row and leaves out any padding at the row ends, so the pitch has
// no influence. Each byte is mixed in before the multiplication, which makes the order of bytes
// matter, and the product wraps at 64 bits. The stored hashes hold only for this start value and
// multiplier.
std::uint64_t fnv(const SDL_Surface& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < s.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch;
        for (int i = 0; i < s.w * 4; ++i) h = (h ^ row[i]) * 1099511628211ull;
    }
    return h;
}

// Owns its surface and frees it at the end of its scope, so it is handed on by reference. Its
// bytes() returns a copy that outlives the surface and, unlike fnv(), includes row padding.
struct Target {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
    Target() { fill(UNDER); }
    ~Target() { SDL_FreeSurface(s); }
    void fill(std::uint32_t c) { SDL_FillRect(s, nullptr, c); }
    std::vector<std::uint8_t> bytes() const {
        const auto* p = static_cast<const std::uint8_t*>(s->pixels);
        return {p, p + static_cast<size_t>(s->pitch) * H};
    }
};

// Centres the picture on the 540 by 960 target. The target's diagonal is about 1101 pixels, so a
// square of 1498 covers it at any angle.
render::TransformedDraw turn(float degrees, float width, float height) {
    render::TransformedDraw d;
    d.cx = 270;
    d.cy = 480;
    d.width = width;
    d.height = height;
    d.degrees = degrees;
    return d;
}
}  // namespace

TEST(TurnedPicture, FastOpaqueDrawingGivesTheSameBytesAsBefore) {
    struct Case {
        const char* what;
        Alpha alpha;
        render::TransformedDraw d;
        std::uint64_t hash;
    };
    render::TransformedDraw mirrored = turn(-47, 900, 1100);
    // Swapped u edges read the picture from right to left.
    mirrored.u0 = 1;
    mirrored.u1 = 0;
    render::TransformedDraw part = turn(12.5f, 500, 700);
    // The middle half across and a band from a tenth to six tenths down: texels 160 to 480 and 64
    // to 384 of the 640 by 640 picture.
    part.u0 = 0.25f;
    part.v0 = 0.1f;
    part.u1 = 0.75f;
    part.v1 = 0.6f;
    render::TransformedDraw fading = turn(33, 1498, 1498);
    fading.tint = {1, 1, 1, 0.6f};
    render::TransformedDraw tinted = turn(200, 1200, 1000);
    tinted.tint = {0.9f, 0.5f, 1, 1};
    const std::vector<Case> cases = {
        {"whole screen, a small turn", Alpha::Opaque, turn(2, 1498, 1498), 0x3f6e4efd30cd6affull},
        {"whole screen, a large turn", Alpha::Opaque, turn(137, 1498, 1498), 0xc9f13bb5aa7feffeull},
        {"smaller than the picture", Alpha::Opaque, turn(71, 300, 200), 0x3ca139c77314319aull},
        {"mirrored", Alpha::Opaque, mirrored, 0x1d5db3b6dc94611dull},
        {"part of the picture", Alpha::Opaque, part, 0x06f587d4d75b629full},
        {"fading in", Alpha::Opaque, fading, 0xc349d2d4b90d4697ull},
        {"tinted", Alpha::Opaque, tinted, 0xc1a1ac4b00d674e1ull},
        {"with transparent texels", Alpha::Holes, turn(33, 1000, 1300), 0xf8c24698411d4313ull},
        {"opaque inside a clear frame", Alpha::Border, turn(-61, 800, 900), 0x9d002342ebb10b27ull},
    };
    SDL_Surface* opaque = makePicture(640, 640, Alpha::Opaque);
    SDL_Surface* holes = makePicture(320, 400, Alpha::Holes);
    SDL_Surface* framed = makePicture(500, 500, Alpha::Border);
    const render::PremultipliedPixels opaquePixels = render::premultiply(*opaque), holePixels = render::premultiply(*holes),
                                      framedPixels = render::premultiply(*framed);
    render::RowBands bands(3);
    const SDL_Rect clip{0, 0, W, H};
    for (const Case& c : cases) {
        const render::PremultipliedPixels& pixels = c.alpha == Alpha::Holes    ? holePixels
                                                    : c.alpha == Alpha::Border ? framedPixels
                                                                               : opaquePixels;
        // New targets for each case, because the fading and partly clear pictures blend with what
        // is under them and would otherwise pick up the case before.
        Target alone, banded;
        render::drawTransformed(*alone.s, clip, pixels, c.d);
        render::drawTransformed(*banded.s, clip, pixels, c.d, &bands);
        EXPECT_EQ(alone.bytes(), banded.bytes()) << c.what;
        // Only the drawing without bands is hashed; the byte comparison above extends the result
        // to the banded one.
        EXPECT_EQ(fnv(*alone.s), c.hash) << c.what;
    }
    SDL_FreeSurface(opaque);
    SDL_FreeSurface(holes);
    SDL_FreeSurface(framed);
}

TEST(TurnedPicture, EightPixelsAtOnceGiveTheBytesOfOneAtATimeOverAnyBackground) {
    SDL_Surface* holes = makePicture(320, 400, Alpha::Holes);
    SDL_Surface* framed = makePicture(500, 500, Alpha::Border);
    SDL_Surface* opaque = makePicture(640, 640, Alpha::Opaque);
    const render::PremultipliedPixels pictures[] = {render::premultiply(*holes), render::premultiply(*framed), render::premultiply(*opaque)};
    SDL_FreeSurface(holes);
    SDL_FreeSurface(framed);
    SDL_FreeSurface(opaque);
    // What is under varies in every channel, its unused top byte too: a clear texel must leave it.
    auto under = [](Target& t) {
        for (int y = 0; y < H; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(t.s->pixels) + y * t.s->pitch);
            // The products wrap at 32 bits and spread the values. The mask clears the highest bit,
            // so the top byte is never 0xFF and a drawing that sets it to opaque where it should
            // leave the pixel alone shows up. For x = 1, y = 0 the value 0x9E3779B1 becomes
            // 0x1E3779B1.
            for (int x = 0; x < W; ++x) row[x] = static_cast<std::uint32_t>((x * 2654435761u) ^ (y * 40503u)) & 0x7FFFFFFFu;
        }
    };
    const SDL_Rect clip{0, 0, W, H};
    for (const auto& picture : pictures)
        for (float degrees : {0.0f, 7.5f, 45.0f, 133.0f, -71.0f})
            for (float size : {300.0f, 700.0f, 1500.0f}) {
                // The copy is taken before the flag is set, so the two draws differ in nothing but
                // onePixelAtATime.
                render::TransformedDraw wide = turn(degrees, size, size * 1.1f), one = wide;
                one.onePixelAtATime = true;
                Target a, b;
                under(a);
                under(b);
                render::drawTransformed(*a.s, clip, picture, wide);
                render::drawTransformed(*b.s, clip, picture, one);
                EXPECT_EQ(a.bytes(), b.bytes()) << picture.width << " wide, " << degrees << " degrees, " << size;
            }
}

TEST(TurnedPicture, KeptPixelsWrittenAgainEqualAFreshDrawOverWhateverIsUnder) {
    SDL_Surface* picture = makePicture(640, 640, Alpha::Opaque);
    const render::PremultipliedPixels pixels = render::premultiply(*picture);
    SDL_FreeSurface(picture);
    ASSERT_TRUE(pixels.opaque);
    const SDL_Rect clip{0, 0, W, H};
    const render::TransformedDraw d = turn(23, 1200, 1200);  // the corners of the clip stay uncovered
    Target fresh, kept;
    // The fresh target is green while the kept one still has its first fill colour when the copy
    // is made. If the copy held anything of what lay under the picture, the bytes would differ
    // later.
    fresh.fill(0xFF00FF00u);
    render::drawTransformed(*fresh.s, clip, pixels, d);
    render::TurnedCopy keep;
    render::drawTransformed(*kept.s, clip, pixels, d, nullptr, &keep);
    ASSERT_TRUE(keep.valid);
    kept.fill(0xFF00FF00u);  // the next frame's clear
    ASSERT_TRUE(render::redrawKept(*kept.s, clip, keep));
    EXPECT_EQ(fresh.bytes(), kept.bytes());
    // Kept pixels belong to one target and clip only.
    Target other;
    // This target has the same size and format and the clip is the same, so the refusal rests on
    // it being another surface.
    EXPECT_FALSE(render::redrawKept(*other.s, clip, keep));
    EXPECT_FALSE(render::redrawKept(*kept.s, SDL_Rect{0, 0, W, H - 10}, keep));
    // A picture that blends is never kept.
    render::TransformedDraw fading = d;
    fading.tint.a = 0.5f;
    // The same copy is passed in again while still valid. Drawing a blended picture must reset it,
    // or a later redraw would bring back the old opaque one.
    render::drawTransformed(*kept.s, clip, pixels, fading, nullptr, &keep);
    EXPECT_FALSE(keep.valid);
}

TEST(TurnedPicture, AWholeScreenPictureAtRestIsTurnedAnewOnlyOnceItMovedATenthOfADegree) {
    engine::Engine e;
    e.screen().width = W;
    e.screen().height = H;
    auto& cam = e.scene().create("Main Camera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<engine::Camera>().orthographicSize = 4.8f;
    auto& bg = e.scene().create("Background");
    auto& sprite = bg.addComponent<engine::SpriteRenderer>();
    sprite.sprite = e.resources().loadSprite("Backgrounds/Hearts");
    ASSERT_NE(sprite.sprite, nullptr);
    bg.transform().setLocalScale({1.2f, 1.2f, 1});
    auto samples = [](const render::OffscreenRenderer& r) {
        std::vector<render::Rgba> v;
        for (int y = 0; y < H; y += 7)
            for (int x = 0; x < W; x += 5) v.push_back(r.pixel(x, y));
        return v;
    };
    // The picture a renderer that never drew before makes.
    auto firstDrawAt = [&](float degrees) {
        bg.transform().setLocalEulerAngles({0, 0, degrees});
        // A renderer made for this one picture has nothing kept from earlier, so its output can
        // serve as the reference. The turn stays set on the background afterwards, which is why
        // the angle is put back to 30 below.
        render::OffscreenRenderer fresh;
        std::string error;
        EXPECT_TRUE(fresh.render(e, error)) << error;
        return samples(fresh);
    };
    // If these two looked alike, the checks below could not tell a kept picture from one turned
    // anew.
    const auto at30 = firstDrawAt(30), at30_2 = firstDrawAt(30.2f);
    ASSERT_NE(at30, at30_2) << "the turns differ enough to show";

    render::OffscreenRenderer r;
    std::string error;
    bg.transform().setLocalEulerAngles({0, 0, 30});
    for (int still = 0; still < 2; ++still) {  // it comes to rest: the second frame keeps it
        ASSERT_TRUE(r.render(e, error));
        EXPECT_EQ(samples(r), at30);
    }
    // 0.09 of a degree from the turn that was drawn, just under the limit, so the pixels must
    // still be those of 30 degrees.
    bg.transform().setLocalEulerAngles({0, 0, 30.09f});
    ASSERT_TRUE(r.render(e, error));
    EXPECT_EQ(samples(r), at30) << "less than a tenth of a degree: the kept picture";
    // This is more than a tenth away both from 30, the turn last drawn, and from 30.09, the turn
    // last asked for.
    bg.transform().setLocalEulerAngles({0, 0, 30.2f});
    ASSERT_TRUE(r.render(e, error));
    EXPECT_EQ(samples(r), at30_2) << "more: turned anew";
    // The angle stays at 30.2, so the turn alone would allow the kept picture; the change of
    // position has to rule it out.
    bg.transform().setLocalPosition({0.5f, 0, 0});
    ASSERT_TRUE(r.render(e, error));
    EXPECT_NE(samples(r), at30_2) << "moved: drawn anew";
}
