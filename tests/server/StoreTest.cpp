// The same cases against SQLite and PostgreSQL.
#include "TestStores.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using namespace server;
using testing_support::TestStore;

// Every case runs once per backend on a store of its own, so ids, revisions and rankings start
// from nothing. store_ is borrowed from holder_ and is valid only as long as that lives.
class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        holder_ = std::make_unique<TestStore>(GetParam());
        // Skipping in SetUp() keeps the test body from running, so the cases use store_ without
        // checking it.
        if (!holder_->store()) GTEST_SKIP() << holder_->skipReason();
        store_ = holder_->store();
    }
    std::int64_t create(const std::string& login, const std::string& publicName = "") {
        NewAccount a;
        a.login = login;
        a.loginKey = login;
        // The key is the login in lower case: "Ann" is stored under "ann". The cast matters
        // because tolower() is undefined for negative char values.
        for (char& c : a.loginKey) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        a.passwordHash = "$argon2id$fake";
        a.publicName = publicName;
        a.appId = "com.vantro.wheel";
        a.createdAt = 1000;
        EXPECT_EQ(store_->createAccount(a), Store::CreateResult::Created);
        // createAccount() reports only a result, so the id is looked up by key.
        return store_->findAccount(a.loginKey)->id;
    }
    RankedEntry update(std::int64_t id, std::int64_t score, std::int64_t gems, std::int64_t played, std::int64_t at,
                       Platform os = Platform::Android) {
        Totals t;
        t.highscore = score;
        t.gems = gems;
        t.gamesPlayed = played;
        // Play time is derived from the games, a minute each: 31 games make 1860 seconds.
        t.playSeconds = played * 60;
        t.os = os;
        t.updatedAt = at;
        return store_->updateTotals(id, t);
    }
    std::vector<std::string> top(Ranking r, OsFilter os = OsFilter::All, std::int64_t since = 0, int limit = 20) {
        TopQuery q;
        q.ranking = r;
        q.os = os;
        q.updatedSince = since;
        q.limit = limit;
        std::vector<std::string> names;
        // Keeps only the logins, in the order the store gave them, so one comparison checks both
        // membership and rank.
        for (const auto& row : store_->topRows(q)) names.push_back(row.login);
        return names;
    }

    std::unique_ptr<TestStore> holder_;
    Store* store_ = nullptr;
};

TEST_P(StoreTest, UserNamesAreUniqueWhateverTheirCase) {
    create("Ann");
    NewAccount twin;
    // The login differs from "Ann" but the key is the same, so it is the key that must be unique.
    // The lookup afterwards shows that the refused account changed nothing in the first one.
    twin.login = "ANN";
    twin.loginKey = "ann";
    twin.passwordHash = "x";
    EXPECT_EQ(store_->createAccount(twin), Store::CreateResult::NameTaken);
    auto found = store_->findAccount("ann");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->login, "Ann");
    EXPECT_EQ(found->passwordHash, "$argon2id$fake");
    EXPECT_FALSE(store_->findAccount("bob"));
}

TEST_P(StoreTest, TextThatLooksLikeSqlIsJustText) {
    const std::string evil = "x'); DROP TABLE accounts; --";
    const auto id = create(evil, "Robert'); --");
    update(id, 5, 5, 5, 2000);
    EXPECT_EQ(top(Ranking::Scores), std::vector<std::string>{evil});
    // create() lowered the key, so the lookup needs the lower-case text; finding it also shows the
    // table is still there.
    EXPECT_TRUE(store_->findAccount("x'); drop table accounts; --"));
}

TEST_P(StoreTest, RankingsAreBestFirstWithTiesByAccountAge) {
    const auto a = create("a"), b = create("b"), c = create("c"), d = create("d");
    // Gets no totals and must appear in none of the rankings below.
    create("never-played");
    update(a, 10, 300, 7, 2000);
    update(b, 30, 100, 7, 2000);
    update(c, 30, 200, 9, 2000);
    update(d, 20, 400, 1, 2000);
    // b and c tie at 30; b was created first and leads, although c has more gems and games. For
    // Players, a and b tie at 7 games and a leads for the same reason.
    EXPECT_EQ(top(Ranking::Scores), (std::vector<std::string>{"b", "c", "d", "a"}));
    EXPECT_EQ(top(Ranking::Richest), (std::vector<std::string>{"d", "a", "c", "b"}));
    EXPECT_EQ(top(Ranking::Players), (std::vector<std::string>{"c", "a", "b", "d"}));
    EXPECT_EQ(top(Ranking::Scores, OsFilter::All, 0, 2), (std::vector<std::string>{"b", "c"}));
}

