/*
 * Counts requests and store calls by fixed array positions and turns the totals into Prometheus
 * text when scraped. The count methods map an endpoint, status or store call to a slot and add to
 * it, while render walks the same slots and uses the same positions to find the label texts.
 * Values owned by the rest of the server arrive in Gauges at scrape time. The change feed's age is
 * worked out from the time feedRead last stored.
 */
#include "server/Metrics.h"

#include "protocol/ServerMessages.h"
#include "server/Campaigns.h"
#include "server/WebGame.h"

#include <prometheus/metric_family.h>
#include <prometheus/text_serializer.h>

#include <limits>
#include <sstream>
#include <vector>

namespace server {
namespace {

using Family = prometheus::MetricFamily;
using Sample = prometheus::ClientMetric;

// Indexed by the numeric value of Endpoint, so the order must match the enum exactly.
constexpr const char* ENDPOINT_LABELS[] = {"account", "leaderboard", "version", "home",  "privacy",  "campaigns",
                                           "play",    "healthz",     "metrics", "replay", "other", "malformed"};
// Catches a missing or surplus label, but not two labels in the wrong order.
static_assert(std::size(ENDPOINT_LABELS) == static_cast<size_t>(Endpoint::Count));

// Same rule as above, for StoreCall: a value inserted in the middle of the enum needs its label at
// the same position.
constexpr const char* STORE_CALL_LABELS[] = {
    "create_account", "find_account",   "update_totals",   "top_rows",     "rows_of",        "changes_since", "list_accounts",
    "account_record", "count_accounts", "set_public_name", "set_standing", "delete_account", "keep_replay", "proven_replay_of", "ping"};
static_assert(std::size(STORE_CALL_LABELS) == static_cast<size_t>(StoreCall::Count));

// The steady clock does not jump when the system time is set, so differences between two readings
// are real elapsed time. The number means nothing outside this process.
std::int64_t steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A code that is not listed gets the index one past the end, which is the extra slot that STATUSES
// reserves for "other".
size_t statusIndex(int status) {
    for (size_t i = 0; i < Metrics::STATUS_CODES.size(); ++i) {
        if (Metrics::STATUS_CODES[i] == status) return i;
    }
    return Metrics::STATUS_CODES.size();
}

Family family(const char* name, const char* help, prometheus::MetricType type) {
    Family f;
    f.name = name;
    f.help = help;
    f.type = type;
    return f;
}

Sample gauge(double value, std::vector<Sample::Label> labels = {}) {
    Sample s;
    s.label = std::move(labels);
    s.gauge.value = value;
    return s;
}

Family singleGauge(const char* name, const char* help, std::size_t value) {
    Family f = family(name, help, prometheus::MetricType::Gauge);
    f.metric.push_back(gauge(static_cast<double>(value)));
    return f;
}

Sample counter(double value, std::vector<Sample::Label> labels = {}) {
    Sample s;
    s.label = std::move(labels);
    s.counter.value = value;
    return s;
}

// Series of a histogram that has seen nothing yet are left out, as client libraries do
// until a label value is first used.
template <std::size_t N>
void addHistogram(Family& f, const LatencyHistograms<N>& h, std::size_t which, std::vector<Sample::Label> labels) {
    using H = LatencyHistograms<N>;
    // These are counts per bucket, whereas the Prometheus format wants each bucket to include all
    // smaller ones: counts of 2, 0, 3 are written as 2, 2, 5.
    const auto counts = h.counts(which);
    Sample s;
    s.label = std::move(labels);
    std::uint64_t cumulative = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        cumulative += counts[i];
        // The bucket after the last bound takes everything slower, so its upper limit is infinity.
        const double bound = i < H::BOUNDS_SECONDS.size() ? H::BOUNDS_SECONDS[i] : std::numeric_limits<double>::infinity();
        s.histogram.bucket.push_back({cumulative, bound});
    }
    if (cumulative == 0) return;
    // Taken from the same counts as the buckets, so the total equals the last bucket even if
    // requests are being recorded meanwhile. The sum is read separately and may differ by an
    // observation or so.
    s.histogram.sample_count = cumulative;
    s.histogram.sample_sum = h.sumSeconds(which);
    f.metric.push_back(std::move(s));
}

}  // namespace

