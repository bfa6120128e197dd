#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <map>

namespace server {
namespace {

const char* SCHEMA = R"SQL(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  login TEXT NOT NULL,
  login_key TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  public_name TEXT NOT NULL,
  email TEXT NOT NULL,
  newsletter INTEGER NOT NULL,
  app_id TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  highscore INTEGER NOT NULL DEFAULT 0,
  gems INTEGER NOT NULL DEFAULT 0,
  games_played INTEGER NOT NULL DEFAULT 0,
  play_seconds INTEGER NOT NULL DEFAULT 0,
  os TEXT NOT NULL DEFAULT 'and',
  country TEXT NOT NULL DEFAULT '',
  updated_at INTEGER,
  rev INTEGER
);
CREATE INDEX IF NOT EXISTS accounts_by_highscore ON accounts (highscore DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_gems ON accounts (gems DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_games ON accounts (games_played DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_os_highscore ON accounts (os, highscore DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_os_gems ON accounts (os, gems DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_os_games ON accounts (os, games_played DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_rev ON accounts (rev);
)SQL";

[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw StoreError("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "cannot open"));
}

// A prepared statement borrowed from the connection's cache; reset when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* s) : db_(db), s_(s) {}
    ~Statement() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Statement& bind(int i, std::int64_t v) {
        check(sqlite3_bind_int64(s_, i, v));
        return *this;
    }
    Statement& bind(int i, const std::string& v) {
        check(sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    /// True while there is a row.
    bool step() {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail(db_, "step");
    }
    std::int64_t integer(int col) { return sqlite3_column_int64(s_, col); }
    bool isNull(int col) { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
    std::string text(int col) {
        const auto* p = sqlite3_column_text(s_, col);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<size_t>(sqlite3_column_bytes(s_, col)))
                 : std::string();
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) fail(db_, "bind");
    }
    sqlite3* db_;
    sqlite3_stmt* s_;
};

}  // namespace

struct SqliteStore::Connection {
    sqlite3* db = nullptr;
    std::map<std::string, sqlite3_stmt*> statements;

    explicit Connection(const std::string& path) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            std::string message = db ? sqlite3_errmsg(db) : "cannot open";
            sqlite3_close(db);
            throw StoreError("sqlite: open " + path + ": " + message);
        }
        sqlite3_busy_timeout(db, 5000);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
        exec("PRAGMA foreign_keys=ON");
    }
    ~Connection() {
        for (auto& [sql, s] : statements) sqlite3_finalize(s);
        sqlite3_close(db);
    }
    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown";
            sqlite3_free(error);
            throw StoreError(std::string("sqlite: ") + message);
        }
    }
    Statement prepare(const std::string& sql) {
        auto it = statements.find(sql);
        if (it == statements.end()) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
                SQLITE_OK) {
                fail(db, "prepare");
            }
            it = statements.emplace(sql, s).first;
        }
        return Statement(db, it->second);
    }
};

SqliteStore::SqliteStore(const std::string& path, int connections) : path_(path) {
    // E-mail addresses and password hashes: a new file is the owner's alone, and SQLite gives
    // its -wal and -shm files the mode of the database file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    {
        Connection setup(path);
        setup.exec(SCHEMA);
    }
    pool_ = std::make_unique<ConnectionPool<Connection>>(
        std::max(1, connections), [path] { return std::make_unique<Connection>(path); });
}

SqliteStore::~SqliteStore() = default;

Store::CreateResult SqliteStore::createAccount(const NewAccount& a) {
    auto c = pool_->acquire();
    auto s = c->prepare(
        "INSERT INTO accounts (login, login_key, password_hash, public_name, email, newsletter, "
        "app_id, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) "
        "ON CONFLICT (login_key) DO NOTHING");
    s.bind(1, a.login).bind(2, a.loginKey).bind(3, a.passwordHash).bind(4, a.publicName);
    s.bind(5, a.email).bind(6, std::int64_t{a.newsletter ? 1 : 0}).bind(7, a.appId);
    s.bind(8, a.createdAt);
    s.step();
    return sqlite3_changes(c->db) == 1 ? CreateResult::Created : CreateResult::NameTaken;
}

