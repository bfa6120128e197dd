// What an operator scrapes at /metrics (the Prometheus text format, version 0.0.4). Counting
// costs a few relaxed atomic additions on the thread that answers, with no lock; the gauges
// are read from their owners only when scraped.
#pragma once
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
    SetPublicName,
    SetStanding,
    DeleteAccount,
    Ping,
    Count
};
const char* storeCallLabel(StoreCall c);

inline constexpr std::string_view METRICS_PATH = "/metrics";
inline constexpr const char* METRICS_CONTENT_TYPE = "text/plain; version=0.0.4; charset=utf-8";

/// Durations in fixed buckets, each an atomic count.
class LatencyHistogram {
public:
    static constexpr std::array<double, 14> BOUNDS_SECONDS = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                              0.1,    0.25,  0.5,    1,     2.5,  5,     10};
    void observe(std::chrono::nanoseconds took);
    /// Per bucket (the last one past every bound), not cumulative.
    std::array<std::uint64_t, BOUNDS_SECONDS.size() + 1> counts() const;
    double sumSeconds() const { return static_cast<double>(sumNanos_.load(std::memory_order_relaxed)) * 1e-9; }

private:
    std::array<std::atomic<std::uint64_t>, BOUNDS_SECONDS.size() + 1> counts_{};
    std::atomic<std::uint64_t> sumNanos_{0};
};

class Metrics {
public:
    Metrics();

    void countRequest(Endpoint endpoint, int status, std::chrono::nanoseconds took);
    void countStoreCall(StoreCall call, std::chrono::nanoseconds took, bool failed);
    /// The change feed was just read without error.
    void feedRead();

    /// What the rest of the server reports at scrape time.
    struct Gauges {
        std::size_t hashQueue = 0, hashQueueCapacity = 0;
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

    std::array<std::array<std::atomic<std::uint64_t>, STATUSES>, ENDPOINTS> requests_{};
    std::array<LatencyHistogram, ENDPOINTS> latency_;
    std::array<LatencyHistogram, STORE_CALLS> storeLatency_;
    std::array<std::atomic<std::uint64_t>, STORE_CALLS> storeErrors_{};
    std::atomic<std::int64_t> feedReadAtNanos_;  // steady clock
};

}  // namespace server