// The first match wins, so the order matters if paths overlap. Most paths must match exactly;
// campaigns and the web game match by prefix, since rfind with position 0 tests only the start of
// the path. Whatever matches nothing becomes Other, and Malformed is never returned.
Endpoint endpointOf(std::string_view path) {
    if (path == online::ACCOUNT_ENDPOINT) return Endpoint::Account;
    if (path == online::LEADERBOARD_ENDPOINT) return Endpoint::Leaderboard;
    if (path == online::VERSION_ENDPOINT) return Endpoint::Version;
    if (path == online::HOME_PAGE_PATH || path == "/mobile/vantro") return Endpoint::Home;
    if (path == online::PRIVACY_PAGE_PATH) return Endpoint::Privacy;
    if (path.rfind(Campaigns::PREFIX, 0) == 0) return Endpoint::Campaigns;
    // The path without its last character is accepted as well, but only as an exact match.
    if (path.rfind(WEB_GAME_PATH, 0) == 0 || path == WEB_GAME_PATH.substr(0, WEB_GAME_PATH.size() - 1)) return Endpoint::Play;
    if (path == "/healthz") return Endpoint::Health;
    if (path == METRICS_PATH) return Endpoint::Metrics;
    if (path == online::REPLAY_UPLOAD_ENDPOINT || path == online::REPLAY_DOWNLOAD_ENDPOINT) return Endpoint::Replay;
    return Endpoint::Other;
}

// No range check: passing Count would read past the end of the table, and the same holds for
// storeCallLabel.
const char* endpointLabel(Endpoint e) { return ENDPOINT_LABELS[static_cast<size_t>(e)]; }
const char* storeCallLabel(StoreCall c) { return STORE_CALL_LABELS[static_cast<size_t>(c)]; }

// Starting from the time of construction makes the lag grow from about zero until the first feed
// read, instead of showing the clock's whole reading.
Metrics::Metrics() : feedReadAtNanos_(steadyNanos()) {}

void Metrics::countRequest(Endpoint endpoint, int status, std::chrono::nanoseconds took) {
    const auto e = static_cast<size_t>(endpoint);
    // The table is flattened with one row of STATUSES slots per endpoint. With 13 listed codes a
    // row has 14 slots, so a 404 on Leaderboard (row 1, code index 5) lands in slot 1 * 14 + 5 =
    // 19.
    requests_.add(e * STATUSES + statusIndex(status), 1);
    latency_.observe(e, took);
}

// Uses the Malformed row and leaves the latency histogram alone, so these requests appear in the
// totals but not in the durations.
void Metrics::countUnread(int status) { requests_.add(static_cast<size_t>(Endpoint::Malformed) * STATUSES + statusIndex(status), 1); }

void Metrics::countStoreCall(StoreCall call, std::chrono::nanoseconds took, bool failed) {
    const auto c = static_cast<size_t>(call);
    storeLatency_.observe(c, took);
    // The latency above is recorded for failed calls too, so errors are a subset of the calls
    // counted there.
    if (failed) storeErrors_.add(c, 1);
}

// Relaxed order is enough because the timestamp stands alone: no other data is published through
// it.
void Metrics::feedRead() { feedReadAtNanos_.store(steadyNanos(), std::memory_order_relaxed); }

