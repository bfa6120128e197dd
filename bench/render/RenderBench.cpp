// Drawing a running game offscreen at 540x960 with the software renderer (target: under
// 4 ms a frame), and the start-up from nothing to the first drawn frame of the home screen
// against a bare SDL program that opens a window and draws one frame (target: at most 2x).
// Runs with the dummy video and audio drivers unless a display is there.
#include "app/Application.h"
#include "engine/Log.h"
#include "render/GameWindow.h"
#include "render/MixerDevice.h"
#include "render/OffscreenRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {
using Clock = std::chrono::steady_clock;

Options gameOptions() {
    Options o;
    o.headless = true;
    o.prefsDir = ":memory:";
    o.seed = 11;
    o.autoplay = true;
    o.autoplayMissRate = 0;  // the bot keeps the game going
    return o;
}

std::unique_ptr<Application> startedGame() {
    auto app = std::make_unique<Application>(gameOptions());
    std::string error;
    if (!app->start(error)) return nullptr;
    return app;
}

void BM_DrawRunningGameOffscreen(benchmark::State& state) {
    auto app = startedGame();
    if (!app) {
        state.SkipWithError("the game did not start");
        return;
    }
    // Into a game with a few points, particles flying.
    for (int i = 0; i < 60 * 8; ++i) app->frame(1.0 / 60);
    render::OffscreenRenderer r;
    std::string error;
    r.render(app->engine(), error);  // textures and texts loaded once
    int sprites = 0, texts = 0, particles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app->frame(1.0 / 60);
        state.ResumeTiming();
        r.render(app->engine(), error);
        sprites += r.stats().sprites;
        texts += r.stats().texts;
        particles += r.stats().particles;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sprites"] = sprites / n;
    state.counters["texts"] = texts / n;
    state.counters["particles"] = particles / n;
    state.SetLabel("540x960 software");
}
BENCHMARK(BM_DrawRunningGameOffscreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// From nothing to the first drawn frame of the home screen (the splash gone), in a window.
double gameStartupSeconds() {
    const auto t0 = Clock::now();
    render::GameWindow window;
    std::string error;
    if (!window.open({}, error)) return -1;
    render::MixerDevice mixer;
    if (mixer.open(error)) {}
    Application app(gameOptions());
    if (!app.start(error)) return -1;
    app.engine().audio().setDevice(&mixer);
    while (true) {
        window.pollEvents(app.engine());
        app.frame(1.0 / 60);
        window.drawAndPresent(app.engine());
        if (app.engine().scene().name() == "game" && !app.engine().scene().find("Splash")) break;
    }
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    app.engine().audio().setDevice(nullptr);
    return s;
}

double bareSdlSeconds() {
    const auto t0 = Clock::now();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return -1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (w && !r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (r) {
        SDL_SetRenderDrawColor(r, 24, 28, 48, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (r) SDL_DestroyRenderer(r);
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return s;
}

void BM_StartupToHomeScreenVersusBareSdl(benchmark::State& state) {
    double game = 0, bare = 0;
    for (auto _ : state) {
        double g = gameStartupSeconds(), b = bareSdlSeconds();
        if (g < 0 || b < 0) {
            state.SkipWithError("no window could be opened");
            return;
        }
        game += g;
        bare += b;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = game / n * 1000;
    state.counters["bare_sdl_ms"] = bare / n * 1000;
    state.counters["ratio"] = bare > 0 ? game / bare : 0;
}
BENCHMARK(BM_StartupToHomeScreenVersusBareSdl)->Unit(benchmark::kMillisecond)->Iterations(10);
}  // namespace

int main(int argc, char** argv) {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if (!(x && *x) && !(wl && *wl)) setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::setQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
