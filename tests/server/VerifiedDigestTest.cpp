// A player's password is hashed once: their later reports are checked against the remembered
// digest, until the account changes in any process. Counted through the hasher, never timed.
#include "BackendTest.h"
#include "PrometheusText.h"
#include "RawClient.h"
#include "protocol/Crypt.h"
#include "server/AdminCommands.h"
#include "harness/ShutGate.h"
#include "server/VerifiedDigests.h"

#include <cstdio>
#include <memory>
#include <thread>

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

// Every test starts with the account Ann signed up, her password verified once and a score of 10
// stored. The tests read the hasher's counters before and after a request: an unchanged count
// means the remembered digest answered, a rise of one means the password was hashed. She signs up
// as "Ann" and reports as "ann", which is the same account.
class VerifiedDigests : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be asked for
        // again here before srv() is used.
        if (IsSkipped()) return;
        ASSERT_EQ(srv().signup("Ann", "secret1", "Annie"), "ok");
        ASSERT_EQ(srv().logupd("Ann", "secret1", 10, 1, 1), "ok");  // verified once
    }
    const server::PasswordHasher& hasher() { return srv().game().accounts().hasher(); }
    std::uint64_t verifications() { return hasher().verifications(); }
    // An operator's command, through a store of its own as the separate process would open.
    int admin(std::vector<std::string> args) {
        // Builds the list as a command line would have it: the program's name first, the test's
        // words, then where the store is. {"ban", "ann"} becomes admin ban ann --db URL
        // --pg-schema SCHEMA.
        args.insert(args.begin(), "admin");
        args.insert(args.end(), {"--db", holder_->url(), "--pg-schema", holder_->schema()});
        // The command's output goes to temporary files, which vanish when closed, so it stays out
        // of the test log. Only the exit code is looked at.
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        // The lookup handed in answers null to every name, so whatever the command asks it for
        // counts as not set.
        const int code = server::runAdminCommand(
            args, [](const char*) -> const char* { return nullptr; }, out, err);
        std::fclose(out);
        std::fclose(err);
        return code;
    }
    std::string shownScore() {
        const auto reply = srv().ranking("scores", "all", "all", 0);
        // The score of the first place, as the text the server sends. Ann is the only player with
        // a score in the tests that read it.
        return reply["data"]["1"].value("scr", "");
    }
};

TEST_P(VerifiedDigests, LaterReportsAreRecordedWithoutAHash) {
    const auto before = verifications();
    // Five reports, 20 to 60. The count is compared after the loop, and the score of 60 shows that
    // skipping the hash does not skip the write.
    for (int score = 20; score <= 60; score += 10) ASSERT_EQ(srv().logupd("ann", "secret1", score, 2, 2), "ok");
    EXPECT_EQ(verifications(), before);
    EXPECT_EQ(shownScore(), "60") << "the reports were recorded";
}

TEST_P(VerifiedDigests, AWrongDigestIsHashedRefusedAndCountedEveryTime) {
    // The digest of secret2 does not match the remembered one, so each attempt goes through the
    // hasher. A refusal must not push out the remembered digest either, which the report with
    // secret1 checks below.
    const auto before = verifications();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(srv().logupd("ann", "secret2", 99, 9, 9), "nouser");
        EXPECT_EQ(verifications(), before + i);
    }
    // Still the score from SetUp, although 99 was sent three times.
    EXPECT_EQ(shownScore(), "10");
    EXPECT_EQ(srv().logupd("ann", "secret1", 20, 2, 2), "ok") << "the right digest is still remembered";
    EXPECT_EQ(verifications(), before + 3);
    // The failures still meet the lockout: ten from one address (three spent above).
    for (int i = 0; i < 7; ++i) ASSERT_EQ(srv().logupd("ann", "secret2", 99, 9, 9), "nouser");
    // Three failures above and seven here make ten, and the success between them did not start the
    // count again. The limit now refuses the right password too. The request goes through get()
    // because the HTTP status is what matters.
    EXPECT_EQ(srv().get(accountTarget(logupdMessage("ann", "secret1", 30, 3, 3, 0, "Android", TEST_SALT))).status, 429);
}

