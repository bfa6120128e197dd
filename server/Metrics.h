// What an operator scrapes at /metrics (the Prometheus text format, version 0.0.4). Counting
// costs a few relaxed atomic additions on the thread that answers, with no lock; the gauges
// are read from their owners only when scraped.
#pragma once
#include "server/StripedCounters.h"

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
enum class Endpoint { Account, Leaderboard, Version, Home, Privacy, Campaigns, Play, Health, Metrics, Replay, Other, Malformed, Count };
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
    KeepReplay,
    ProvenReplayOf,
    Ping,
    Count
};
const char* storeCallLabel(StoreCall c);

inline constexpr std::string_view METRICS_PATH = "/metrics";
inline constexpr const char* METRICS_CONTENT_TYPE = "text/plain; version=0.0.4; charset=utf-8";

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
        std::size_t reportQueue = 0, reportQueueCapacity = 0;  // the report lane's
        std::size_t storeQueue = 0, storeQueueCapacity = 0;    // the store lane's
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
