// /metrics as an operator's Prometheus reads it: the format's rules, the figures after known
// traffic, who may read it, and a real Prometheus scraping it where one is installed.
#include "ExternalProgram.h"
#include "ForwardingStore.h"
#include "PrometheusText.h"
#include "RawClient.h"
#include "ServerHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

// Every scrape in these tests goes through here, so each one also checks the content type and the
// text format. The checks are EXPECTs because a fatal ASSERT cannot be used in a function that
// returns a value; with no response the caller gets an empty scrape.
PrometheusScrape scrape(ServerHarness& srv) {
    httplib::Client client("127.0.0.1", srv.port());
    auto res = client.Get("/metrics");
    EXPECT_TRUE(res);
    if (!res) return {};
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
    auto parsed = parsePrometheusText(res->body);
    for (const auto& e : parsed.errors) ADD_FAILURE() << e;
    return parsed;
}

TEST(Metrics, TheScrapeKeepsTheFormatsRulesAndCountsWhatHappened) {
    TestStore store("sqlite");
    auto config = ServerHarness::defaultConfig();
    // Three account requests fit: ann's signup, her report and bob's signup. Carl's is the fourth
    // and gets 429.
    config.loginsPerMinutePerAddress = config.loginBurstPerAddress = 3;
    // Recounting every 50 ms lets the wait for vantro_accounts below end quickly.
    config.accountCountSeconds = 0.05;
    ServerHarness srv(*store.store(), config);
    ASSERT_EQ(srv.signup("ann", "secret1"), "ok");
    ASSERT_EQ(srv.logupd("ann", "secret1", 100, 5, 3), "ok");
    ASSERT_EQ(srv.signup("bob", "secret1"), "ok");
    // Sent through account() so that the status itself can be checked.
    ASSERT_EQ(srv.account(signupMessage("carl", "secret1")).status, 429);
    EXPECT_EQ(srv.get("/healthz").status, 200);
    EXPECT_EQ(srv.get("/no/such/page?x=1").status, 404);
    EXPECT_EQ(srv.get("/mobile/vantro/").status, 200);
    // The oversize head is refused before a path is known, so it is counted under the malformed
    // endpoint.
    RawClient huge(srv.port());
    huge.send("GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(64 * 1024, 'a') + "\r\n\r\n");
    EXPECT_EQ(huge.receive(5s).rfind("HTTP/1.1 431", 0), 0u);

    // The accounts are counted on the feed's thread, now and then.
    for (int i = 0; i < 200 && scrape(srv).value("vantro_accounts") != 2.0; ++i) std::this_thread::sleep_for(10ms);
    // The polling above has scraped an unknown number of times, so the metrics endpoint's own
    // count is not fixed here; the end of the test compares two scrapes instead.
    const auto s = scrape(srv);
    EXPECT_EQ(s.types.at("vantro_http_requests_total"), "counter");
    EXPECT_EQ(s.types.at("vantro_http_request_duration_seconds"), "histogram");
    EXPECT_EQ(s.types.at("vantro_store_call_duration_seconds"), "histogram");
    EXPECT_EQ(s.types.at("vantro_hash_queue_length"), "gauge");
    // at() throws for a metric that has a type but no help text, so a missing text fails the test
    // just as an empty one does.
    for (const auto& [name, type] : s.types) EXPECT_FALSE(s.help.at(name).empty()) << name;

    const struct {
        const char* endpoint;
        const char* code;
        double count;
    } requests[] = {{"account", "200", 3}, {"account", "429", 1}, {"healthz", "200", 1},
                    {"other", "404", 1},   {"home", "200", 1},    {"malformed", "431", 1}};
    for (const auto& r : requests) {
        EXPECT_EQ(s.value("vantro_http_requests_total", {{"endpoint", r.endpoint}, {"code", r.code}}), r.count)
            << r.endpoint << " " << r.code;
    }
    // The duration histogram is looked up by endpoint alone, so the 429 counts along with the
    // three 200s: 3 + 1 = 4.
    EXPECT_EQ(s.value("vantro_http_request_duration_seconds_count", {{"endpoint", "account"}}), 4);
    EXPECT_GT(s.value("vantro_http_request_duration_seconds_sum", {{"endpoint", "account"}}).value_or(0), 0);
    // value() is empty when the series does not exist, which differs from a series at 0.
    EXPECT_FALSE(s.value("vantro_http_request_duration_seconds_count", {{"endpoint", "malformed"}})) << "unread: no duration";
    EXPECT_EQ(s.value("vantro_rate_limited_total", {{"limit", "address"}}), 1);
    // An empty optional does not equal 0, so this also requires the series to be there before its
    // first event.
    EXPECT_EQ(s.value("vantro_rate_limited_total", {{"limit", "account_failures"}}), 0);
    EXPECT_EQ(s.value("vantro_hash_queue_length"), 0);
    EXPECT_EQ(s.value("vantro_hash_queue_capacity"), static_cast<double>(config.hashQueue));
    EXPECT_EQ(s.value("vantro_report_queue_length"), 0);
    EXPECT_EQ(s.value("vantro_report_queue_capacity"), static_cast<double>(config.reportQueue));
    // Ann and bob; carl was turned away before the store was asked.
    EXPECT_EQ(s.value("vantro_store_call_duration_seconds_count", {{"call", "create_account"}}), 2);
    EXPECT_EQ(s.value("vantro_store_errors_total", {{"call", "create_account"}}), 0);
    EXPECT_EQ(s.value("vantro_accounts"), 2);
    EXPECT_EQ(s.value("vantro_ranked_accounts"), 1) << "ann reported totals; bob did not";
    // The fallback 99 makes a missing series fail this upper bound, as 0 does for the lower bounds
    // around it.
    EXPECT_LT(s.value("vantro_change_feed_lag_seconds").value_or(99), 5);
    EXPECT_GE(s.value("vantro_change_feed_revision").value_or(0), 1);
    EXPECT_GE(s.value("vantro_open_connections").value_or(0), 1) << "the scrape's own";
    // A label taken from the raw path would let any client create new series without end, one for
    // each path it makes up.
    EXPECT_FALSE(s.value("vantro_http_requests_total", {{"endpoint", "/no/such/page"}})) << "no raw paths as labels";

    const double scrapes = s.value("vantro_http_requests_total", {{"endpoint", "metrics"}, {"code", "200"}}).value_or(0);
    const auto again = scrape(srv);
    // A scrape does not contain itself: the second shows one more than the first because the first
    // has been counted by then.
    EXPECT_EQ(again.value("vantro_http_requests_total", {{"endpoint", "metrics"}, {"code", "200"}}), scrapes + 1) << "the last scrape";
}

TEST(Metrics, RequestsAreCountedByWhatTheyAskedFor) {
    // The near misses matter most: "/play" and what lies under "/play/" are Play but "/playground"
    // is not, and "/metrics/x" is not Metrics. Paths that match nothing, the empty one included,
    // share Other.
    const struct {
        const char* path;
        server::Endpoint endpoint;
    } cases[] = {
        {"/activate/mobile_account.php", server::Endpoint::Account},
        {"/activate/lb.php", server::Endpoint::Leaderboard},
        {"/versioncheck/mobile.php", server::Endpoint::Version},
        {"/mobile/vantro/", server::Endpoint::Home},
        {"/mobile/vantro", server::Endpoint::Home},
        {"/mobile/privacy-vantro.html", server::Endpoint::Privacy},
        {"/ads/campaigns.json", server::Endpoint::Campaigns},
        {"/play/", server::Endpoint::Play},
        {"/play", server::Endpoint::Play},
        {"/play/vantro.wasm", server::Endpoint::Play},
        {"/playground", server::Endpoint::Other},
        {"/healthz", server::Endpoint::Health},
        {"/metrics", server::Endpoint::Metrics},
        {"/metrics/x", server::Endpoint::Other},
        {"/wp-login.php", server::Endpoint::Other},
        {"", server::Endpoint::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(server::endpointOf(c.path), c.endpoint) << c.path;
}

// Fails in the two ways a store can: findAccount throws, while ping returns false once the switch
// is set. The remaining calls reach the real store, so the server starts and runs normally.
class FailingStore : public ForwardingStore {
public:
    using ForwardingStore::ForwardingStore;
    std::optional<server::AccountAuth> findAccount(const std::string&) override { throw server::StoreError("the disk is gone"); }
    bool ping() override { return !failPing; }
    // Atomic because the test sets it while the server's threads may be reading it.
    std::atomic<bool> failPing{false};
};

TEST(Metrics, StoreFailuresAreCounted) {
    TestStore holder("sqlite");
    FailingStore store(*holder.store());
    ServerHarness srv(store);
    // Ann was never signed up, which does not matter: the lookup throws before it could say so.
    EXPECT_EQ(srv.logupd("ann", "secret1", 1, 1, 1), "") << "answered 500";
    // Set only once the server is up, so that the health check below is the one ping counted as
    // failed.
    store.failPing = true;
    EXPECT_EQ(srv.get("/healthz").status, 503);
    const auto s = scrape(srv);
    EXPECT_EQ(s.value("vantro_store_errors_total", {{"call", "find_account"}}), 1);
    EXPECT_EQ(s.value("vantro_store_errors_total", {{"call", "ping"}}), 1);
    EXPECT_EQ(s.value("vantro_http_requests_total", {{"endpoint", "account"}, {"code", "500"}}), 1);
}

// Connection: close lets receive end when the server hangs up instead of waiting out the 5 s. The
// first 12 characters are exactly the version and the status, as in "HTTP/1.1 403".
std::string forwardedGet(int port, const std::string& from, const std::string& forwardedFor) {
    RawClient client(port, from);
    client.send(getRequest("/metrics", "X-Forwarded-For: " + forwardedFor + "\r\nConnection: close\r\n"));
    return client.receive(5s).substr(0, 12);
}

TEST(Metrics, OnlyTheConfiguredClientsMayReadThem) {
    TestStore store("sqlite");
    {
        // The braces end this server before the second one opens on the same store.
        ServerHarness srv(*store.store());
        EXPECT_EQ(srv.getFrom("127.0.0.2", "/metrics").status, 200) << "by default anyone on this machine";
    }
    auto config = ServerHarness::defaultConfig();
    config.metricsFrom = addressRanges("127.0.0.1/32");
    config.trustedProxies = server::TrustedProxies(addressRanges("127.0.0.3"));
    ServerHarness srv(*store.store(), config);
    EXPECT_EQ(srv.getFrom("127.0.0.1", "/metrics").status, 200);
    EXPECT_EQ(srv.getFrom("127.0.0.2", "/metrics").status, 403);
    EXPECT_TRUE(srv.logContains("metrics query from 127.0.0.2 refused"));
    // Through our proxy, what counts is who the proxy serves, not the proxy's own address.
    EXPECT_EQ(forwardedGet(srv.port(), "127.0.0.3", "203.0.113.9"), "HTTP/1.1 403");
    // The same proxy gets the opposite answer from the line above, since only the address it
    // forwards has changed.
    EXPECT_EQ(forwardedGet(srv.port(), "127.0.0.3", "127.0.0.1"), "HTTP/1.1 200");
    EXPECT_EQ(forwardedGet(srv.port(), "127.0.0.2", "127.0.0.1"), "HTTP/1.1 403") << "a stranger's header is not believed";
}

// One value of a PromQL query to the Prometheus on `port`, or nullopt.
std::optional<double> query(int port, const std::string& promql) {
    httplib::Client api("127.0.0.1", port);
    // A short limit, because the caller polls while Prometheus may not be listening yet.
    api.set_connection_timeout(1);
    auto res = api.Get("/api/v1/query", httplib::Params{{"query", promql}}, httplib::Headers{});
    if (!res || res->status != 200) return std::nullopt;
    // With exceptions turned off, bad JSON gives a discarded value, which is_object() rejects.
    auto j = nlohmann::json::parse(res->body, nullptr, false);
    // An empty result is normal before the first scrape; nullopt tells the caller to ask again.
    if (!j.is_object() || !j["data"]["result"].is_array() || j["data"]["result"].empty()) return std::nullopt;
    // Prometheus gives a sample as a pair of time and text, such as [1700000000.1, "1"], so index
    // 1 is converted from a string.
    return std::stod(j["data"]["result"][0]["value"][1].get<std::string>());
}

// Debian's Prometheus scrapes the server once; it turns down a malformed scrape (up 0).
TEST(Metrics, PrometheusScrapesThem) {
    if (findProgram("prometheus").empty()) GTEST_SKIP() << "prometheus is not installed";
    TestStore store("sqlite");
    ServerHarness srv(*store.store());
    // Gives the healthz counter and its histogram something to show when they are queried at the
    // end.
    ASSERT_EQ(srv.get("/healthz").status, 200);
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Prometheus starts. A 1 s interval brings the first sample soon, and Prometheus does not
    // accept a timeout longer than the interval.
    std::ofstream(dir.path() + "/prometheus.yml") << "global:\n  scrape_interval: 1s\n  scrape_timeout: 1s\n"
                                                  << "scrape_configs:\n  - job_name: vantro\n    static_configs:\n"
                                                  << "      - targets: ['127.0.0.1:" << srv.port() << "']\n";
    // Declared after dir and srv, so on any way out the process is ended before the folder and the
    // server it uses are destroyed.
    std::unique_ptr<ExternalProgram> prometheus;
    std::optional<double> up;
    int port = 0;
    // A port free a moment ago may be taken by the time it binds: then another one.
    for (int attempt = 0; attempt < 3 && !up; ++attempt) {
        port = freeLoopbackPort();
        // Each attempt truncates prometheus.out, so the text searched below comes from this
        // attempt and not an earlier one.
        prometheus = std::make_unique<ExternalProgram>(
            std::vector<std::string>{"prometheus", "--config.file=" + dir.path() + "/prometheus.yml",
                                     "--storage.tsdb.path=" + dir.path() + "/data",
                                     "--web.listen-address=127.0.0.1:" + std::to_string(port), "--log.level=warn"},
            dir.path() + "/prometheus.out");
        const auto giveUp = std::chrono::steady_clock::now() + 30s;
        // Ends on an answer, on the program's exit or after 30 s. An up of 0 is an answer as well:
        // it ends the wait and then fails the ASSERT below, which is how a rejected scrape shows.
        while (!up && prometheus->running() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(200ms);
            up = query(port, "up{job=\"vantro\"}");
        }
        // Another try makes sense only when the program has exited and its output blames the port;
        // any other outcome would just repeat itself.
        if (up || prometheus->running() || prometheus->output().find("address already in use") == std::string::npos) break;
    }
    // An early exit for another reason skips the test. A Prometheus that still runs but gave no
    // answer goes on to the ASSERT and fails, as an empty up does not equal 1.0.
    if (!up && !prometheus->running()) GTEST_SKIP() << "prometheus does not run here: " << prometheus->output();
    ASSERT_EQ(up, 1.0) << prometheus->output();
    EXPECT_GE(query(port, "vantro_http_requests_total{endpoint=\"healthz\",code=\"200\"}").value_or(0), 1.0);
    // No one has reported totals here, so 0 is a good value; the fallback -1 sets a missing series
    // apart from it.
    EXPECT_GE(query(port, "vantro_ranked_accounts").value_or(-1), 0.0);
    // sum() folds whatever series match into one, as query() reads just the first result.
    EXPECT_GE(query(port, "sum(vantro_http_request_duration_seconds_count{endpoint=\"healthz\"})").value_or(0), 1.0);
    prometheus->stop();
}

}  // namespace