TEST_P(VerifiedDigests, APasswordChangedByAnotherProcessIsHashedAgain) {
    // The new hash is made by a hasher of the test's own, so the server's counters do not move.
    // The row is then changed over a separate connection, behind the server's back.
    server::PasswordHasher other(server::PasswordHasher::Limits::fastForTests(), 1);
    const std::string newHash = *other.hash(online::GetSha256HashOnly("secret9"));
    runSql(holder_->url(), holder_->schema(), "UPDATE accounts SET password_hash = '" + newHash + "' WHERE login_key = 'ann'");
    const auto before = verifications();
    EXPECT_EQ(srv().logupd("ann", "secret1", 20, 2, 2), "nouser") << "the old password no longer logs in";
    // The remembered digest belongs to the old stored hash. Once that has changed, secret1 misses
    // and costs one verification, the first secret9 costs the second, and the last report costs
    // none.
    EXPECT_EQ(verifications(), before + 1);
    EXPECT_EQ(srv().logupd("ann", "secret9", 20, 2, 2), "ok");
    EXPECT_EQ(srv().logupd("ann", "secret9", 30, 3, 3), "ok");
    EXPECT_EQ(verifications(), before + 2) << "the new one is hashed once";
}

TEST_P(VerifiedDigests, OperatorCommandsDropTheRememberedDigestAtOnce) {
    ASSERT_EQ(admin({"ban", "ann"}), 0);
    // The report follows the command without a pause, so the ban has to be noticed while this very
    // report is handled.
    EXPECT_EQ(srv().logupd("ann", "secret1", 20, 2, 2), "nouser") << "banned without waiting for the change feed";
    ASSERT_EQ(admin({"unban", "ann"}), 0);
    auto before = verifications();
    EXPECT_EQ(srv().logupd("ann", "secret1", 20, 2, 2), "ok");
    // Lifting the ban does not bring the earlier digest back: the first report afterwards pays for
    // one verification.
    EXPECT_EQ(verifications(), before + 1) << "after a ban the password is hashed again";

    ASSERT_EQ(admin({"rename", "ann", "Queen Ann"}), 0);
    // Counted afresh, since the report after the unban has already used one.
    before = verifications();
    EXPECT_EQ(srv().logupd("ann", "secret1", 30, 3, 3), "ok");
    EXPECT_EQ(verifications(), before + 1) << "a renamed account is hashed again";

    ASSERT_EQ(admin({"delete", "ann"}), 0);
    EXPECT_EQ(srv().logupd("ann", "secret1", 40, 4, 4), "nouser");
    // The same login now belongs to a new account with another password. A digest kept under the
    // login alone would still let secret1 in.
    ASSERT_EQ(srv().signup("Ann", "other12"), "ok") << "the name is free again";
    EXPECT_EQ(srv().logupd("ann", "secret1", 40, 4, 4), "nouser") << "the deleted account's digest opens nothing";
    EXPECT_EQ(srv().logupd("ann", "other12", 40, 4, 4), "ok");
}

TEST_P(VerifiedDigests, ATakenNameIsAnsweredWithoutAHash) {
    // hashes() counts the hashes made for new passwords, apart from verifications(). Bob's signup
    // shows that the counter does move when a name is free.
    const auto hashes = hasher().hashes();
    EXPECT_EQ(srv().signup("ANN", "secret3"), "error_user_exists");
    EXPECT_EQ(hasher().hashes(), hashes);
    EXPECT_EQ(srv().signup("Bob", "secret3"), "ok");
    EXPECT_EQ(hasher().hashes(), hashes + 1);
    EXPECT_EQ(srv().logupd("ann", "secret1", 20, 2, 2), "ok") << "the owner's account is untouched";
}

INSTANTIATE_TEST_SUITE_P(Backends, VerifiedDigests, ::testing::Values("sqlite", "postgresql"), backendName);

