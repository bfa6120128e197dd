// Frames of the running game: the wheel turning with the ball waiting, with the ball falling,
// and with the wheel scaling (targets: no heap allocation in any frame; a frame under 5 us).
// Reports the time and heap allocations per frame.
#include "common/AllocationCounter.h"

#include "app/Application.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "game/GameControllerScript.h"
#include "progress/Settings.h"

#include <benchmark/benchmark.h>

namespace {
constexpr double FRAME = 1.0 / 60.0;

struct RunningGame {
    Application app;
    GameControllerScript* game = nullptr;
    RunningGame() : app(makeOptions()) {
        engine::Log::setQuiet(true);
        std::string error;
        if (!app.start(error)) throw std::runtime_error(error);
        // The splash scene runs first; the game scene follows once it has handed over.
        for (int i = 0; i < 60 * 30 && !game; ++i) {
            app.frame(FRAME);
            if (engine::GameObject* o = app.engine().scene().findWithTag("GameController")) game = o->getComponent<GameControllerScript>();
        }
        if (!game) throw std::runtime_error("no game scene after 30 s of splash");
        Settings::freePlayWheelName = "Gear";
        Settings::freePlayWheelColors = 4;
        Settings::gamesPlayedValue = 10;  // past the tutorial, whose messages start tweens
        game->restartInFreeplayMode();
        for (int i = 0; i < 240; ++i) app.frame(FRAME);  // slide-ins and the first ball are done
    }
    // The ball back on top and released; it falls through without ending the game.
    void throwBall() {
        game->isGameOver = false;
        game->ball->setActive(true);
        game->ball->setTag("DoNotTriggerAgain");
        game->ball->transform().setPosition({0, 7, -0.4f});
        game->ball->getComponent<engine::Rigidbody2D>()->setGravityScale(2);
    }
    static Options makeOptions() {
        Options o;
        o.headless = true;
        o.prefsDir = ":memory:";
        o.seed = 3;
        o.date = "2025-03-12";  // the seasons change what runs: a fixed day for every run
        return o;
    }
};

void BM_WheelTurningBallWaiting(benchmark::State& state) {
    RunningGame g;
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        g.app.frame(FRAME);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
    state.counters["waiting"] = g.game->ball && g.game->ball->getComponent<engine::Rigidbody2D>()->gravityScale() == 0;
}
BENCHMARK(BM_WheelTurningBallWaiting)->Unit(benchmark::kMicrosecond);

// Throws, each timed frame by frame while the ball falls, with their allocations counted.
void measureThrows(benchmark::State& state, RunningGame& g) {
    long long frames = 0, allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.throwBall();  // a fresh throw each time
        state.ResumeTiming();
        // The fall until the wheel's centre takes the ball; the frame that brings the next
        // ball is a spawn, not a fall, and its allocations are not counted.
        for (int i = 0; i < 120; ++i) {
            const float y = g.game->ball->transform().position().y;
            const long long before = g_allocations.load();
            g.app.frame(FRAME);
            ++frames;
            if (!g.game->ball->activeSelf() || g.game->ball->transform().position().y > y) break;
            allocs += g_allocations.load() - before;
        }
        state.PauseTiming();
        for (int i = 0; i < 2; ++i) g.app.frame(FRAME);
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    state.counters["us/frame"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BallFalling(benchmark::State& state) {
    RunningGame g;
    measureThrows(state, g);
}
BENCHMARK(BM_BallFalling)->Unit(benchmark::kMillisecond);

// The wheel growing and shrinking without end while balls fall through it: the segment
// shapes a ball comes near are remade at every new size.
void BM_WheelScaling(benchmark::State& state) {
    RunningGame g;
    g.game->startWheelScaling();
    for (int i = 0; i < 120; ++i) g.app.frame(FRAME);
    measureThrows(state, g);
}
BENCHMARK(BM_WheelScaling)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
