// vantro-assetgen: draws, synthesises and speaks every resource the game loads into one
// folder. Run by the build; `vantro-assetgen --out build/assets [--jobs N]`.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "AssetManifest.h"
#include "Jobs.h"

int main(int argc, char** argv) {
    std::string out;
    int jobsCount = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--jobs" && i + 1 < argc)
            jobsCount = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: vantro-assetgen --out FOLDER [--jobs N]\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: vantro-assetgen --out FOLDER [--jobs N]\n");
        return 2;
    }

    auto started = std::chrono::steady_clock::now();
    auto jobs = assetgen::allJobs();
    auto failures = assetgen::runJobs(jobs, out, jobsCount);
    for (const auto& f : failures) std::fprintf(stderr, "assetgen: %s\n", f.c_str());

    // Whatever the jobs did, every resource the game asks for must now be there.
    int missing = 0;
    for (const auto& entry : assetgen::assetManifest()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(std::filesystem::path(out) / assetgen::assetFile(entry), ec)) {
            std::fprintf(stderr, "assetgen: missing %s\n", assetgen::assetFile(entry).c_str());
            ++missing;
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: %zu files in %.1f s on %d threads\n", jobs.size(), seconds, jobsCount);
    return failures.empty() && missing == 0 ? 0 : 1;
}