// One hash at a time and two waiting: a few requests fill the pool.
class RememberedReportsBesideAFullHashPool : public VerifiedDigests {
protected:
    server::ServerConfig config() override {
        auto c = ServerHarness::defaultConfig();
        // One request at the gate and two in the queue make three. A fourth that needs a hash is
        // turned away with 503.
        c.concurrentHashes = 1;
        c.hashQueue = 2;
        return c;
    }
    void SetUp() override {
        VerifiedDigests::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure is checked
        // for here as well as the skip.
        if (IsSkipped() || HasFatalFailure()) return;
        // The gate goes in after the base SetUp: Ann's signup and first report need hashes of
        // their own and would wait forever at a shut gate.
        srv().game().accounts().hasher().setGate([this] { gate_.pass(); });
        gate_.shut();
    }
    void TearDown() override {
        gate_.open();  // the pool's threads must get out before the server stops
        VerifiedDigests::TearDown();
    }
    // A request sent without waiting for its answer.
    std::unique_ptr<RawClient> sent(const nlohmann::ordered_json& message) {
        // The caller keeps the returned client for as long as it wants the answer, since the
        // connection belongs to it.
        auto client = std::make_unique<RawClient>(srv().port());
        client->send(getRequest(accountTarget(message), "Connection: close\r\n"));
        return client;
    }
    double hashQueue() {
        // A missing metric reads as -1, which no queue length equals, so a loop waiting for a
        // length goes on waiting.
        return parsePrometheusText(srv().get("/metrics").body).value("vantro_hash_queue_length").value_or(-1);
    }
    // One request hashing at the gate and `queued` waiting behind it.
    std::vector<std::unique_ptr<RawClient>> busy(size_t queued) {
        std::vector<std::unique_ptr<RawClient>> flood;
        // The first signup must have reached the gate before the others are sent, so that one is
        // hashing and the rest are queued. Both waits poll every 10 ms, at most 500 times, so
        // about five seconds pass before a failure is recorded. The caller holds on to the
        // returned clients to read their answers later.
        flood.push_back(sent(signupMessage("flood0", "secret1")));
        for (int i = 0; i < 500 && gate_.waiting() == 0; ++i) std::this_thread::sleep_for(10ms);
        EXPECT_EQ(gate_.waiting(), 1) << "a hash stands at the gate";
        for (size_t i = 1; i <= queued; ++i) flood.push_back(sent(signupMessage("flood" + std::to_string(i), "secret1")));
        for (int i = 0; i < 500 && hashQueue() != static_cast<double>(queued); ++i) std::this_thread::sleep_for(10ms);
        EXPECT_EQ(hashQueue(), static_cast<double>(queued));
        return flood;
    }
    static std::string statusOf(RawClient& client, std::chrono::milliseconds wait) {
        return ServerHarness::statusOf(ServerHarness::parseReply(client.receive(wait)));
    }

    ShutGate gate_;  // every hash stands here while it is shut, as under a flood
};

TEST_P(RememberedReportsBesideAFullHashPool, AreAnsweredAtOnceWhileAMissIsRefused) {
    auto flood = busy(2);
    // secret2 matches nothing remembered and so needs a place in the pool, which busy(2) has
    // filled. The refusal arrives while the gate is still shut.
    const auto refused = sent(logupdMessage("ann", "secret2", 99, 9, 9, 0, "Android", TEST_SALT));
    EXPECT_EQ(ServerHarness::parseReply(refused->receive(10s)).status, 503) << "a miss needs the full hash pool";
    // Every hash is still held at the gate: an answer now cannot have waited for one.
    for (int score = 20; score <= 40; score += 10) ASSERT_EQ(srv().logupd("ann", "secret1", score, 2, 2), "ok");
    EXPECT_EQ(shownScore(), "40");
    // Still the same single hash as before the three reports.
    EXPECT_EQ(gate_.waiting(), 1);
    gate_.open();
    for (auto& request : flood) EXPECT_EQ(statusOf(*request, 10s), "ok") << "the flood's signups are answered";
}

TEST_P(RememberedReportsBesideAFullHashPool, AMissStillWaitsForItsHashAndIsCounted) {
    // The only hashing place is taken but the queue is empty, so a wrong password waits here where
    // the test above has it refused.
    auto flood = busy(0);
    const auto before = verifications();
    const auto miss = sent(logupdMessage("ann", "secret2", 99, 9, 9, 0, "Android", TEST_SALT));
    const auto remembered = sent(logupdMessage("ann", "secret1", 30, 3, 3, 0, "Android", TEST_SALT));
    EXPECT_EQ(srv().logupd("ann", "secret1", 20, 2, 2), "ok");
    EXPECT_EQ(statusOf(*remembered, 10s), "ok") << "sent after the miss, answered before it";
    // The gate is still shut, so 300 ms of silence is the expected result, not a slow answer.
    EXPECT_EQ(miss->receive(300ms), "") << "the wrong digest is not answered before its hash";
    gate_.open();
    EXPECT_EQ(statusOf(*miss, 10s), "nouser");
    // Only the miss was verified. The two right reports used the remembered digest, and the
    // flood's signup counts under hashes().
    EXPECT_EQ(verifications(), before + 1);
    EXPECT_EQ(statusOf(*flood[0], 10s), "ok");
    // The miss counted as a failure: nine more from this address meet the lockout, which
    // then refuses the right digest too, without a hash and counted once.
    for (int i = 0; i < 9; ++i) ASSERT_EQ(srv().logupd("ann", "secret2", 99, 9, 9), "nouser");
    // Read after the tenth failure, so the one refusal below must raise it by exactly one.
    const auto limited = srv().game().accounts().refusals().failuresByAccountAndAddress;
    const auto hashed = verifications();
    EXPECT_EQ(srv().get(accountTarget(logupdMessage("ann", "secret1", 50, 5, 5, 0, "Android", TEST_SALT))).status, 429);
    EXPECT_EQ(srv().game().accounts().refusals().failuresByAccountAndAddress, limited + 1);
    EXPECT_EQ(verifications(), hashed);
    // The 99s and the 50 were refused, and the 20 sent alongside does not replace the 30.
    EXPECT_EQ(shownScore(), "30");
}