std::string Metrics::render(const Gauges& g) const {
    using prometheus::MetricType;
    std::vector<Family> all;

    Family requests = family("vantro_http_requests_total", "Requests answered, by endpoint and HTTP status.", MetricType::Counter);
    for (size_t e = 0; e < ENDPOINTS; ++e) {
        for (size_t s = 0; s < STATUSES; ++s) {
            const auto n = requests_.read(e * STATUSES + s);
            // Combinations never seen are left out, which keeps up to 168 possible series (12
            // endpoints by 14 statuses) down to those in use.
            if (n == 0) continue;
            const std::string code = s < STATUS_CODES.size() ? std::to_string(STATUS_CODES[s]) : "other";
            requests.metric.push_back(counter(static_cast<double>(n), {{"code", code}, {"endpoint", ENDPOINT_LABELS[e]}}));
        }
    }
    all.push_back(std::move(requests));

    Family latency =
        family("vantro_http_request_duration_seconds",
               "From a request's head being read to its answer handed to the connection, hash queue included.", MetricType::Histogram);
    for (size_t e = 0; e < ENDPOINTS; ++e) addHistogram(latency, latency_, e, {{"endpoint", ENDPOINT_LABELS[e]}});
    all.push_back(std::move(latency));

    Family limited = family("vantro_rate_limited_total", "Account requests refused by a rate limit, by limit.", MetricType::Counter);
    // These three are written even at zero, unlike the request counts, so each series exists from
    // the first scrape.
    limited.metric.push_back(counter(static_cast<double>(g.limitedByAddress), {{"limit", "address"}}));
    limited.metric.push_back(counter(static_cast<double>(g.limitedByAccountAndAddress), {{"limit", "account_address_failures"}}));
    limited.metric.push_back(counter(static_cast<double>(g.limitedByAccount), {{"limit", "account_failures"}}));
    all.push_back(std::move(limited));

    all.push_back(singleGauge("vantro_hash_queue_length", "Account requests waiting for a password hashing thread.", g.hashQueue));
    all.push_back(singleGauge("vantro_hash_queue_capacity", "Waiting account requests beyond which new ones are refused (503).",
                              g.hashQueueCapacity));
    all.push_back(singleGauge("vantro_report_queue_length", "Score reports waiting to be checked against the remembered digests.",
                              g.reportQueue));
    all.push_back(singleGauge("vantro_report_queue_capacity", "Waiting score reports beyond which new ones are refused (503).",
                              g.reportQueueCapacity));
    all.push_back(singleGauge("vantro_store_queue_length",
                              "Requests waiting for a store read (rankings the cache misses, replay downloads, health checks).",
                              g.storeQueue));
    all.push_back(singleGauge("vantro_store_queue_capacity", "Requests waiting for a store read beyond which new ones are refused (503).",
                              g.storeQueueCapacity));

    Family storeErrors = family("vantro_store_errors_total", "Store calls that failed, by call.", MetricType::Counter);
    Family storeLatency = family("vantro_store_call_duration_seconds", "Time spent in store calls, by call.", MetricType::Histogram);
    // One pass fills both families. An error counter is written even at zero, while addHistogram
    // skips a call that has not been made yet.
    for (size_t c = 0; c < STORE_CALLS; ++c) {
        storeErrors.metric.push_back(counter(static_cast<double>(storeErrors_.read(c)), {{"call", STORE_CALL_LABELS[c]}}));
        addHistogram(storeLatency, storeLatency_, c, {{"call", STORE_CALL_LABELS[c]}});
    }
    all.push_back(std::move(storeErrors));
    all.push_back(std::move(storeLatency));

    Family stored = family("vantro_accounts", "Accounts in the store, banned ones included (counted every 30 seconds).", MetricType::Gauge);
    // A negative number means no count has been made, so no sample is written rather than a
    // misleading -1 or 0.
    if (g.accounts >= 0) stored.metric.push_back(gauge(static_cast<double>(g.accounts)));
    all.push_back(std::move(stored));
    Family accounts =
        family("vantro_ranked_accounts", "Accounts on the all-time rankings (reported totals, not banned or deleted).", MetricType::Gauge);
    accounts.metric.push_back(gauge(static_cast<double>(g.rankedAccounts)));
    all.push_back(std::move(accounts));

    Family lag = family("vantro_change_feed_lag_seconds",
                        "Seconds since this process last read the store's change feed without error (grows while reading fails).",
                        MetricType::Gauge);
    // Nanoseconds to seconds: 2,500,000,000 becomes 2.5.
    const double lagSeconds = static_cast<double>(steadyNanos() - feedReadAtNanos_.load(std::memory_order_relaxed)) * 1e-9;
    // Another thread may call feedRead between the two readings above and store a later time than
    // the one subtracted from; the result is then held at zero.
    lag.metric.push_back(gauge(std::max(0.0, lagSeconds)));
    all.push_back(std::move(lag));
    Family revision =
        family("vantro_change_feed_revision", "The newest store revision this process has applied; processes sharing a store compare it.",
               MetricType::Gauge);
    revision.metric.push_back(gauge(static_cast<double>(g.revision)));
    all.push_back(std::move(revision));

    Family connections = family("vantro_open_connections", "Client connections open now.", MetricType::Gauge);
    connections.metric.push_back(gauge(g.openConnections));
    all.push_back(std::move(connections));

    Family build = family("vantro_build_info", "The running version (always 1).", MetricType::Gauge);
    // The information is in the label; the value 1 only gives the series something to carry.
    build.metric.push_back(gauge(1, {{"version", VANTRO_VERSION}}));
    all.push_back(std::move(build));

    std::ostringstream out;
    // Families are written in the order they were added to the list.
    prometheus::TextSerializer().Serialize(out, all);
    return out.str();
}

}  // namespace server
