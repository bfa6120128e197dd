// A slow or held store over real HTTP, against SQLite and PostgreSQL: what waits on a store
// read (a ranking the cache misses, the home page, a replay download, /healthz) waits on the
// store lane and is answered 503 in time; everything else is answered as if nothing were wrong.
#include "BackendTest.h"
#include "ForwardingStore.h"
#include "PrometheusText.h"
#include "RawClient.h"
#include "ServerHarness.h"
#include "TestStores.h"

#include "harness/ShutGate.h"
#include "protocol/ServerMessages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace testing_support;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A store whose ranking, replay and health reads stand still while the gate is shut.
class HeldReads : public ForwardingStore {
public:
    using ForwardingStore::ForwardingStore;
    std::vector<server::RankingRow> rowsOf(const std::vector<std::int64_t>& ids) override {
        gate.pass();
        return inner_.rowsOf(ids);
    }
    std::optional<server::KeptReplay> provenReplayOf(const std::string& key) override {
        gate.pass();
        return inner_.provenReplayOf(key);
    }
    bool ping() override {
        gate.pass();
        return inner_.ping();
    }

    ShutGate gate;
};

std::string rankingOf(const std::string& lbt, const std::string& period) {
    return rankingTarget(rankingMessage(lbt, "all", period, 0, 20).dump());
}

const std::string VERSION_TARGET = std::string(online::VERSION_ENDPOINT) + "?appid=" + TEST_APP + "&appver=1.0.0.0&unique=x";

// A request sent now and read later, with how long its answer took.
class Sent {
public:
    Sent(int port, const std::string& target) : client_(port), target_(target), start_(Clock::now()) {
        client_.send(getRequest(target, "Connection: close\r\n"));
    }
    Reply reply(std::chrono::milliseconds wait) {
        if (!got_) {
            got_ = ServerHarness::parseReply(client_.receive(wait));
            took_ = Clock::now() - start_;
        }
        return *got_;
    }
    Clock::duration took() const { return took_; }
    const std::string& target() const { return target_; }

private:
    RawClient client_;
    std::string target_;
    Clock::time_point start_;
    std::optional<Reply> got_;
    Clock::duration took_{};
};

// The answers that need no store read, while it is held: each within `bound`.
void expectTheRestAnswers(ServerHarness& srv, Clock::duration bound) {
    const struct {
        std::string target;
        int status;
    } cases[] = {
        {rankingOf("scores", "all"), 200},  // cached before the store was held
        {VERSION_TARGET, 200},
        {std::string(online::PRIVACY_PAGE_PATH), 200},
        {"/metrics", 200},
        {"/no/such/page", 404},
    };
    for (const auto& c : cases) {
        const auto start = Clock::now();
        EXPECT_EQ(srv.get(c.target).status, c.status) << c.target;
        EXPECT_LT(Clock::now() - start, bound) << c.target;
    }
}

class HeldStore : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        holder_ = std::make_unique<TestStore>(GetParam());
        if (!holder_->store()) GTEST_SKIP() << holder_->skipReason();
        held_ = std::make_unique<HeldReads>(*holder_->store());
        auto c = ServerHarness::defaultConfig();
        c.threads = 1;  // one I/O thread: a store read held on it would hold every connection
        c.storeThreads = 2;
        c.storeQueue = 3;
        c.storeAnswerSeconds = 2.0;
        srv_ = std::make_unique<ServerHarness>(*held_, c);
        ASSERT_EQ(srv_->signup("Ann", "secret1"), "ok");
        ASSERT_EQ(srv_->logupd("Ann", "secret1", 120, 5, 3), "ok");
        ASSERT_EQ(srv_->ranking("scores", "all", "all", 0)["count"], 2);  // now cached
    }
    void TearDown() override {
        if (held_) held_->gate.open();  // the lane's threads must get out before the server stops
        srv_.reset();
        held_.reset();
        holder_.reset();
    }
    /// Both store threads held at the gate by the first two, the rest queued behind them.
    std::vector<std::unique_ptr<Sent>> holdTheStoreWith(const std::vector<std::string>& targets) {
        held_->gate.shut();
        std::vector<std::unique_ptr<Sent>> sent;
        for (const auto& target : targets) {
            sent.push_back(std::make_unique<Sent>(srv_->port(), target));
            if (sent.size() != 2) continue;
            for (int i = 0; i < 500 && held_->gate.waiting() < 2; ++i) std::this_thread::sleep_for(10ms);
            EXPECT_EQ(held_->gate.waiting(), 2) << "both store threads hold a read";
        }
        return sent;
    }
    double scraped(const std::string& name) {
        return parsePrometheusText(srv_->get("/metrics").body).value(name).value_or(-1);
    }

    std::unique_ptr<TestStore> holder_;
    std::unique_ptr<HeldReads> held_;
    std::unique_ptr<ServerHarness> srv_;
};

