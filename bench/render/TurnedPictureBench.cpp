// The turned pictures of a running game alone, on one thread: a turning background (opaque,
// larger than the screen) and a wheel (an opaque disc with clear corners), each drawn eight
// pixels at once and one at a time in the same run: the ratio of the two is the speed-up.
// The wheel once more with every pixel blended (its rings unused), and the background with
// the wheel's disc left out, as in the game.
#include "render/SoftwareBlit.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Picture {
    const char* file;
    float size;  // drawn size in screen pixels, as the game draws it on a 540x960 screen
};
constexpr Picture PICTURES[] = {
    {"Backgrounds/Planets.png", 1102},
    {"Backgrounds/Lollipop.png", 1102},
    {"PlayerThemes/Wheels/4 colors/Planets/Wheel.png", 630},
    {"Backgrounds/Hearts.png", 1102},
};

// A generated picture as 32-bit ARGB; null (the benchmark skipped) when it is missing.
SDL_Surface* loadArgb(benchmark::State& state, const std::string& file) {
    SDL_Surface* loaded = IMG_Load((std::string(VANTRO_BUILD_ASSETS_DIR) + "/" + file).c_str());
    if (!loaded) {
        state.SkipWithError("the picture is missing (build the assets first)");
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

void BM_TurnedPicture(benchmark::State& state) {
    const Picture& p = PICTURES[state.range(0)];
    const bool wide = state.range(1) == 1;
    const bool useRings = state.range(2) == 1;
    SDL_Surface* argb = loadArgb(state, p.file);
    if (!argb) return;
    const render::PremultipliedPixels pixels = render::premultiply(*argb);
    SDL_FreeSurface(argb);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(target, nullptr, 0xFF203040u);
    const SDL_Rect clip{0, 0, 540, 960};
    render::TransformedDraw d;
    d.cx = 270;
    d.cy = 480;
    d.width = d.height = p.size;
    d.onePixelAtATime = !wide;
    d.useRings = useRings;
    // Under the wheel, drawn where the game draws it, as large as in the game.
    if (useRings && pixels.opaque) d.hidden = {270, 356, 0, 183};
    float degrees = 0;
    for (auto _ : state) {
        d.degrees = degrees;
        degrees += 1.7f;  // a new turn every frame, all the way round
        render::drawTransformed(*target, clip, pixels, d);
    }
    SDL_FreeSurface(target);
    state.SetLabel(std::string(p.file) + (pixels.opaque ? ", opaque" : ", blended") + (wide ? ", eight at once" : ", one at a time") +
                   (!useRings ? (pixels.opaque ? "" : ", every pixel blended") : (pixels.opaque ? ", the wheel's disc left out" : "")));
}
BENCHMARK(BM_TurnedPicture)->ArgsProduct({{0, 1, 2, 3}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The opaque turned drawing alone at a fixed turn, on a noise picture of the background's
// size (7.8 MB, beyond the nearest caches) and on a small one (640 KB, within a core's own
// cache), drawn at the background's texels per pixel: where the two cost the same per pixel
// the walk is bound by its arithmetic, not by memory. Noise is never one colour, so this is
// the cost of the texels read and mixed, without the flat-colour shortcut.
void BM_TurnedOpaqueKernel(benchmark::State& state) {
    constexpr int SIDES[] = {1400, 400};
    constexpr float TEXELS_PER_PIXEL = 1400.0f / 1102.0f;
    const int side = SIDES[state.range(0)];
    const float degrees = static_cast<float>(state.range(1));
    const bool wide = state.range(2) == 1;
    SDL_Surface* noise = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    std::uint32_t seed = 12345;
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(noise->pixels) + y * noise->pitch);
        for (int x = 0; x < side; ++x) row[x] = (seed = seed * 1664525u + 1013904223u) | 0xFF000000u;
    }
    const render::PremultipliedPixels pixels = render::premultiply(*noise);
    SDL_FreeSurface(noise);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888);
    const SDL_Rect clip{0, 0, 540, 960};
    render::TransformedDraw d;
    d.cx = 270;
    d.cy = 480;
    d.width = d.height = static_cast<float>(side) / TEXELS_PER_PIXEL;
    d.degrees = degrees;
    d.onePixelAtATime = !wide;
    long pixelsDrawn = 0;
    for (auto _ : state) pixelsDrawn += render::drawTransformed(*target, clip, pixels, d);
    SDL_FreeSurface(target);
    state.counters["per_pixel"] =
        benchmark::Counter(static_cast<double>(pixelsDrawn), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(std::to_string(side) + "x" + std::to_string(side) + (wide ? ", eight at once" : ", one at a time"));
}
BENCHMARK(BM_TurnedOpaqueKernel)->ArgsProduct({{0, 1}, {0, 10, 45, 90}, {0, 1}})->Unit(benchmark::kMillisecond)->MinTime(0.5);

// What the flat-colour map adds to making a picture's premultiplied copy (done once per
// picture, on the decoding threads): the map alone beside the whole copy, map included.
void BM_PremultiplyLollipop(benchmark::State& state) {
    const bool mapOnly = state.range(0) == 1;
    SDL_Surface* argb = loadArgb(state, "Backgrounds/Lollipop.png");
    if (!argb) return;
    const render::PremultipliedPixels once = render::premultiply(*argb);
    for (auto _ : state) {
        if (mapOnly)
            benchmark::DoNotOptimize(render::flatBlocksOf(once.pixels.data(), once.width, once.height));
        else
            benchmark::DoNotOptimize(render::premultiply(*argb));
    }
    SDL_FreeSurface(argb);
    state.SetLabel(mapOnly ? "the flat-colour map alone" : "the whole premultiplied copy");
}
BENCHMARK(BM_PremultiplyLollipop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
