// The frame loop over a scene of a few hundred objects with running tweens and routines:
// nanoseconds and heap allocations per steady-state frame.
#include "common/AllocationCounter.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"

#include <benchmark/benchmark.h>

namespace {
struct Spinner : engine::Component {
    float speed = 90;
    void update() override { transform().rotate({0, 0, 1}, speed * engine().time().deltaTime()); }
};

struct Blinker : engine::Component {
    int blinks = 0;
    engine::Routine loop() {
        for (;;) {
            co_await engine::waitSeconds(0.25);
            ++blinks;
        }
    }
    void start() override { startRoutine(loop()); }
};

void buildScene(engine::Engine& e, int objects) {
    auto& scene = e.scene();
    auto& cam = scene.create("Main Camera");
    cam.addComponent<engine::Camera>();
    for (int i = 0; i < objects; ++i) {
        auto& o = scene.create("obj" + std::to_string(i));
        o.transform().setPosition({static_cast<float>(i % 20) * 0.3f, static_cast<float>(i / 20) * 0.3f, 0});
        o.addComponent<engine::SpriteRenderer>();
        o.addComponent<Spinner>();
        if (i % 4 == 0) o.addComponent<Blinker>();
        // Endless tweens: the steady state has them running every frame.
        if (i % 3 == 0) e.tweens().scale(o.transform(), 1.5f, 0.5f)->setLoops(-1, engine::LoopType::Yoyo);
        if (i % 5 == 0) e.tweens().moveY(o.transform(), 3.0f, 1.0f)->setLoops(-1, engine::LoopType::Yoyo);
    }
    // A physics body that falls forever without touching anything.
    auto& ball = scene.create("ball");
    ball.addComponent<engine::Rigidbody2D>().setGravityScale(0.1f);
    ball.addComponent<engine::CircleCollider2D>();
    scene.flushAwake();
}

void BM_FrameLoop(benchmark::State& state) {
    engine::Engine e("/nonexistent");
    buildScene(e, static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) e.frame(1.0 / 60);  // let everything start
    long long frames = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        e.frame(1.0 / 60);
        ++frames;
    }
    const long long allocs = g_allocations.load() - before;
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
    state.counters["tweens"] = static_cast<double>(e.tweens().count());
    state.counters["routines"] = static_cast<double>(e.routines().count());
}
BENCHMARK(BM_FrameLoop)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
