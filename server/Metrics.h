// What an operator scrapes at /metrics (the Prometheus text format, version 0.0.4). Counting
// costs a few relaxed atomic additions on the thread that answers, with no lock; the gauges
// are read from their owners only when scraped.
#pragma once
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

/// Requests are counted by what they asked for, never by the raw path (a scan of random
/// paths would otherwise grow the series without end).
enum class Endpoint { Account, Leaderboard, Version, Home, Privacy, Campaigns, Health, Metrics, Other, Malformed, Count };
Endpoint endpointOf(std::string_view path);
const char* endpointLabel(Endpoint e);

/// The store's calls, for their latency and errors.
enum class StoreCall {
    CreateAccount,
    FindAccount,
    UpdateTotals,
    TopRows,
    RowsOf,
    ChangesSince,
    ListAccounts,
    AccountRecord,
    CountAccounts,
    SetPublicName,
    SetStanding,
    DeleteAccount,
    Ping,
    Count
};
const char* storeCallLabel(StoreCall c);

inline constexpr std::string_view METRICS_PATH = "/metrics";
inline constexpr const char* METRICS_CONTENT_TYPE = "text/plain; version=0.0.4; charset=utf-8";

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

class Metrics {
public:
    Metrics();

    void countRequest(Endpoint endpoint, int status, std::chrono::nanoseconds took);
    /// A request refused before it could be read: counted, with no duration to tell.
    void countUnread(int status);
    void countStoreCall(StoreCall call, std::chrono::nanoseconds took, bool failed);
    /// The change feed was just read without error.
    void feedRead();

    /// What the rest of the server reports at scrape time.
    struct Gauges {
        std::size_t hashQueue = 0, hashQueueCapacity = 0;
        std::int64_t accounts = -1;  // -1: not counted yet
        std::int64_t rankedAccounts = 0;
        std::int64_t revision = 0;  // the newest store revision applied
        int openConnections = 0;
        std::uint64_t limitedByAddress = 0, limitedByAccountAndAddress = 0, limitedByAccount = 0;
    };
    std::string render(const Gauges& gauges) const;

    /// The status codes counted one by one; others are counted as "other".
    static constexpr std::array<int, 13> STATUS_CODES = {200, 302, 304, 400, 403, 404, 405, 408, 413, 429, 431, 500, 503};

private:
    static constexpr std::size_t ENDPOINTS = static_cast<std::size_t>(Endpoint::Count);
    static constexpr std::size_t STORE_CALLS = static_cast<std::size_t>(StoreCall::Count);
    static constexpr std::size_t STATUSES = STATUS_CODES.size() + 1;

    StripedCounters<ENDPOINTS * STATUSES> requests_;
    LatencyHistograms<ENDPOINTS> latency_;
    LatencyHistograms<STORE_CALLS> storeLatency_;
    StripedCounters<STORE_CALLS> storeErrors_;
    std::atomic<std::int64_t> feedReadAtNanos_;  // steady clock
};

}  // namespace server
