// What counting a request costs on the I/O threads, beside what one lock for every request
// would cost, and what working out the client behind a proxy adds. Compare the rows of one
// run: the machine is shared.
#include "server/Metrics.h"
#include "server/TrustedProxies.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <mutex>

namespace {

using namespace std::chrono_literals;

server::Metrics& sharedMetrics() {
    static server::Metrics metrics;
    return metrics;
}

void BM_CountRequest(benchmark::State& state) {
    auto& metrics = sharedMetrics();
    for (auto _ : state) metrics.countRequest(server::Endpoint::Leaderboard, 200, 1200us);
}
BENCHMARK(BM_CountRequest)->Threads(1)->Threads(4)->UseRealTime();

// The baseline: the same two counts behind one mutex, as a registry with a lock would do.
void BM_CountRequestUnderOneLock(benchmark::State& state) {
    static std::mutex mutex;
    static std::uint64_t requests = 0, nanos = 0;
    for (auto _ : state) {
        std::lock_guard lock(mutex);
        ++requests;
        nanos += 1200000;
        benchmark::DoNotOptimize(requests);
    }
}
BENCHMARK(BM_CountRequestUnderOneLock)->Threads(1)->Threads(4)->UseRealTime();

// The first design: the same additions on atomics every thread shares.
void BM_CountRequestOnSharedAtomics(benchmark::State& state) {
    static std::atomic<std::uint64_t> requests{0}, bucket{0}, count{0}, nanos{0};
    for (auto _ : state) {
        requests.fetch_add(1, std::memory_order_relaxed);
        bucket.fetch_add(1, std::memory_order_relaxed);
        count.fetch_add(1, std::memory_order_relaxed);
        nanos.fetch_add(1200000, std::memory_order_relaxed);
    }
}
BENCHMARK(BM_CountRequestOnSharedAtomics)->Threads(1)->Threads(4)->UseRealTime();

void BM_ClientAddress(benchmark::State& state) {
    std::string error;
    const server::TrustedProxies proxies(*server::AddressRanges::parse("10.0.0.0/8,fd00::/8", error));
    const std::string peer = state.range(0) ? "10.0.0.5" : "192.0.2.1";
    for (auto _ : state) benchmark::DoNotOptimize(proxies.clientAddress(peer, "198.51.100.1, 203.0.113.7, 10.0.0.2"));
    state.SetLabel(state.range(0) ? "via a trusted proxy" : "untrusted peer");
}
BENCHMARK(BM_ClientAddress)->Arg(0)->Arg(1);

void BM_RenderScrape(benchmark::State& state) {
    server::Metrics metrics;
    for (int e = 0; e < static_cast<int>(server::Endpoint::Count); ++e) {
        for (int code : {200, 404, 429}) metrics.countRequest(static_cast<server::Endpoint>(e), code, 3ms);
    }
    for (int c = 0; c < static_cast<int>(server::StoreCall::Count); ++c)
        metrics.countStoreCall(static_cast<server::StoreCall>(c), 1ms, false);
    for (auto _ : state) benchmark::DoNotOptimize(metrics.render({}));
}
BENCHMARK(BM_RenderScrape);

}  // namespace

BENCHMARK_MAIN();
