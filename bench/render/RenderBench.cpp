// Drawing a running game offscreen at 540x960 with the software renderer (target: under
// 4 ms a frame; the worst turning background's whole frame under 3 ms on one core; beside
// another build's, bench/render/compare-builds.sh, and in make bench beside main's,
// bench/render/run.sh; VANTRO_BENCH_FRAMES=DIR saves each case's first measured frame, to
// compare two builds' pictures), and the start-up from process start to the first drawn frame of the
// home screen against a bare SDL program that opens a window and draws one frame (target: at most 2x). The start-up needs a display; the
// sound goes to the dummy driver.
#include "app/Application.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "game/GameControllerScript.h"
#include "progress/Settings.h"
#include "render/OffscreenRenderer.h"

#include "ChildProcess.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

Options gameOptions(const char* date = "2025-03-12") {
    Options o;
    o.headless = true;
    o.date = date;  // the seasons change what is drawn: a fixed day for every run
    o.prefsDir = ":memory:";
    o.seed = 11;
    o.autoplay = true;
    o.autoplayMissRate = 0;  // the bot keeps the game going
    return o;
}

std::unique_ptr<Application> startedGame(const char* date) {
    auto app = std::make_unique<Application>(gameOptions(date));
    std::string error;
    if (!app->start(error)) return nullptr;
    return app;
}

// What the frame shows: 0 an ordinary day, 1 the Christmas season (snow and Santa), 2-4 the
// wheels whose background picture turns (Hearts, Lollipop, Planets: the costliest drawing of a
// whole screen). The second argument 1 draws on one core: the thread is pinned before the
// renderer is made, so the renderer sees one usable core, as on a one-core machine.
constexpr const char* TURNING[] = {"Hearts", "Lollipop", "Planets"};

// Every outline in the scene taken off: the same frame drawn as it was before texts and
// icons on the pictures had them, for the side-by-side cost of the outlines.
void withoutOutlines(engine::Scene& scene) {
    for (auto& o : scene.objects())
        for (auto& c : o->components())
            if (auto* g = dynamic_cast<engine::Graphic*>(c.get())) g->outlineWidth = 0;
}

