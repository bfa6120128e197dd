// Who a failed login can lock out, what an unknown user costs, and that slow account work
// never holds up the other endpoints.
#include "ForwardingStore.h"
#include "RawClient.h"
#include "ServerHarness.h"
#include "harness/ShutGate.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <regex>
#include <thread>

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

// Runs a real server on loopback and checks how failed logins are limited, by address and by
// account, and that slow account work stays off the thread serving other requests. Numbered
// addresses in 127.0.1.x let one machine play many clients. The later tests put a gate between
// server and store: shutting it freezes account requests midway, so queueing, refusals and logged
// durations can be observed before it is opened again.
std::string fromAddress(int i) { return "127.0.1." + std::to_string(i); }

class AccountLimits : public ::testing::Test {
protected:
    // Called by each test rather than from SetUp, so that a test can change the limits before the
    // server exists. Every login here is for the account "ann" created below.
    void start(server::ServerConfig config = ServerHarness::defaultConfig()) {
        srv_ = std::make_unique<ServerHarness>(*store_.store(), config);
        ASSERT_EQ(srv_->signup("ann", "secret1"), "ok");
    }
    // Gives the game's own answer, such as "ok" or "nouser". A login stopped by a limit is
    // recognised by its HTTP status instead, which statusFrom returns.
    std::string loginFrom(const std::string& from, const std::string& password) {
        return ServerHarness::statusOf(
            srv_->getFrom(from, accountTarget(logupdMessage("ann", password, 5, 5, 5, 0, "Android", TEST_SALT))));
    }
    int statusFrom(const std::string& from, const std::string& password) {
        return srv_->getFrom(from, accountTarget(logupdMessage("ann", password, 5, 5, 5, 0, "Android", TEST_SALT))).status;
    }

    TestStore store_{"sqlite"};
    // Declared after the store it uses, so it is destroyed first and the server never outlives its
    // store.
    std::unique_ptr<ServerHarness> srv_;
};

TEST_F(AccountLimits, StrangersGuessingCannotLockTheOwnerOut) {
    start();
    // Thirty failures on one account, but only three from each address, which keeps every address
    // below the ten that would stop it.
    for (int i = 1; i <= 10; ++i) {
        for (int attempt = 0; attempt < 3; ++attempt) EXPECT_EQ(loginFrom(fromAddress(i), "guess"), "nouser");
    }
    EXPECT_EQ(loginFrom(fromAddress(200), "secret1"), "ok") << "the owner, from an address of their own";
    EXPECT_EQ(loginFrom("127.0.0.1", "secret1"), "ok");
}

TEST_F(AccountLimits, OnlyFailuresCount) {
    start();
    // Fifteen good logins are more than the ten failures allowed. If successes counted too, this
    // loop would already be refused.
    for (int i = 0; i < 15; ++i) ASSERT_EQ(loginFrom("127.0.0.1", "secret1"), "ok") << "login " << i;
    for (int i = 0; i < 10; ++i) ASSERT_EQ(loginFrom("127.0.0.1", "guess"), "nouser");
    // The password is right and is still refused: a stopped address gets no further, whatever it
    // sends.
    EXPECT_EQ(statusFrom("127.0.0.1", "secret1"), 429) << "ten failures from one address stop that address";
    EXPECT_EQ(loginFrom(fromAddress(7), "secret1"), "ok") << "but not the owner elsewhere";
}

TEST_F(AccountLimits, ACrowdOfAddressesStillMeetsTheAccountsLooseLimit) {
    auto config = ServerHarness::defaultConfig();
    // Lowered to 12 so that a short loop can reach it. One failure from each of twelve addresses
    // leaves every address far from its own limit, so the refusal of the thirteenth must come from
    // the account's.
    config.accountFailureBurst = 12;
    config.accountFailuresPerHour = 12;
    start(config);
    for (int i = 1; i <= 12; ++i) ASSERT_EQ(loginFrom(fromAddress(i), "guess"), "nouser");
    EXPECT_EQ(statusFrom(fromAddress(13), "guess"), 429);
    // The status 429 is the same for both limits; the log line shows which one was met.
    EXPECT_TRUE(srv_->logContains("too many logins failed for this account"));
}

