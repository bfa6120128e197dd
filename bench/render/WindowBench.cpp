// The idle home screen in a real window: the share of a core the game uses and the frames it
// shows per second (target: 60 fps within 0.35 of a core, Xvfb included), with the renderer
// the game picks beside SDL's OpenGL renderer forced on, whatever runs OpenGL there. The two
// alternate in one run; medians are reported. Needs a display (scripts/run-bench gives one).
#include "ChildProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {
constexpr auto SETTLE = std::chrono::seconds(1);  // after the home screen appears
constexpr auto MEASURED = std::chrono::seconds(4);

struct Sample {
    double cores = -1, fps = -1;
    std::string renderer;
};

// The text of the log line starting with `prefix`, up to its end.
std::string lineAfter(const std::string& text, const std::string& prefix) {
    const size_t at = text.find(prefix);
    if (at == std::string::npos) return "";
    const size_t end = text.find('\n', at);
    return text.substr(at + prefix.size(), end == std::string::npos ? std::string::npos : end - at - prefix.size());
}

Sample homeScreen(const std::string& prefs, const std::vector<std::string>& env) {
    Sample s;
    ChildProcess game({VANTRO_GAME_BINARY, "--prefs", prefs, "--seed", "11", "--date", "2025-03-12"}, env);
    if (!game.running() || !game.waitForText("the home screen is on screen")) return s;
    std::this_thread::sleep_for(SETTLE);
    s.cores = game.coresOver(MEASURED);
    game.stop();
    // "Window closed after N frames in S s": the whole loop's frame rate.
    const std::string closed = lineAfter(game.seen(), "Window closed after ");
    long frames = 0;
    double seconds = 0;
    if (std::sscanf(closed.c_str(), "%ld frames in %lf", &frames, &seconds) == 2 && seconds > 0)
        s.fps = static_cast<double>(frames) / seconds;
    s.renderer = lineAfter(game.seen(), "Window open, drawing with ");
    return s;
}

void BM_HomeScreenInAWindow(benchmark::State& state) {
    if (!displayPresent()) {
        state.SkipWithError("needs a display (scripts/run-bench uses xvfb-run when there is none)");
        return;
    }
    char folder[] = "/tmp/vantro-window.XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::vector<double> cores, fps, glCores, glFps;
    std::string chosen;
    for (auto _ : state) {
        const Sample picked = homeScreen(folder, {"SDL_AUDIODRIVER=dummy"});
        const Sample gl = homeScreen(folder, {"SDL_AUDIODRIVER=dummy", "VANTRO_RENDERER=gpu"});
        if (picked.cores < 0 || gl.cores < 0 || picked.fps < 0 || gl.fps < 0) {
            state.SkipWithError("the game did not show its home screen in a window");
            break;
        }
        cores.push_back(picked.cores);
        fps.push_back(picked.fps);
        glCores.push_back(gl.cores);
        glFps.push_back(gl.fps);
        chosen = picked.renderer;
    }
    std::filesystem::remove_all(folder);
    if (cores.empty()) return;
    state.counters["cores"] = median(cores);
    state.counters["fps"] = median(fps);
    state.counters["opengl_cores"] = median(glCores);
    state.counters["opengl_fps"] = median(glFps);
    state.counters["cores_vs_opengl"] = median(cores) / std::max(1e-6, median(glCores));
    state.SetLabel("medians; picked: " + chosen);
}
BENCHMARK(BM_HomeScreenInAWindow)->Unit(benchmark::kSecond)->Iterations(3);
}  // namespace

BENCHMARK_MAIN();
