// Schema versions: a fresh store, a database an older server left, one a newer server left,
// and several servers starting together on an empty PostgreSQL database.
#include "TestStores.h"
#include "server/Migrations.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <pqxx/pqxx>

#include <cstdlib>
#include <latch>
#include <thread>

namespace {

using namespace server;
using testing_support::randomHex;
using testing_support::runSql;
using testing_support::TempDir;

// A database address of either kind that no store has opened yet, with raw SQL beside it.
class BlankDatabase {
public:
    explicit BlankDatabase(const std::string& kind) : kind_(kind) {
        if (kind == "sqlite") {
            url_ = "sqlite:" + dir_.path() + "/accounts.db";
            return;
        }
        const char* pg = std::getenv("VANTRO_TEST_PG");
        if (pg && *pg) {
            url_ = pg;
            schema_ = "migration_" + randomHex(6);
        }
    }
    ~BlankDatabase() {
        if (kind_ == "postgresql" && !url_.empty()) {
            try {
                pqxx::connection c(url_);
                pqxx::nontransaction n(c);
                n.exec("DROP SCHEMA IF EXISTS " + n.quote_name(schema_) + " CASCADE");
            } catch (...) {}
        }
    }
    bool available() const { return !url_.empty(); }
    const std::string& url() const { return url_; }
    const std::string& schema() const { return schema_; }

    void exec(const std::string& sql) { ASSERT_NO_THROW(runSql(url_, schema_, sql)) << sql; }
    /// The database as the servers before schema versions left it, with one account.
    void makeUnversioned() {
        exec(kind_ == "sqlite" ? migrations()[0].sqlite : migrations()[0].postgres);
        exec(
            "INSERT INTO accounts (login, login_key, password_hash, public_name, email, newsletter, app_id, "
            "created_at, highscore, updated_at, rev) VALUES ('Ann', 'ann', 'h', 'Ann', 'ann@example.org', " +
            std::string(kind_ == "sqlite" ? "0" : "false") + ", 'com.vantro.wheel', 1, 120, 2, 1)");
    }
    void claimVersion(int version) {
        exec(kind_ == "sqlite" ? "PRAGMA user_version = " + std::to_string(version)
                               : "UPDATE schema_version SET version = " + std::to_string(version));
    }

private:
    std::string kind_;
    TempDir dir_;
    std::string url_, schema_ = "public";
};

class MigrationTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        db_ = std::make_unique<BlankDatabase>(GetParam());
        if (!db_->available()) GTEST_SKIP() << "VANTRO_TEST_PG is not set";
    }
    std::unique_ptr<Store> open() { return openStore(db_->url(), db_->schema(), 2); }
    std::unique_ptr<BlankDatabase> db_;
};

TEST_P(MigrationTest, AFreshStoreIsAtTheLatestVersionAndOpensAgain) {
    EXPECT_EQ(open()->schemaVersion(), latestSchemaVersion());
    EXPECT_EQ(open()->schemaVersion(), latestSchemaVersion());
}

TEST_P(MigrationTest, ADatabaseOfAnOlderServerIsUpgradedWithItsAccounts) {
    db_->makeUnversioned();
    auto store = open();
    EXPECT_EQ(store->schemaVersion(), latestSchemaVersion());
    auto auth = store->findAccount("ann");
    ASSERT_TRUE(auth);
    EXPECT_FALSE(auth->banned);
    auto record = store->accountRecord("ann");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->totals.highscore, 120);
    EXPECT_EQ(record->standing, Standing::Active);
    EXPECT_EQ(store->changesSince(0, 10).size(), 1u);
}

TEST_P(MigrationTest, ADatabaseOfANewerServerIsRefused) {
    open();
    db_->claimVersion(latestSchemaVersion() + 1);
    try {
        open();
        FAIL() << "a newer schema was opened";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("newer than this server knows"), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, MigrationTest, ::testing::Values("sqlite", "postgresql"), [](const auto& info) { return info.param; });

// Several processes behind one proxy start at the same moment on an empty database.
TEST(PostgresMigration, ServersStartedTogetherOnAFreshDatabaseAllStart) {
    for (int round = 0; round < 3; ++round) {
        BlankDatabase db("postgresql");
        if (!db.available()) GTEST_SKIP() << "VANTRO_TEST_PG is not set";
        constexpr int SERVERS = 3;
        std::latch go(SERVERS);
        std::vector<std::string> errors(SERVERS);
        std::vector<std::thread> servers;
        for (int i = 0; i < SERVERS; ++i) {
            servers.emplace_back([&, i] {
                go.arrive_and_wait();
                try {
                    openStore(db.url(), db.schema(), 1);
                } catch (const std::exception& e) {
                    errors[i] = e.what();
                }
            });
        }
        for (auto& t : servers) t.join();
        for (const auto& e : errors) EXPECT_EQ(e, "") << "round " << round;
    }
}

}  // namespace