TEST_F(AccountLimits, AnUnknownUserCostsTheSameHashAsAWrongPassword) {
    start();
    const auto& hasher = srv_->game().accounts().hasher();
    // Read after the signup in start(), so the differences below belong to the logins alone.
    const auto before = hasher.verifications();
    EXPECT_EQ(srv_->logupd("ann", "wrong", 1, 1, 1), "nouser");
    EXPECT_EQ(hasher.verifications(), before + 1);
    // If an unknown name were answered without hashing, the quicker reply would tell a caller
    // which accounts exist.
    EXPECT_EQ(srv_->logupd("nobody", "wrong", 1, 1, 1), "nouser");
    EXPECT_EQ(hasher.verifications(), before + 2) << "an unknown user is answered after a hash too";
    // A malformed name must not become a shortcut either: it costs one verification like the
    // others.
    EXPECT_EQ(srv_->logupd(" bad name ", "wrong", 1, 1, 1), "nouser");
    EXPECT_EQ(hasher.verifications(), before + 3);
}

// A store whose account reads and writes wait while the gate is shut: the account work of a
// request stands still where it runs. `creationsOnly` holds the writes alone: a signup's
// look-up of its name runs before its hash, in the report lane, and its write after it.
class GatedStore : public ForwardingStore {
public:
    explicit GatedStore(server::Store& inner, bool creationsOnly = false) : ForwardingStore(inner), creationsOnly_(creationsOnly) {}
    void shut() { gate_.shut(); }
    void open() { gate_.open(); }
    CreateResult createAccount(const server::NewAccount& a) override {
        // Waits before touching the inner store, so nothing is written while the gate is shut.
        gate_.pass();
        return inner_.createAccount(a);
    }
    std::optional<server::AccountAuth> findAccount(const std::string& key) override {
        // With creationsOnly the look-up goes straight through, and a signup gets as far as its
        // write before it stops.
        if (!creationsOnly_) gate_.pass();
        return inner_.findAccount(key);
    }

    /// Callers standing at the shut gate now.
    int waiting() { return gate_.waiting(); }

private:
    ShutGate gate_;
    bool creationsOnly_;
};