TEST_P(HeldStore, OnlyWhatWaitsOnItWaitsAndItIsAnswered503InTime) {
    auto waiting = holdTheStoreWith({rankingOf("scores", "week"), rankingOf("richest", "all"), replayDownloadTarget("Ann"), "/healthz",
                                     std::string(online::HOME_PAGE_PATH)});
    // None of these waits for the store: answered well before the held ones are given up.
    expectTheRestAnswers(*srv_, 500ms);
    EXPECT_EQ(srv_->logupd("Ann", "secret1", 130, 6, 4), "ok") << "account reads are not held";

    for (auto& w : waiting) {
        const Reply r = w->reply(10s);
        EXPECT_EQ(r.status, 503) << w->target();
        EXPECT_EQ(r.body, w->target() == "/healthz" ? "store unavailable" : "error") << w->target();
        EXPECT_GE(w->took(), 1900ms) << w->target();
        EXPECT_LT(w->took(), 6s) << w->target();
    }
    EXPECT_TRUE(srv_->logContains("the store did not answer within 2000 ms"));
    EXPECT_EQ(held_->gate.waiting(), 2) << "still held: the 503s did not wait for it";
    EXPECT_EQ(scraped("vantro_store_queue_length"), 0) << "those told 503 wait for nothing";

    // The places of those given up while queued are free again: the next one waits its turn
    // instead of being refused. The late answers are dropped; the store is well again.
    Sent next(srv_->port(), rankingOf("players", "all"));
    std::this_thread::sleep_for(100ms);
    held_->gate.open();
    EXPECT_EQ(next.reply(10s).status, 200);
    EXPECT_FALSE(srv_->logContains("the store queue is full"));
    EXPECT_EQ(srv_->ranking("scores", "all", "week", 0)["count"], 2);
    EXPECT_EQ(srv_->get("/healthz").body, "ok");
    EXPECT_EQ(srv_->get(replayDownloadTarget("Ann")).body, R"({"status":"none"})");
}

TEST_P(HeldStore, TheStoreQueueIsAGaugeAndBeyondItsBoundARequestIsRefusedAtOnce) {
    auto waiting = holdTheStoreWith({"/healthz", "/healthz", "/healthz", "/healthz", "/healthz"});
    double queued = -1;
    for (int i = 0; i < 500 && (queued = scraped("vantro_store_queue_length")) != 3; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(queued, 3) << "two held, three waiting behind them";
    EXPECT_EQ(scraped("vantro_store_queue_capacity"), 3);
    Sent beyond(srv_->port(), rankingOf("players", "all"));
    EXPECT_EQ(beyond.reply(10s).status, 503);
    EXPECT_LT(beyond.took(), 1900ms) << "refused, not left to wait";
    EXPECT_TRUE(srv_->logContains("refused: the store queue is full"));
    for (auto& w : waiting) EXPECT_EQ(w->reply(10s).status, 503);
}

INSTANTIATE_TEST_SUITE_P(Backends, HeldStore, ::testing::Values("sqlite", "postgresql"), backendName);

// A real lock of another client on the accounts: reads stand still inside PostgreSQL, holding
// their connections, and the rest wait at the pool for a bounded time.
TEST(LockedStore, AnExhaustedConnectionPoolAnswers503AfterItsWaitAndTheRestAnswers) {
    TestStore holder("postgresql", 2, 300ms);
    if (!holder.store()) GTEST_SKIP() << holder.skipReason();
    auto c = ServerHarness::defaultConfig();
    c.threads = 1;
    c.storeThreads = 4;
    c.storeAnswerSeconds = 2;
    c.feedIntervalSeconds = 3600;  // the change feed would read the locked table too
    ServerHarness srv(*holder.store(), c);
    ASSERT_EQ(srv.signup("Ann", "secret1"), "ok");
    ASSERT_EQ(srv.logupd("Ann", "secret1", 120, 5, 3), "ok");
    ASSERT_EQ(srv.ranking("scores", "all", "all", 0)["count"], 2);

    HeldTransaction lock(holder.url(), holder.schema(), "LOCK TABLE accounts IN ACCESS EXCLUSIVE MODE");
    std::vector<std::unique_ptr<Sent>> waiting;
    for (const std::string& target :
         {rankingOf("scores", "week"), rankingOf("richest", "all"), rankingOf("players", "all"), replayDownloadTarget("Ann")}) {
        waiting.push_back(std::make_unique<Sent>(srv.port(), target));
    }
    // Both connections wait on the lock inside the database; the health check then finds none.
    const std::string lockWaits =
        "SELECT count(*) FROM pg_stat_activity WHERE " + std::to_string(lock.backendPid()) + " = ANY(pg_blocking_pids(pid))";
    for (int i = 0; i < 500 && sqlValue(holder.url(), holder.schema(), lockWaits) != "2"; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(sqlValue(holder.url(), holder.schema(), lockWaits), "2");
    Sent health(srv.port(), "/healthz");
    expectTheRestAnswers(srv, 1500ms);
    EXPECT_EQ(health.reply(10s).body, "store unavailable");
    EXPECT_GE(health.took(), 250ms);
    EXPECT_LT(health.took(), 2s) << "told after the pool's wait, before the lane's bound";
    for (auto& w : waiting) {
        EXPECT_EQ(w->reply(10s).status, 503) << w->target();
        EXPECT_LT(w->took(), 4s) << w->target();
    }
    EXPECT_TRUE(srv.logContains("no database connection came free within 300 ms"));
    EXPECT_TRUE(srv.logContains("the store did not answer within 2000 ms")) << "two reads stand inside the database";

    lock.release();
    for (int i = 0; i < 100 && srv.get("/healthz").status != 200; ++i) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(srv.ranking("players", "all", "all", 0)["count"], 2);
}

}  // namespace
