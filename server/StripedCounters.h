// Counters cheap enough for every request on every I/O thread, and latency histograms made
// of them.
#pragma once
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace server {

/// `N` counters kept once per group of threads, each group on cache lines of its own: an
/// I/O thread's increment never waits for a line another one is writing. A read adds the
/// groups up.
template <std::size_t N>
class StripedCounters {
public:
    static constexpr std::size_t STRIPES = 16;
    void add(std::size_t i, std::uint64_t n) { stripes_[stripeOfThisThread()].values[i].fetch_add(n, std::memory_order_relaxed); }
    std::uint64_t read(std::size_t i) const {
        std::uint64_t sum = 0;
        for (const auto& s : stripes_) sum += s.values[i].load(std::memory_order_relaxed);
        return sum;
    }

private:
    static std::size_t stripeOfThisThread() {
        static std::atomic<std::size_t> next{0};
        thread_local const std::size_t mine = next.fetch_add(1, std::memory_order_relaxed) % STRIPES;
        return mine;
    }
    struct alignas(64) Stripe {
        std::array<std::atomic<std::uint64_t>, N> values{};
    };
    std::array<Stripe, STRIPES> stripes_{};
};

/// Durations in fixed buckets, for `N` label values at once.
template <std::size_t N>
class LatencyHistograms {
public:
    static constexpr std::array<double, 14> BOUNDS_SECONDS = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                              0.1,    0.25,  0.5,    1,     2.5,  5,     10};
    static constexpr std::size_t BUCKETS = BOUNDS_SECONDS.size() + 1;  // the last one past every bound

    void observe(std::size_t which, std::chrono::nanoseconds took) {
        const double seconds = std::chrono::duration<double>(took).count();
        std::size_t b = 0;
        while (b < BOUNDS_SECONDS.size() && seconds > BOUNDS_SECONDS[b]) ++b;
        counters_.add(which * SLOTS + b, 1);
        counters_.add(which * SLOTS + BUCKETS, static_cast<std::uint64_t>(std::max<std::int64_t>(0, took.count())));
    }
    /// Per bucket, not cumulative.
    std::array<std::uint64_t, BUCKETS> counts(std::size_t which) const {
        std::array<std::uint64_t, BUCKETS> out{};
        for (std::size_t b = 0; b < BUCKETS; ++b) out[b] = counters_.read(which * SLOTS + b);
        return out;
    }
    double sumSeconds(std::size_t which) const { return static_cast<double>(counters_.read(which * SLOTS + BUCKETS)) * 1e-9; }

private:
    static constexpr std::size_t SLOTS = BUCKETS + 1;  // the buckets and the sum in nanoseconds
    StripedCounters<N * SLOTS> counters_;
};

}  // namespace server