TEST_P(RememberedReportsBesideAFullHashPool, ATakenNameIsAnsweredWithoutQueueingBehindTheHashes) {
    auto flood = busy(2);
    const auto hashes = hasher().hashes();
    for (const char* taken : {"ANN", "ann"}) EXPECT_EQ(srv().signup(taken, "secret3"), "error_user_exists") << taken;
    // The check for a taken name comes before the queue. A free name goes on to ask for a hash and
    // finds all three places used.
    EXPECT_EQ(srv().account(signupMessage("newcomer", "secret3")).status, 503) << "a free name still needs a place for its hash";
    EXPECT_EQ(gate_.waiting(), 1) << "every hash is still held";
    EXPECT_EQ(hashQueue(), 2);
    gate_.open();
    for (auto& request : flood) EXPECT_EQ(statusOf(*request, 10s), "ok");
    // Three for flood0 to flood2. The two taken names and the refused newcomer added none, and the
    // refusal left the name newcomer free for the signup below.
    EXPECT_EQ(hasher().hashes(), hashes + 3) << "the flood's alone";
    EXPECT_EQ(srv().signup("newcomer", "secret3"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Backends, RememberedReportsBesideAFullHashPool, ::testing::Values("sqlite", "postgresql"), backendName);

// Few places: the players reporting most keep theirs, the memory stays the same.
class SmallVerifiedDigests : public BackendTest {
protected:
    server::ServerConfig config() override {
        auto c = ServerHarness::defaultConfig();
        // Two places for the five players of the test, so entries must be pushed out in every
        // round.
        c.verifiedDigests = 2;
        return c;
    }
};

TEST_P(SmallVerifiedDigests, TheBoundHolds) {
    const std::vector<std::string> players{"ann", "bob", "cid", "dee", "eve"};
    for (const auto& p : players) ASSERT_EQ(srv().signup(p, "secret-" + p), "ok");
    const auto& accounts = srv().game().accounts();
    for (int round = 0; round < 3; ++round) {
        // A player whose digest was pushed out is still answered "ok": losing the place costs a
        // hash, not the report.
        for (const auto& p : players) ASSERT_EQ(srv().logupd(p, "secret-" + p, round, 1, 1), "ok");
        EXPECT_LE(accounts.verifiedDigests().size(), 2u);
    }
    const auto before = accounts.hasher().verifications();
    // eve came last in the loop, so her entry is one of the two that remain.
    ASSERT_EQ(srv().logupd("eve", "secret-eve", 9, 1, 1), "ok");
    EXPECT_EQ(accounts.hasher().verifications(), before) << "the last one verified is remembered";
}

INSTANTIATE_TEST_SUITE_P(Backends, SmallVerifiedDigests, ::testing::Values("sqlite"), backendName);

TEST(VerifiedDigestCache, EvictsWhatWasNotUsedSinceAndNothingWhenOff) {
    // An entry answers only when account, stored state and digest all match, as the three near
    // misses below show one at a time. A successful lookup also counts as use, which decides who
    // leaves when the cache is full.
    server::VerifiedDigests cache(2);
    cache.remember(1, "h1", "d1");
    cache.remember(2, "h2", "d2");
    EXPECT_TRUE(cache.contains(1, "h1", "d1"));  // 1 used again: 2 goes first
    cache.remember(3, "h3", "d3");
    EXPECT_TRUE(cache.contains(1, "h1", "d1"));
    EXPECT_FALSE(cache.contains(2, "h2", "d2"));
    EXPECT_TRUE(cache.contains(3, "h3", "d3"));
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_FALSE(cache.contains(1, "h1", "d9")) << "another digest";
    EXPECT_FALSE(cache.contains(1, "h9", "d1")) << "another stored state";
    EXPECT_FALSE(cache.contains(3, "h1", "d1")) << "another account";
    cache.forget(1);
    EXPECT_FALSE(cache.contains(1, "h1", "d1"));
    // Remembering an account again replaces its entry. With 1 forgotten just before, the size is
    // one.
    cache.remember(3, "h4", "d4");
    EXPECT_FALSE(cache.contains(3, "h3", "d3")) << "one entry per account";
    EXPECT_EQ(cache.size(), 1u);

    // A size of zero switches the cache off: remember() keeps nothing, and every report would need
    // its hash.
    server::VerifiedDigests off(0);
    off.remember(1, "h1", "d1");
    EXPECT_FALSE(off.contains(1, "h1", "d1"));
    EXPECT_EQ(off.size(), 0u);
}

}  // namespace
