// How long the asset generator adds to a clean build (target: well under a minute), and
// the cost of its heaviest single pictures.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <thread>

#include <unistd.h>

#include "Backgrounds.h"
#include "Jobs.h"
#include "WheelArt.h"

namespace {

// The process id in the name keeps two runs at the same time out of each other's files; a folder
// that already exists is used as it is.
std::string scratchFolder() {
    auto dir = std::filesystem::temp_directory_path() / ("vantro-assetbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

void BM_GenerateEverything(benchmark::State& state) {
    std::string out = scratchFolder();
    auto jobs = assetgen::allJobs();
    for (auto _ : state) {
        auto failures = assetgen::runJobs(jobs, out, static_cast<int>(state.range(0)));
        // Only the first failure's text is reported, and the run then shows as an error instead of
        // a time.
        if (!failures.empty()) state.SkipWithError(failures.front().c_str());
    }
    state.counters["files"] = static_cast<double>(jobs.size());
    std::filesystem::remove_all(out);
}
// Wall time is what a build waits for; the default CPU time would miss work done on other threads.
// The fixed count makes each argument run the whole job list twice.
BENCHMARK(BM_GenerateEverything)->Arg(1)->Arg(8)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawWheel(benchmark::State& state) {
    const WheelDescription* d = WheelCatalog::find("Christmas", 5);
    for (auto _ : state) {
        // Made inside the loop, so each pass draws on a new canvas and the time includes creating
        // it.
        assetgen::Canvas c(assetgen::WHEEL_IMAGE_SIZE, assetgen::WHEEL_IMAGE_SIZE);
        assetgen::drawWheel(c, *d);
        benchmark::DoNotOptimize(c.cr());
    }
}
BENCHMARK(BM_DrawWheel)->Unit(benchmark::kMillisecond);

void BM_DrawThemedBackground(benchmark::State& state) {
    for (auto _ : state) {
        assetgen::Canvas c(1400, 1400);
        assetgen::drawThemedBackground(c, "Lollipop");
        // Nothing reads the picture, so this keeps the compiler from treating the drawing as
        // unused.
        benchmark::DoNotOptimize(c.cr());
    }
}
BENCHMARK(BM_DrawThemedBackground)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