std::optional<AccountAuth> SqliteStore::findAccount(const std::string& loginKey) {
    auto c = pool_->acquire();
    auto s = c->prepare("SELECT id, login, password_hash FROM accounts WHERE login_key = ?1");
    s.bind(1, loginKey);
    if (!s.step()) return std::nullopt;
    return AccountAuth{s.integer(0), s.text(1), s.text(2)};
}

RankedEntry SqliteStore::updateTotals(std::int64_t accountId, const Totals& t) {
    auto c = pool_->acquire();
    // Writers are serialised by SQLite, so the next rev can be taken from the rev index.
    auto s = c->prepare(
        "UPDATE accounts SET highscore = ?1, gems = ?2, games_played = ?3, play_seconds = ?4, "
        "os = ?5, updated_at = ?6, rev = (SELECT COALESCE(MAX(rev), 0) + 1 FROM accounts) "
        "WHERE id = ?7 RETURNING rev");
    s.bind(1, t.highscore).bind(2, t.gems).bind(3, t.gamesPlayed).bind(4, t.playSeconds);
    s.bind(5, std::string(platformWireWord(t.os))).bind(6, t.updatedAt).bind(7, accountId);
    if (!s.step()) throw StoreError("sqlite: no account " + std::to_string(accountId));
    RankedEntry e;
    e.id = accountId;
    e.os = t.os;
    e.values[0] = t.highscore;
    e.values[1] = t.gems;
    e.values[2] = t.gamesPlayed;
    e.updatedAt = t.updatedAt;
    e.rev = s.integer(0);
    while (s.step()) {
    }
    return e;
}

std::vector<RankingRow> SqliteStore::topRows(const TopQuery& q) {
    const std::string column = rankingColumn(q.ranking);
    std::string sql =
        "SELECT login, public_name, highscore, gems, games_played, play_seconds, os, country "
        "FROM accounts WHERE updated_at >= ?1";
    if (q.os != OsFilter::All) sql += " AND os = ?3";
    sql += " ORDER BY " + column + " DESC, id ASC LIMIT ?2";
    auto c = pool_->acquire();
    auto s = c->prepare(sql);
    s.bind(1, q.updatedSince).bind(2, std::int64_t{q.limit});
    if (q.os != OsFilter::All) {
        s.bind(3, std::string(platformWireWord(static_cast<Platform>(static_cast<int>(q.os)))));
    }
    std::vector<RankingRow> rows;
    while (s.step()) {
        RankingRow r;
        r.login = s.text(0);
        r.publicName = s.text(1);
        r.highscore = s.integer(2);
        r.gems = s.integer(3);
        r.gamesPlayed = s.integer(4);
        r.playSeconds = s.integer(5);
        r.os = platformFromWireWord(s.text(6)).value_or(Platform::Android);
        r.country = s.text(7);
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<RankedEntry> SqliteStore::changesSince(std::int64_t afterRev, int limit) {
    auto c = pool_->acquire();
    auto s = c->prepare(
        "SELECT id, os, highscore, gems, games_played, updated_at, rev FROM accounts "
        "WHERE rev > ?1 AND updated_at IS NOT NULL ORDER BY rev LIMIT ?2");
    s.bind(1, afterRev).bind(2, std::int64_t{limit});
    std::vector<RankedEntry> out;
    while (s.step()) {
        RankedEntry e;
        e.id = s.integer(0);
        e.os = platformFromWireWord(s.text(1)).value_or(Platform::Android);
        e.values[0] = s.integer(2);
        e.values[1] = s.integer(3);
        e.values[2] = s.integer(4);
        e.updatedAt = s.integer(5);
        e.rev = s.integer(6);
        out.push_back(e);
    }
    return out;
}

bool SqliteStore::ping() {
    try {
        auto c = pool_->acquire();
        auto s = c->prepare("SELECT 1");
        return s.step();
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace server