TEST_P(StoreTest, FiltersByPlatformAndUpdateTime) {
    const auto a = create("a"), b = create("b"), c = create("c");
    update(a, 10, 0, 0, 1000, Platform::Ios);
    update(b, 20, 0, 0, 5000, Platform::Windows);
    update(c, 30, 0, 0, 9000, Platform::Android);
    EXPECT_EQ(top(Ranking::Scores, OsFilter::Ios), std::vector<std::string>{"a"});
    EXPECT_EQ(top(Ranking::Scores, OsFilter::Windows), std::vector<std::string>{"b"});
    // The time bound is inclusive: b, updated at exactly 5000, stays and a, at 1000, drops out.
    EXPECT_EQ(top(Ranking::Scores, OsFilter::All, 5000), (std::vector<std::string>{"c", "b"}));
    // Both filters must hold at once: the only iOS account is a, and it is too old.
    EXPECT_TRUE(top(Ranking::Scores, OsFilter::Ios, 5000).empty());
}

TEST_P(StoreTest, RowsCarryTheReportedTotals) {
    const auto a = create("ann", "Annie");
    update(a, 120, 56, 31, 3000, Platform::Windows);
    TopQuery q;
    auto rows = store_->topRows(q);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].publicName, "Annie");
    EXPECT_EQ(rows[0].highscore, 120);
    EXPECT_EQ(rows[0].gems, 56);
    EXPECT_EQ(rows[0].gamesPlayed, 31);
    // 1860, as update() derived it from 31 games.
    EXPECT_EQ(rows[0].playSeconds, 31 * 60);
    EXPECT_EQ(rows[0].os, Platform::Windows);
}

TEST_P(StoreTest, TheChangeFeedListsUpdatesInOrder) {
    const auto a = create("a"), b = create("b");
    const auto first = update(a, 1, 2, 3, 100);
    const auto second = update(b, 4, 5, 6, 200);
    // The second update of a gives it a newer revision, which moves it behind b in the feed
    // instead of adding a second entry.
    const auto third = update(a, 7, 8, 9, 300);
    EXPECT_LT(first.rev, second.rev);
    EXPECT_LT(second.rev, third.rev);
    auto all = store_->changesSince(0, 10);
    ASSERT_EQ(all.size(), 2u) << "one entry per account, its latest state";
    EXPECT_EQ(all[0].id, b);
    EXPECT_EQ(all[1].id, a);
    // values[0] is the highscore: 7 from the third update, not 1 from the first.
    EXPECT_EQ(all[1].values[0], 7);
    EXPECT_EQ(all[1].updatedAt, 300);
    // The revision bound is exclusive, so a reader that passes the last revision it saw gets
    // nothing twice.
    EXPECT_EQ(store_->changesSince(third.rev, 10).size(), 0u);
    EXPECT_EQ(store_->changesSince(0, 1).size(), 1u);
    EXPECT_TRUE(store_->ping());
}

// The parameter becomes the end of the test's name, so a new backend name may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values("sqlite", "postgresql"), [](const auto& info) { return info.param; });

}  // namespace

namespace {

TEST(SqliteFiles, AreTheOwnersAlone) {
    testing_support::TempDir dir;
    // Under this mask a file created with the usual mode would be 0644, so finding 0600 shows that
    // the store restricts its files itself.
    const mode_t previous = umask(022);
    const std::string path = dir.path() + "/accounts.db";
    {
        auto store = server::openStore("sqlite:" + path);
        server::NewAccount a;
        a.login = a.loginKey = "ann";
        a.passwordHash = "$argon2id$fake";
        store->createAccount(a);
        // Checked while the store is open and has written an account: SQLite normally removes the
        // -wal and -shm files when the last connection closes.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            struct stat st {};
            ASSERT_EQ(stat((path + suffix).c_str(), &st), 0) << suffix;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << "accounts.db" << suffix;
        }
    }
    // The mask belongs to the whole process, so it is put back for tests that run later in it.
    umask(previous);
}

// Files an older server left open to everyone are closed at the next start, with a note.
TEST(SqliteFiles, OpenFilesOfAnOlderServerAreTightened) {
    testing_support::TempDir dir;
    const std::string path = dir.path() + "/accounts.db";
    { server::openStore("sqlite:" + path); }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string file = path + suffix;
        // The closed store may have left no -wal or -shm file, so only files that exist are opened
        // up.
        if (access(file.c_str(), F_OK) == 0) ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    }
    auto store = server::openStore("sqlite:" + path);
    // The store stays open here, so side files it has just made are checked along with the old
    // database file.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        struct stat st {};
        if (stat((path + suffix).c_str(), &st) != 0) continue;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "accounts.db" << suffix;
    }
    const auto notes = store->openingNotes();
    ASSERT_FALSE(notes.empty());
    EXPECT_NE(notes.front().find("readable by other users"), std::string::npos) << notes.front();
}

}  // namespace