TEST(AccountWork, WaitsOnItsOwnPoolWhileRankingsAnswer) {
    TestStore holder("sqlite");
    GatedStore gated(*holder.store(), true);  // each signup stands still in the hash pool
    auto config = ServerHarness::defaultConfig();
    // One I/O thread and one hash worker make the result plain: if account work ran on the I/O
    // thread, a single stuck signup would silence the whole server.
    config.threads = 1;
    config.concurrentHashes = 1;
    config.hashQueue = 3;
    ServerHarness srv(gated, config);
    gated.shut();
    std::vector<std::unique_ptr<RawClient>> waiting;
    for (int i = 0; i < 6; ++i) {
        // Each signup has its own connection and is sent without waiting for a reply, so all six
        // are pending together.
        waiting.push_back(std::make_unique<RawClient>(srv.port()));
        waiting.back()->send(getRequest(accountTarget(signupMessage("user" + std::to_string(i), "secret1"))));
    }
    // Three queued and one running (or, if the pool has not picked up the first one yet, three
    // queued): the others are told at once, whichever they are.
    std::vector<std::string> replies(6);
    int refused = 0;
    const auto end = std::chrono::steady_clock::now() + 3s;
    // Stops at two refusals, the fewest possible: six requests less one running and three queued.
    // The deadline keeps a server that refuses nobody from hanging the test.
    while (refused < 2 && std::chrono::steady_clock::now() < end) {
        for (int i = 0; i < 6; ++i) {
            if (replies[i].empty()) replies[i] = waiting[i]->receiveUntil("\r\n\r\n", 1, 20ms);
            refused += replies[i].rfind("HTTP/1.1 503", 0) == 0 && replies[i].find("counted") == std::string::npos;
            // The mark stops a later pass from counting the same refusal again.
            if (replies[i].rfind("HTTP/1.1 503", 0) == 0) replies[i] += "counted";
        }
    }
    // A third refusal may still be on its way when the loop ends at two, so the clients get one
    // more short look.
    std::this_thread::sleep_for(100ms);
    for (int i = 0; i < 6; ++i) {
        if (replies[i].empty()) replies[i] = waiting[i]->receiveUntil("\r\n\r\n", 1, 10ms);
        refused += replies[i].rfind("HTTP/1.1 503", 0) == 0 && replies[i].find("counted") == std::string::npos;
    }
    EXPECT_TRUE(refused == 2 || refused == 3) << refused;
    // The gate is still shut here, so the signups let in are stuck while these two requests are
    // served.
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_TRUE(srv.ranking("scores", "all", "all", 0).contains("count")) << "the one I/O thread is free";
    EXPECT_EQ(srv.get("/mobile/vantro/").status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s);
    gated.open();
    int answered = 0;
    for (int i = 0; i < 6; ++i) {
        // Refused clients already have their reply; only those let in are read here, now that the
        // gate is open.
        if (replies[i].empty()) replies[i] = waiting[i]->receiveUntil("\r\n\r\n", 1, 5s);
        answered += replies[i].rfind("HTTP/1.1 200", 0) == 0;
    }
    // Four answers if two were refused, three if three were.
    EXPECT_EQ(answered, 6 - refused) << "every one let in is answered";
    EXPECT_TRUE(srv.logContains("the hash queue is full"));
}

}  // namespace

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

// The milliseconds at the end of the access line for `path` with `status`, or -1.
double accessMilliseconds(ServerHarness& srv, const std::string& path, int status) {
    const std::regex line("^access \\S+ GET " + path + " " + std::to_string(status) + " \\d+ (\\d+\\.\\d{3})ms$");
    for (const auto& l : srv.logLines()) {
        std::smatch m;
        if (std::regex_match(l, m, line)) return std::stod(m[1]);
    }
    return -1;
}

TEST(AccessLog, TheDurationOfAnAccountRequestIncludesItsWaitForTheHashPool) {
    TestStore holder("sqlite");
    // Holds look-ups as well as writes, so the request stops at whichever it reaches first.
    GatedStore gated(*holder.store());
    auto config = ServerHarness::defaultConfig();
    config.concurrentHashes = 1;
    ServerHarness srv(gated, config);
    gated.shut();
    RawClient client(srv.port());
    client.send(getRequest(accountTarget(signupMessage("slowpoke", "secret1")), "Connection: close\r\n"));
    // Up to 500 looks 10 ms apart, about five seconds, for the request to arrive at the gate.
    for (int i = 0; i < 500 && gated.waiting() == 0; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(gated.waiting(), 1) << "the request reached the store";
    // Starts only once the request is known to be waiting, so at least 300 ms of its life are
    // spent at the gate and the logged time must show them.
    std::this_thread::sleep_for(300ms);
    gated.open();
    ASSERT_EQ(client.receive(5s).rfind("HTTP/1.1 200", 0), 0u);
    // The reply can reach the client before its access line is in the log, so the line is awaited
    // before its time is read.
    ASSERT_TRUE(srv.waitForLog("access 127.0.0.1 GET /activate/mobile_account.php 200"));
    EXPECT_GE(accessMilliseconds(srv, "/activate/mobile_account.php", 200), 300.0);
    srv.get("/healthz");
    ASSERT_TRUE(srv.waitForLog("access 127.0.0.1 GET /healthz 200"));
    const double quick = accessMilliseconds(srv, "/healthz", 200);
    // Rules out the -1 that stands for no matching line, which would otherwise pass as a quick
    // request.
    EXPECT_GE(quick, 0.0);
    EXPECT_LT(quick, 300.0);
}

}  // namespace
