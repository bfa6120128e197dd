// The operator's commands against a serving server's store: what they change reaches the
// rankings, the home page and the logins through the change feed, on SQLite and PostgreSQL.
#include "BackendTest.h"
#include "server/AdminCommands.h"
#include "server/SqliteStore.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace testing_support;
using nlohmann::json;
using namespace std::chrono_literals;

// Runs operator commands in-process through server::runAdminCommand on a database that a server is
// serving at the same time, and checks the outcome through that server's own replies. The
// fixture's run() appends the store's address to the arguments and returns the exit code with both
// output streams; eventually() then polls, because the serving side learns of a change a little
// later. SetUp leaves two ranked players as the common starting point. The backup test stands
// outside the fixture and copies a SQLite store while a second thread writes to it.
struct Output {
    int code = 0;
    std::string out, err;
};

// Rewinds first because writing left the position at the end. It also closes the stream, so the
// caller must not touch f afterwards.
std::string readAll(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    return text;
}

class AdminCommands : public BackendTest {
protected:
    Output run(std::vector<std::string> args) {
        args.insert(args.end(), {"--db", holder_->url(), "--pg-schema", holder_->schema()});
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        Output o;
        o.code = server::runAdminCommand(
            args, [](const char*) -> const char* { return nullptr; }, out, err);
        o.out = readAll(out);
        o.err = readAll(err);
        return o;
    }
    std::vector<std::string> shownNames() {
        std::vector<std::string> names;
        const json reply = srv().ranking("scores", "all", "all", 0);
        // Entries are keyed from "1" and count is one more than their number: two players give
        // count 3, so the loop reads "1" and "2". A reply without count yields an empty list.
        for (int i = 1; i < reply.value("count", 0); ++i) names.push_back(reply["data"][std::to_string(i)]["usr"]);
        return names;
    }
    // Other processes' changes arrive with the change feed: give it a few seconds.
    bool eventually(const std::function<bool()>& done) {
        // A hundred tries 50 ms apart give about five seconds, then one last check. The condition
        // may run many times, so it must be repeatable.
        for (int i = 0; i < 100; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(50ms);
        }
        return done();
    }
    void SetUp() override {
        BackendTest::SetUp();
        // GTEST_SKIP in the base SetUp returns from that function alone; without this check srv()
        // would dereference a null server_.
        if (IsSkipped()) return;
        ASSERT_EQ(srv().signup("Ann", "secret1", "Annie"), "ok");
        ASSERT_EQ(srv().signup("Bob", "secret2", "Bobby"), "ok");
        ASSERT_EQ(srv().logupd("Ann", "secret1", 50, 5, 3), "ok");
        ASSERT_EQ(srv().logupd("Bob", "secret2", 40, 4, 2), "ok");
        ASSERT_EQ(shownNames(), (std::vector<std::string>{"Annie", "Bobby"}));
    }
};

TEST_P(AdminCommands, ABanRefusesLoginsAndTakesTheAccountOffTheRankingsUntilLifted) {
    const Output banned = run({"admin", "ban", "ann"});
    ASSERT_EQ(banned.code, 0) << banned.err;
    EXPECT_TRUE(eventually([&] { return shownNames() == std::vector<std::string>{"Bobby"}; }));
    // The right password gets the same answer as an unknown user while the ban stands.
    EXPECT_EQ(srv().logupd("Ann", "secret1", 90, 5, 4), "nouser");
    EXPECT_EQ(run({"admin", "unban", "Ann"}).code, 0);
    EXPECT_TRUE(eventually([&] { return shownNames() == std::vector<std::string>{"Annie", "Bobby"}; }));
    EXPECT_EQ(srv().logupd("Ann", "secret1", 90, 5, 4), "ok");
}

