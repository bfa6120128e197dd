// One core checking a proven score: the best first game the careful bot plays, checked as the
// server checks it (the screen-free simulation). Reports replays a second, milliseconds per
// point and how many times faster than it was played the game is played again; the same game
// played back in the full scene, every screen built, runs beside it for the ratio.
#include "app/ReplayPlayback.h"
#include "game/ReplaySimulation.h"
#include "engine/Log.h"
#include "harness/RecordedGame.h"
#include "progress/AppConfig.h"
#include "server/ReplayVerifier.h"

#include <benchmark/benchmark.h>

namespace {
void BM_VerifyRecordedGame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    const online::Replay replay = recordBotGame(static_cast<int>(state.range(0)));
    const std::string bytes = online::encodeReplay(replay);
    server::ReplayVerifierConfig config;
    config.workers = 1;
    config.playableVersions = {AppConfig::APP_VERSION};
    server::ReplayVerifier verifier(
        [](const online::Replay& r, const std::function<bool()>& keepGoing) {
            const ReplayOutcome o = simulateReplay(r, "", keepGoing);
            return server::ReplayRun{o.finished, o.score, o.level};
        },
        config);
    long long proven = 0;
    for (auto _ : state) proven += verifier.check(bytes, replay.score).verdict == server::ReplayVerdict::Proven;
    double playedSeconds = 0;
    for (const auto& s : replay.steps) playedSeconds += s.seconds * s.frames;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["points"] = replay.score;
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["proven"] = static_cast<double>(proven) / iterations;
    state.counters["replays/s"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
    state.counters["ms/point"] =
        benchmark::Counter(iterations * replay.score / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x realtime"] = benchmark::Counter(iterations * playedSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifyRecordedGame)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same game in the full scene: what the check would cost if it built every screen.
void BM_PlayBackInFullScene(benchmark::State& state) {
    engine::Log::setQuiet(true);
    const online::Replay replay = recordBotGame(static_cast<int>(state.range(0)));
    long long same = 0;
    for (auto _ : state) same += playReplay(replay).score == replay.score;
    state.counters["points"] = replay.score;
    state.counters["same score"] = static_cast<double>(same) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayBackInFullScene)->Arg(50)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}  // namespace
BENCHMARK_MAIN();
