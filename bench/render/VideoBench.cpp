// The rewarded-video player in a real window: a 540x960 trailer decoded on its thread and
// shown at its frame rate, against the same window presenting frames with nothing to play.
// Reported: the share of one core the whole process uses (target: the player at most 0.25),
// and the decoded pictures held at once and the memory they cost (bounded by the queue).
// Then the whole game in its window: the trailer playing over it, side by side with the idle
// home screen, alternating in one run.
#include "ChildProcess.h"

#include "engine/Engine.h"
#include "engine/HouseVideoService.h"
#include "render/SceneRenderer.h"
#include "render/WindowRendererChoice.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <fstream>
#include <string>
#include <vector>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

const std::string TRAILER = VANTRO_BUILD_ASSETS_DIR "/Campaigns/trailer-gear.webm";

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Window() {
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("video bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
        if (!window) return;
        // The renderer the game picks here, so the figures are the game's.
        render::WindowRenderer chosen = render::openWindowRenderer(window);
        renderer = chosen.renderer;
        softwarePath = chosen.softwarePath;
        description = chosen.description;
    }
    bool softwarePath = false;
    std::string description;
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// 0: the trailer plays; 1: the same loop with nothing to play (the window's own cost);
// 2: the trailer plays and the window shows nothing new (the decoder's share alone).
void BM_PlayTrailerInAWindow(benchmark::State& state) {
    const bool play = state.range(0) != 1;
    const bool drawVideo = state.range(0) == 0;
    Window w;
    if (!w.renderer) {
        state.SkipWithError("no window (run under a display or xvfb-run)");
        return;
    }
    engine::Engine e;
    e.registerScene("empty", [](engine::Scene&) {});
    e.loadScene("empty");
    engine::HouseVideoService::Options o;
    o.testClip = TRAILER;
    o.cacheFolder = (std::filesystem::temp_directory_path() / "vantro-video-bench").string();
    auto service = std::make_shared<engine::HouseVideoService>(e, o);
    e.setRewardedVideos(service);
    render::SceneRenderer drawer(w.renderer, w.softwarePath);
    render::Viewport viewport{0, 0, 540, 960};
    constexpr double FRAME = 1.0 / 60;
    for (auto _ : state) {
        if (play) {
            service->initialize("bench", true);
            const auto give = Clock::now() + std::chrono::seconds(20);
            while (!service->isReady("rewardedVideo") && Clock::now() < give) {
                e.frame(FRAME);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (!service->isReady("rewardedVideo")) {
                state.SkipWithError(("the trailer never became ready: " + TRAILER).c_str());
                return;
            }
            service->show("rewardedVideo", nullptr);
        }
        const double cpu0 = processCpuSeconds();
        const auto start = Clock::now();
        auto next = start;
        size_t maxQueued = 0;
        int frames = 0;
        long rss0 = 0;
        {
            rusage u{};
            getrusage(RUSAGE_SELF, &u);
            rss0 = u.ru_maxrss;
        }
        // The window's loop: a frame every 1/60 s of real time, the rest of the time asleep.
        while (play ? service->isShowing() : frames < 60 * 4) {
            e.frame(FRAME);
            if (drawVideo) {
                // As the game's window does: a frame showing what the last one showed is skipped.
                if (!drawer.video().wouldDrawTheSame(e, viewport)) {
                    if (w.softwarePath) drawer.setSoftwareTarget(SDL_GetWindowSurface(w.window));
                    drawer.draw(e, viewport);
                    SDL_RenderPresent(w.renderer);
                }
            } else {
                SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
                SDL_RenderClear(w.renderer);
                SDL_RenderPresent(w.renderer);
            }
            SDL_PumpEvents();
            maxQueued = std::max(maxQueued, service->framesQueued());
            ++frames;
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = processCpuSeconds() - cpu0;
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        state.counters["core_share"] = cpu / wall;
        state.counters["seconds"] = wall;
        state.counters["pictures"] = service->framesShown();
        state.counters["max_queued"] = static_cast<double>(maxQueued);
        state.counters["queue_cap"] = static_cast<double>(o.queueFrames);
        state.counters["peak_rss_growth_MB"] = static_cast<double>(u.ru_maxrss - rss0) / 1024.0;
        state.counters["queue_MB"] = static_cast<double>(o.queueFrames) * 540 * 960 * 4 / 1048576.0;
    }
    state.SetLabel(w.description);
}
BENCHMARK(BM_PlayTrailerInAWindow)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// ---- The whole game in its window ----

namespace fs = std::filesystem;

// The generated assets with a 540x960 trailer where test mode finds its short clip, so the
// game plays ten seconds of a real trailer without a server.
struct TrailerAssets {
    fs::path root;
    bool ok = false;
    TrailerAssets() {
        char pattern[] = "/tmp/vantro-video-window.XXXXXX";
        if (!mkdtemp(pattern)) return;
        root = pattern;
        std::error_code ec;
        fs::create_directories(root / "assets" / "Videos", ec);
        fs::create_directories(root / "prefs", ec);
        for (const auto& entry : fs::directory_iterator(VANTRO_BUILD_ASSETS_DIR, ec))
            if (entry.path().filename() != "Videos") fs::create_symlink(entry.path(), root / "assets" / entry.path().filename(), ec);
        fs::create_symlink(TRAILER, root / "assets" / "Videos" / "testclip.webm", ec);
        std::ofstream(root / "play.txt") << "wait 1\nclick earngemsBTN\nwait 0.8\nclick YesBTN\nwait 20\n";
        ok = !ec && fs::exists(root / "assets" / "Videos" / "testclip.webm");
    }
    ~TrailerAssets() {
        std::error_code ec;
        if (!root.empty()) fs::remove_all(root, ec);
    }
};

// The game's share of a core over `measured` once `marker` is logged and `settle` passed.
double gameCores(const std::vector<std::string>& args, const std::string& marker, std::chrono::milliseconds settle,
                 std::chrono::milliseconds measured) {
    ChildProcess game(args, {"SDL_AUDIODRIVER=dummy"});
    if (!game.running() || !game.waitForText(marker)) return -1;
    std::this_thread::sleep_for(settle);
    const double cores = game.coresOver(measured);
    game.stop();
    return cores;
}

void BM_GameWindowPlayingATrailerBesideItsIdleHomeScreen(benchmark::State& state) {
    if (!displayPresent()) {
        state.SkipWithError("needs a display (scripts/run-bench uses xvfb-run when there is none)");
        return;
    }
    TrailerAssets a;
    if (!a.ok) {
        state.SkipWithError("could not lay out the trailer's assets folder");
        return;
    }
    const std::vector<std::string> common{
        VANTRO_GAME_BINARY, "--assets",  (a.root / "assets").string(), "--prefs", (a.root / "prefs").string(), "--seed", "11",
        "--date",           "2025-03-12"};
    std::vector<std::string> playing = common;
    for (const char* extra : {"--video-test-mode", "--script"}) playing.push_back(extra);
    playing.push_back((a.root / "play.txt").string());
    std::vector<double> idle, video, ratio;
    for (auto _ : state) {
        const double home =
            gameCores(common, "the home screen is on screen", std::chrono::milliseconds(1000), std::chrono::milliseconds(4000));
        // The first second of the clip is left out: the sound track is being opened.
        const double trailer = gameCores(playing, "videos: showing", std::chrono::milliseconds(1000), std::chrono::milliseconds(7000));
        if (home <= 0 || trailer <= 0) {
            state.SkipWithError("the game did not show its home screen or play the trailer");
            return;
        }
        idle.push_back(home);
        video.push_back(trailer);
        ratio.push_back(trailer / home);
    }
    state.counters["idle_home_cores"] = median(idle);
    state.counters["video_cores"] = median(video);
    state.counters["video_vs_idle_home"] = median(ratio);
    state.SetLabel("medians of alternating runs");
}
BENCHMARK(BM_GameWindowPlayingATrailerBesideItsIdleHomeScreen)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