// With `everyPixel`, turned pictures draw every pixel (nothing the wheel covers or its clear
// corners left out): beside the ordinary drawing, what leaving them out saves.
void drawRunningGame(benchmark::State& state, bool everyPixel) {
    const int look = static_cast<int>(state.range(0));
    const bool oneCore = state.range(1) == 1;
    const bool onePixelAtATime = state.range(2) == 1;
    const bool outlines = state.range(3) == 1;
    cpu_set_t before;
    CPU_ZERO(&before);
    sched_getaffinity(0, sizeof before, &before);
    if (oneCore) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    auto app = startedGame(look == 1 ? "2025-12-20" : "2025-03-12");
    if (!app) {
        state.SkipWithError("the game did not start");
        return;
    }
    // Into a game with a few points, particles flying.
    for (int i = 0; i < 60 * 8; ++i) app->frame(1.0 / 60);
    const char* wheel = look >= 2 ? TURNING[look - 2] : nullptr;
    if (wheel) {
        Settings::freePlayWheelName = wheel;
        auto* controller = app->engine().scene().findWithTag("GameController")->getComponent<GameControllerScript>();
        controller->restartInFreeplayMode();
        controller->setBgForWheelTheme(wheel);
        for (int i = 0; i < 60 * 4; ++i) app->frame(1.0 / 60);
    }
    if (!outlines) withoutOutlines(app->engine().scene());
    {
        render::OffscreenRenderer r;
        r.turnOnePixelAtATime(onePixelAtATime);
        r.drawEveryPixel(everyPixel);
        std::string error;
        r.render(app->engine(), error);  // textures and texts loaded once
        // What the frame does not show is decoded in the background; not while measuring.
        for (int i = 0; i < 2000 && r.textures() && r.textures()->decoding() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            r.render(app->engine(), error);
        }
        int sprites = 0, texts = 0, particles = 0;
        // The first measured frame as a PNG, to compare two builds' pictures.
        if (const char* folder = std::getenv("VANTRO_BENCH_FRAMES"); folder && *folder) {
            app->frame(1.0 / 60);
            r.render(app->engine(), error);
            r.savePng(std::string(folder) + "/" + std::to_string(look) + (onePixelAtATime ? "-one" : "") + (everyPixel ? "-every" : "") +
                          (outlines ? "" : "-plain") + (oneCore ? "-core" : "") + ".png",
                      error);
        }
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
    }
    sched_setaffinity(0, sizeof before, &before);
    state.SetLabel(std::string("540x960 software, ") +
                   (look == 0   ? "ordinary day"
                    : look == 1 ? "Christmas"
                                : wheel) +
                   (wheel ? ", turning background" : "") + (oneCore ? ", one core" : "") +
                   (onePixelAtATime ? ", turned one pixel at a time" : "") + (everyPixel ? ", every pixel turned" : "") +
                   (outlines ? "" : ", no outlines"));
}
void BM_DrawRunningGameOffscreen(benchmark::State& state) { drawRunningGame(state, false); }
void BM_DrawRunningGameEveryPixelTurned(benchmark::State& state) { drawRunningGame(state, true); }
// Look, one core, one pixel at a time, outlines. The ordinary day and Christmas come twice,
// the second time with every outline taken off: what the outlines cost.
BENCHMARK(BM_DrawRunningGameOffscreen)
    ->Args({0, 0, 0, 1})
    ->Args({0, 0, 0, 0})
    ->Args({1, 0, 0, 1})
    ->Args({1, 0, 0, 0})
    ->Args({2, 0, 0, 1})
    ->Args({2, 1, 0, 1})
    ->Args({3, 1, 0, 1})
    ->Args({4, 1, 0, 1})
    // The same turning frames on one core, turned pictures one pixel at a time: beside the
    // three above, the speed-up of drawing eight at once.
    ->Args({2, 1, 1, 1})
    ->Args({3, 1, 1, 1})
    ->Args({4, 1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
// The three turning frames on one core again, drawing every pixel of the turned pictures.
BENCHMARK(BM_DrawRunningGameEveryPixelTurned)
    ->Args({2, 1, 0, 1})
    ->Args({3, 1, 0, 1})
    ->Args({4, 1, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Seconds from starting a program to the first stderr line holding `marker`; the program is
// stopped afterwards. Negative when it ends or goes quiet without saying it.
double secondsUntilLine(std::vector<std::string> args, const std::string& marker) {
    ChildProcess p(std::move(args));
    if (!p.running() || !p.waitForText(marker)) return -1;
    return std::chrono::duration<double>(Clock::now() - p.started()).count();
}

// From starting the game to the first drawn frame of its home screen (the splash gone), in a
// window, beside a bare SDL program that opens a window and draws one frame; alternated.
void BM_StartupToHomeScreenVersusBareSdl(benchmark::State& state) {
    if (!displayPresent()) {
        state.SkipWithError("needs a display (scripts/run-bench uses xvfb-run when there is none)");
        return;
    }
    char folder[] = "/tmp/vantro-startup.XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::vector<std::string> game = {VANTRO_GAME_BINARY, "--prefs", folder, "--seed", "11"};
    const std::vector<std::string> bare = {VANTRO_BARE_SDL_BINARY};
    std::vector<double> games, bares;
    for (auto _ : state) {
        double g = secondsUntilLine(game, "the home screen is on screen"), b = secondsUntilLine(bare, "drawn");
        if (g < 0 || b < 0) {
            state.SkipWithError("a program did not draw its first frame");
            break;
        }
        games.push_back(g);
        bares.push_back(b);
    }
    std::filesystem::remove_all(folder);
    if (games.empty()) return;
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["game_ms"] = median(games) * 1000;
    state.counters["bare_sdl_ms"] = median(bares) * 1000;
    state.counters["ratio"] = median(games) / median(bares);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    state.SetLabel(std::string("medians, video ") + (driver && *driver ? driver : "default"));
}
BENCHMARK(BM_StartupToHomeScreenVersusBareSdl)->Unit(benchmark::kMillisecond)->Iterations(10);
}  // namespace

int main(int argc, char** argv) {
    if (!displayPresent()) setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::setQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
