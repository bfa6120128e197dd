// An "ok" means stored: clients write while the PostgreSQL server is killed, and after it
// recovers every acknowledged signup and update is there.
#include "PostgresCluster.h"
#include "ServerHarness.h"

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

struct Acknowledged {
    std::mutex mutex;
    std::vector<std::string> signups;
    std::map<std::string, long long> scores;  // the last score answered "ok", by login
};

// One client: signs up accounts of its own and reports ever higher scores for them.
void writeUntil(ServerHarness& srv, int client, int cycle, const std::atomic<bool>& stop, Acknowledged& acked) {
    for (int k = 0; !stop; ++k) {
        const std::string login = "c" + std::to_string(cycle) + "x" + std::to_string(client) + "x" + std::to_string(k);
        if (srv.signup(login, "secret1") != "ok") {
            std::this_thread::sleep_for(20ms);  // the database is down
            continue;
        }
        {
            std::lock_guard lock(acked.mutex);
            acked.signups.push_back(login);
        }
        for (long long score = 1; score <= 3 && !stop; ++score) {
            if (srv.logupd(login, "secret1", score * 10, score, score) != "ok") break;
            std::lock_guard lock(acked.mutex);
            acked.scores[login] = score * 10;
        }
    }
}

TEST(PostgresCrash, LosesNoAcknowledgedWrite) {
    // The WAL writer waits its longest: a commit acknowledged before it is flushed is lost.
    PostgresCluster cluster("-c wal_writer_delay=10000ms");
    if (!cluster.available()) GTEST_SKIP() << cluster.why();
    auto config = ServerHarness::defaultConfig();
    config.loginBurstPerAddress = config.loginsPerMinutePerAddress = 1e9;
    config.concurrentHashes = 4;
    Acknowledged acked;
    constexpr int CYCLES = 3, CLIENTS = 6;
    for (int cycle = 0; cycle < CYCLES; ++cycle) {
        auto store = server::openStore(cluster.url(), "public", 4);
        ServerHarness srv(*store, config);
        std::atomic<bool> stop{false};
        std::vector<std::thread> clients;
        for (int c = 0; c < CLIENTS; ++c) {
            clients.emplace_back([&, c] { writeUntil(srv, c, cycle, stop, acked); });
        }
        std::this_thread::sleep_for(700ms);
        cluster.crash();
        std::this_thread::sleep_for(200ms);  // clients meet the dead database
        stop = true;
        for (auto& t : clients) t.join();
        ASSERT_TRUE(cluster.restart()) << "crash recovery failed";
    }
    ASSERT_GT(acked.signups.size(), 20u) << "too few writes to mean anything";

    pqxx::connection db(cluster.url());
    pqxx::nontransaction n(db);
    std::map<std::string, long long> stored;
    for (const auto& row : n.exec("SELECT login, highscore FROM accounts")) {
        stored[row[0].as<std::string>()] = row[1].as<long long>();
    }
    int lostSignups = 0, lostUpdates = 0;
    for (const auto& login : acked.signups) lostSignups += stored.count(login) == 0;
    for (const auto& [login, score] : acked.scores) lostUpdates += !stored.count(login) || stored[login] < score;
    EXPECT_EQ(lostSignups, 0) << "of " << acked.signups.size() << " acknowledged signups";
    EXPECT_EQ(lostUpdates, 0) << "of " << acked.scores.size() << " acknowledged updates";
}

}  // namespace
