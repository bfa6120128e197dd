// A player's password is hashed once: their later reports are checked against the remembered
// digest, until the account changes in any process. Counted through the hasher, never timed.
#include "BackendTest.h"
#include "protocol/Crypt.h"
#include "server/AdminCommands.h"
#include "server/VerifiedDigests.h"

#include <cstdio>

namespace {

using namespace testing_support;

class VerifiedDigests : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(srv().signup("Ann", "secret1", "Annie"), "ok");
        ASSERT_EQ(srv().logupd("Ann", "secret1", 10, 1, 1), "ok");  // verified once
    }
    const server::PasswordHasher& hasher() { return srv().game().accounts().hasher(); }
    std::uint64_t verifications() { return hasher().verifications(); }
    // An operator's command, through a store of its own as the separate process would open.
    int admin(std::vector<std::string> args) {
        args.insert(args.begin(), "admin");
        args.insert(args.end(), {"--db", holder_->url(), "--pg-schema", holder_->schema()});
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int code = server::runAdminCommand(
            args, [](const char*) -> const char* { return nullptr; }, out, err);
        std::fclose(out);
        std::fclose(err);
        return code;
    }
    std::string shownScore() {
        const auto reply = srv().ranking("scores", "all", "all", 0);
        return reply["data"]["1"].value("scr", "");
    }
};

TEST_P(VerifiedDigests, LaterReportsAreRecordedWithoutAHash) {
    const auto before = verifications();
    for (int score = 20; score <= 60; score += 10) ASSERT_EQ(srv().logupd("ann", "secret1", score, 2, 2), "ok");
    EXPECT_EQ(verifications(), before);
    EXPECT_EQ(shownScore(), "60") << "the reports were recorded";
}

TEST_P(VerifiedDigests, AWrongDigestIsHashedRefusedAndCountedEveryTime) {
    const auto before = verifications();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(srv().logupd("ann", "secret2", 99, 9, 9), "nouser");
        EXPECT_EQ(verifications(), before + i);
    }
    EXPECT_EQ(shownScore(), "10");
    EXPECT_EQ(srv().logupd("ann", "secret1", 20, 2, 2), "ok") << "the right digest is still remembered";
    EXPECT_EQ(verifications(), before + 3);
    // The failures still meet the lockout: ten from one address (three spent above).
    for (int i = 0; i < 7; ++i) ASSERT_EQ(srv().logupd("ann", "secret2", 99, 9, 9), "nouser");
    EXPECT_EQ(srv().get(accountTarget(logupdMessage("ann", "secret1", 30, 3, 3, 0, "Android", TEST_SALT))).status, 429);
}

TEST_P(VerifiedDigests, APasswordChangedByAnotherProcessIsHashedAgain) {
    server::PasswordHasher other(server::PasswordHasher::Limits::fastForTests(), 1);
    const std::string newHash = *other.hash(online::GetSha256HashOnly("secret9"));
    runSql(holder_->url(), holder_->schema(), "UPDATE accounts SET password_hash = '" + newHash + "' WHERE login_key = 'ann'");
    const auto before = verifications();
    EXPECT_EQ(srv().logupd("ann", "secret1", 20, 2, 2), "nouser") << "the old password no longer logs in";
    EXPECT_EQ(verifications(), before + 1);
    EXPECT_EQ(srv().logupd("ann", "secret9", 20, 2, 2), "ok");
    EXPECT_EQ(srv().logupd("ann", "secret9", 30, 3, 3), "ok");
    EXPECT_EQ(verifications(), before + 2) << "the new one is hashed once";
}

TEST_P(VerifiedDigests, OperatorCommandsDropTheRememberedDigestAtOnce) {
    ASSERT_EQ(admin({"ban", "ann"}), 0);
    EXPECT_EQ(srv().logupd("ann", "secret1", 20, 2, 2), "nouser") << "banned without waiting for the change feed";
    ASSERT_EQ(admin({"unban", "ann"}), 0);
    auto before = verifications();
    EXPECT_EQ(srv().logupd("ann", "secret1", 20, 2, 2), "ok");
    EXPECT_EQ(verifications(), before + 1) << "after a ban the password is hashed again";

    ASSERT_EQ(admin({"rename", "ann", "Queen Ann"}), 0);
    before = verifications();
    EXPECT_EQ(srv().logupd("ann", "secret1", 30, 3, 3), "ok");
    EXPECT_EQ(verifications(), before + 1) << "a renamed account is hashed again";

    ASSERT_EQ(admin({"delete", "ann"}), 0);
    EXPECT_EQ(srv().logupd("ann", "secret1", 40, 4, 4), "nouser");
    ASSERT_EQ(srv().signup("Ann", "other12"), "ok") << "the name is free again";
    EXPECT_EQ(srv().logupd("ann", "secret1", 40, 4, 4), "nouser") << "the deleted account's digest opens nothing";
    EXPECT_EQ(srv().logupd("ann", "other12", 40, 4, 4), "ok");
}

TEST_P(VerifiedDigests, ATakenNameIsAnsweredWithoutAHash) {
    const auto hashes = hasher().hashes();
    EXPECT_EQ(srv().signup("ANN", "secret3"), "error_user_exists");
    EXPECT_EQ(hasher().hashes(), hashes);
    EXPECT_EQ(srv().signup("Bob", "secret3"), "ok");
    EXPECT_EQ(hasher().hashes(), hashes + 1);
    EXPECT_EQ(srv().logupd("ann", "secret1", 20, 2, 2), "ok") << "the owner's account is untouched";
}

INSTANTIATE_TEST_SUITE_P(Backends, VerifiedDigests, ::testing::Values("sqlite", "postgresql"), backendName);

// Few places: the players reporting most keep theirs, the memory stays the same.
class SmallVerifiedDigests : public BackendTest {
protected:
    server::ServerConfig config() override {
        auto c = ServerHarness::defaultConfig();
        c.verifiedDigests = 2;
        return c;
    }
};

TEST_P(SmallVerifiedDigests, TheBoundHolds) {
    const std::vector<std::string> players{"ann", "bob", "cid", "dee", "eve"};
    for (const auto& p : players) ASSERT_EQ(srv().signup(p, "secret-" + p), "ok");
    const auto& accounts = srv().game().accounts();
    for (int round = 0; round < 3; ++round) {
        for (const auto& p : players) ASSERT_EQ(srv().logupd(p, "secret-" + p, round, 1, 1), "ok");
        EXPECT_LE(accounts.verifiedDigests().size(), 2u);
    }
    const auto before = accounts.hasher().verifications();
    ASSERT_EQ(srv().logupd("eve", "secret-eve", 9, 1, 1), "ok");
    EXPECT_EQ(accounts.hasher().verifications(), before) << "the last one verified is remembered";
}

INSTANTIATE_TEST_SUITE_P(Backends, SmallVerifiedDigests, ::testing::Values("sqlite"), backendName);

TEST(VerifiedDigestCache, EvictsWhatWasNotUsedSinceAndNothingWhenOff) {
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
    cache.remember(3, "h4", "d4");
    EXPECT_FALSE(cache.contains(3, "h3", "d3")) << "one entry per account";
    EXPECT_EQ(cache.size(), 1u);

    server::VerifiedDigests off(0);
    off.remember(1, "h1", "d1");
    EXPECT_FALSE(off.contains(1, "h1", "d1"));
    EXPECT_EQ(off.size(), 0u);
}

}  // namespace
