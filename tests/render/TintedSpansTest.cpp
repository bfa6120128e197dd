// Tinted turned pictures eight pixels at once: the bytes of one pixel at a time, for pictures
// with clear, opaque and partly clear texels, at any turn and size, over any background, with
// the colour, the alpha or both tinted.
#include "harness/NoisyPicture.h"
#include "render/SoftwareBlit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {
// Draws the same tinted, turned picture twice, once with the wide path allowed and once with
// onePixelAtATime set, and requires identical pixels. The helper below fills a target with noise
// from a fixed seed, draws into it and returns a copy of the pixels, so both drawings start from
// the same background. The test runs it over two pictures, four tints, five turns and three sizes.
constexpr int W = 320, H = 280;

std::vector<std::uint32_t> drawn(const render::PremultipliedPixels& picture, const render::TransformedDraw& d) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888);
    std::mt19937 rng(11);
    for (int y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) + y * target->pitch);
        // The noise also fills the top byte, which this format does not use, so the comparison
        // notices a change there too.
        for (int x = 0; x < W; ++x) row[x] = static_cast<std::uint32_t>(rng());
    }
    render::drawTransformed(*target, SDL_Rect{0, 0, W, H}, picture, d);
    std::vector<std::uint32_t> out(static_cast<size_t>(W) * H);
    // Row by row, because the surface's pitch may be larger than the W * 4 bytes of pixels.
    for (int y = 0; y < H; ++y) std::memcpy(&out[size_t(y) * W], static_cast<std::uint8_t*>(target->pixels) + y * target->pitch, W * 4);
    SDL_FreeSurface(target);
    return out;
}
}  // namespace

TEST(TintedSpans, EightAtOnceGiveTheBytesOfOneAtATime) {
    std::mt19937 rng(5);
    SDL_Surface* noisy = noisyPicture(150, 120, rng);
    SDL_Surface* solid = SDL_CreateRGBSurfaceWithFormat(0, 90, 90, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(solid, nullptr, 0xFFC08040u);
    const render::PremultipliedPixels pictures[] = {render::premultiply(*noisy), render::premultiply(*solid)};
    SDL_FreeSurface(noisy);
    SDL_FreeSurface(solid);
    // In turn: colour alone, alpha alone, both together, and opaque black, which takes all colour
    // away.
    const engine::Color tints[] = {{0.9f, 0.2f, 0.55f, 1}, {1, 1, 1, 0.4f}, {0.3f, 1, 0.7f, 0.8f}, {0, 0, 0, 1}};
    int differing = 0, cases = 0;
    for (const auto& picture : pictures)
        for (const engine::Color tint : tints)
            for (const float degrees : {0.0f, 9.0f, 45.0f, 180.0f, -100.0f})
                for (const float size : {70.0f, 260.0f, 500.0f}) {
                    render::TransformedDraw wide;
                    // The centre lies between whole pixels, so even the unturned picture is
                    // sampled off the pixel grid. Size 70 shrinks the 150 texel picture to about
                    // 2.1 texels a pixel, and 500 runs past the 320 pixel wide target.
                    wide.cx = 160.3f;
                    wide.cy = 139.8f;
                    wide.width = size;
                    wide.height = size * 0.8f;
                    wide.degrees = degrees;
                    wide.tint = tint;
                    render::TransformedDraw one = wide;
                    one.onePixelAtATime = true;
                    const auto a = drawn(picture, wide), b = drawn(picture, one);
                    ++cases;
                    if (a != b) {
                        // The loop goes on after a mismatch, so one run names every failing
                        // combination out of 2 * 4 * 5 * 3 = 120.
                        ++differing;
                        ADD_FAILURE() << picture.width << " wide, tint " << tint.r << " " << tint.g << " " << tint.b << " " << tint.a << ", "
                                      << degrees << " degrees, " << size;
                    }
                }
    EXPECT_EQ(differing, 0) << "of " << cases;
}
