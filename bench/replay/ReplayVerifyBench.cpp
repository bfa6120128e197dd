// One core checking proven scores: real games the skilled bot plays by taps alone (a story
// stage won at 50 points, free-play games of 50 and 80 points), checked as the server checks
// them (the screen-free simulation). Reports replays verified a second per core of CPU time,
// milliseconds per replay and per point and how many times faster than it was played the game
// is played again; the same games played back in the full scene, every screen built, run
// beside them for the ratio.
#include "app/ReplayPlayback.h"
#include "game/ReplaySimulation.h"
#include "engine/Log.h"
#include "harness/RecordedGame.h"
#include "progress/AppConfig.h"
#include "server/ReplayVerifier.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>

namespace {
// 0: the story stage won at 50; else a free-play game to that score.
const online::Replay& recordedGame(int which) {
    static std::map<int, online::Replay> games;
    auto found = games.find(which);
    if (found != games.end()) return found->second;
    SkilledGameSetup setup;
    if (which == 0) {
        setup.stage = "Hearts";
        setup.colors = 3;
    } else {
        setup.targetScore = which;
    }
    return games[which] = recordSkilledGame(setup);
}

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void countersFor(benchmark::State& state, const online::Replay& replay, double cpuSeconds) {
    double playedSeconds = 0;
    for (const auto& s : replay.steps) playedSeconds += s.seconds * s.frames;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["points"] = replay.score;
    state.counters["frames"] = replay.frameCount();
    state.counters["replays/s/core"] = cpuSeconds > 0 ? iterations / cpuSeconds : 0;
    state.counters["cpu ms/replay"] = iterations > 0 ? 1000.0 * cpuSeconds / iterations : 0;
    state.counters["cpu ms/point"] = iterations > 0 && replay.score > 0 ? 1000.0 * cpuSeconds / iterations / replay.score : 0;
    state.counters["x realtime"] = cpuSeconds > 0 ? iterations * playedSeconds / cpuSeconds : 0;
}

void BM_VerifyRecordedGame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    const online::Replay& replay = recordedGame(static_cast<int>(state.range(0)));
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
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) proven += verifier.check(bytes, replay.score).verdict == server::ReplayVerdict::Proven;
    countersFor(state, replay, processCpuSeconds() - cpuStart);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["proven"] = static_cast<double>(proven) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VerifyRecordedGame)->ArgName("game")->Arg(0)->Arg(50)->Arg(80)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// What every check pays before its first frame: the engine, the scene without screens, the
// game started (a replay of one frame).
void BM_SetUpPerReplay(benchmark::State& state) {
    engine::Log::setQuiet(true);
    online::Replay replay = recordedGame(0);
    replay.steps = {{1.0 / 60.0, 1}};
    replay.events.clear();
    long long finished = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) finished += simulateReplay(replay).finished;
    const double cpu = processCpuSeconds() - cpuStart;
    state.counters["cpu ms/replay"] = 1000.0 * cpu / static_cast<double>(state.iterations());
    state.counters["finished"] = static_cast<double>(finished) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SetUpPerReplay)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same games in the full scene: the plain game's own run, every screen built.
void BM_PlayBackInFullScene(benchmark::State& state) {
    engine::Log::setQuiet(true);
    const online::Replay& replay = recordedGame(static_cast<int>(state.range(0)));
    long long same = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) same += playReplay(replay).score == replay.score;
    countersFor(state, replay, processCpuSeconds() - cpuStart);
    state.counters["same score"] = static_cast<double>(same) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlayBackInFullScene)->ArgName("game")->Arg(0)->Arg(50)->Arg(80)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}  // namespace
BENCHMARK_MAIN();