TEST_P(AdminCommands, RenameAndDeleteReachTheRankingsAndTheHomePage) {
    // This changes the public name and leaves the login alone, which is why the delete below still
    // finds the account as "ann".
    ASSERT_EQ(run({"admin", "rename", "ann", "Queen Ann"}).code, 0);
    EXPECT_TRUE(eventually([&] { return shownNames() == std::vector<std::string>{"Queen Ann", "Bobby"}; }));
    EXPECT_TRUE(eventually([&] { return srv().get("/mobile/vantro/").body.find("Queen Ann") != std::string::npos; }));

    const Output deleted = run({"admin", "delete", "ann"});
    ASSERT_EQ(deleted.code, 0) << deleted.err;
    EXPECT_TRUE(eventually([&] { return shownNames() == std::vector<std::string>{"Bobby"}; }));
    EXPECT_TRUE(eventually([&] { return srv().get("/mobile/vantro/").body.find("Queen Ann") == std::string::npos; }));
    EXPECT_EQ(srv().logupd("Ann", "secret1", 90, 5, 4), "nouser");
    EXPECT_EQ(run({"admin", "show", "ann"}).code, 1);
    EXPECT_EQ(run({"admin", "list"}).out.find("ann"), std::string::npos);
    EXPECT_EQ(srv().signup("Ann", "another1"), "ok") << "the name is free again";
    EXPECT_EQ(run({"admin", "delete", "nobody"}).code, 1);
}

TEST_P(AdminCommands, ExportGivesThePlayersStoredDataWithoutThePasswordHash) {
    const Output o = run({"admin", "export", "ANN"});
    ASSERT_EQ(o.code, 0) << o.err;
    const json data = json::parse(o.out);
    EXPECT_EQ(data["login"], "Ann");
    EXPECT_EQ(data["public_name"], "Annie");
    EXPECT_EQ(data["highscore"], 50);
    EXPECT_EQ(data["standing"], "active");
    // Searching the raw text catches a hash stored under whatever key, where the next check looks
    // for one key name.
    EXPECT_EQ(o.out.find("argon2"), std::string::npos);
    EXPECT_FALSE(data.contains("password_hash"));
    EXPECT_NE(run({"admin", "show", "bob"}).out.find("\"Bobby\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, AdminCommands, ::testing::Values("sqlite", "postgresql"), backendName);

TEST(Backup, CopiesEveryAccountOfALiveStoreOwnerOnly) {
    TestStore live("sqlite");
    auto& store = *live.store();
    for (int i = 0; i < 300; ++i) {
        server::NewAccount a;
        a.login = "player" + std::to_string(i);
        a.loginKey = a.login;
        a.passwordHash = "h";
        a.appId = "com.vantro.wheel";
        ASSERT_EQ(store.createAccount(a), server::Store::CreateResult::Created);
    }
    // Reports keep arriving while the copy is taken.
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        server::Totals t;
        for (int i = 0; !stop; ++i) {
            t.highscore = i;
            t.updatedAt = 100 + i;
            // Cycles through ids 1 to 300 (i = 299 gives 300, i = 300 gives 1 again), relying on a
            // fresh store numbering its accounts from 1.
            store.updateTotals(1 + i % 300, t);
        }
    });
    TempDir dir;
    const std::string copy = dir.path() + "/copy.db";
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code = server::runAdminCommand(
        {"backup", copy, "--db", live.url()}, [](const char*) -> const char* { return nullptr; }, out, err);
    // The writer is stopped and joined before the first assertion that can return early, since
    // destroying a joinable std::thread ends the process.
    stop = true;
    writer.join();
    std::fclose(out);
    ASSERT_EQ(code, 0) << readAll(err);
    struct stat st {};
    ASSERT_EQ(stat(copy.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    auto restored = server::openStore("sqlite:" + copy);
    // The limit of 1000 lies above the 300 accounts, so one call can return them all.
    EXPECT_EQ(restored->listAccounts(0, 1000).size(), 300u);
    EXPECT_TRUE(restored->findAccount("player299"));
}

}  // namespace
