// Drawing in bands on several threads must give exactly the picture drawn in one go.
#include "render/RowBands.h"
#include "render/SoftwareBlit.h"
#include "render/UsableCores.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

// Checks that rows shared out in bands over helper threads are each handled once, and that a
// turned picture drawn in bands has the same bytes as one drawn without them. The ranges are
// half-open, [first, last), and may be empty or start below zero. The remaining tests look at how
// many threads to use: one pins a thread to a single core and asks for the core and helper counts,
// the other turns cgroup quotas into whole cores.
TEST(RowBands, EveryRowIsVisitedOnceWhateverTheRangeAndThreads) {
    struct Case {
        unsigned helpers;
        int first, last;
    };
    for (const Case& c : {Case{0, 0, 10}, Case{3, 0, 960}, Case{3, 5, 7}, Case{3, 4, 5}, Case{2, 10, 10}, Case{7, -3, 3}}) {
        render::RowBands bands(c.helpers);
        for (int round = 0; round < 3; ++round) {  // the same threads serve one run after another
            // One slot more than there are rows, so the empty range [10,10) still gets a vector of
            // one. The counters are atomic because bands on different threads add to them, and
            // subtracting c.first maps row -3 of [-3,3) to slot 0.
            std::vector<std::atomic<int>> seen(static_cast<size_t>(c.last - c.first + 1));
            auto band = [&](int from, int to) {
                for (int y = from; y < to; ++y) ++seen[static_cast<size_t>(y - c.first)];
            };
            bands.run(c.first, c.last, band);
            for (int y = c.first; y < c.last; ++y)
                ASSERT_EQ(seen[static_cast<size_t>(y - c.first)].load(), 1)
                    << "row " << y << " of [" << c.first << "," << c.last << ") with " << c.helpers;
        }
    }
}

TEST(RowBands, ATurnedPictureDrawnInBandsIsTheSameAsDrawnInOneGo) {
    // A half-transparent gradient, so blending and filtering both show.
    render::PremultipliedPixels src;
    src.width = 300;
    src.height = 200;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            // The source must already be premultiplied, so no channel may exceed alpha. At x =
            // 150, y = 0 alpha is 128 + 22 = 150, red 127 * 150 / 255 = 74, green 75 and blue 53.
            const std::uint32_t a = 128 + (x + y) % 128, c = static_cast<std::uint32_t>(x * 255 / src.width) * a / 255;
            src.pixels.push_back((a << 24) | (c << 16) | ((a / 2) << 8) | (255 - c) * a / 255 / 2);
        }
    auto draw = [&](render::RowBands* bands) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF203040);
        render::TransformedDraw d;
        d.cx = 270;
        d.cy = 480;
        d.width = 700;
        d.height = 500;
        d.degrees = 33;
        d.tint = {0.9f, 0.8f, 1.0f, 0.7f};
        const SDL_Rect clip{0, 0, 540, 960};
        render::drawTransformed(*s, clip, src, d, bands);
        std::vector<std::uint8_t> bytes(static_cast<const std::uint8_t*>(s->pixels),
                                        static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(s->pitch) * 960);
        SDL_FreeSurface(s);
        return bytes;
    };
    render::RowBands bands(3);
    const auto alone = draw(nullptr), banded = draw(&bands);
    ASSERT_EQ(alone.size(), banded.size());
    EXPECT_TRUE(std::memcmp(alone.data(), banded.data(), alone.size()) == 0);
    // Two blank targets would also compare equal, so this counts the pixels that no longer have
    // the fill colour; the target has 518400 in total.
    int covered = 0;
    for (size_t i = 0; i + 4 <= alone.size(); i += 4) {
        std::uint32_t p = 0;
        std::memcpy(&p, &alone[i], 4);
        covered += p != 0xFF203040u;
    }
    EXPECT_GT(covered, 200000) << "the picture covers most of the middle of the target";
}

TEST(RowBands, HelpersFollowTheCoresThisThreadMayUse) {
    // Pinned to one core, as taskset or a one-core container would: no helpers at all.
    unsigned pinnedCores = 0, pinnedHelpers = 99;
    // The affinity is set for the calling thread only, so a thread of its own keeps the pinning
    // away from the rest of the run. If pinning fails, the starting values 0 and 99 stay and the
    // checks below fail.
    std::thread pinned([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(static_cast<int>(sched_getcpu()), &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) return;
        pinnedCores = render::usableCores();
        pinnedHelpers = render::RowBands::defaultHelpers();
    });
    pinned.join();
    EXPECT_EQ(pinnedCores, 1u);
    EXPECT_EQ(pinnedHelpers, 0u);
    EXPECT_LE(render::RowBands::defaultHelpers(), 3u);
    EXPECT_LE(render::usableCores(), std::thread::hardware_concurrency());
}

TEST(RowBands, CgroupQuotasBecomeWholeCores) {
    struct Case {
        const char* cpuMax;
        unsigned cores;
    };
    // Quota over period, rounded up: 150000 / 100000 is 1.5 and gives 2, 50000 / 100000 gives 1.
    // Zero stands for no usable limit: "max", empty or unreadable text, or a period of 0.
    for (const Case& c : {Case{"max 100000\n", 0}, Case{"100000 100000\n", 1}, Case{"150000 100000", 2}, Case{"50000 100000", 1},
                          Case{"400000 100000\n", 4}, Case{"", 0}, Case{"garbage", 0}, Case{"200000 0", 0}})
        EXPECT_EQ(render::coresFromCpuMax(c.cpuMax), c.cores) << '"' << c.cpuMax << '"';
    EXPECT_EQ(render::coresFromQuota(-1, 100000), 0u);
    EXPECT_EQ(render::coresFromQuota(250000, 100000), 3u);
}
