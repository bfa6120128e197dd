/*
 * Keeps accounts, their totals and their replays in one SQLite file. The constructor makes the
 * file private and brings the schema up to date before the connection pool exists; after that,
 * each call borrows a connection, runs cached statements on it and gives it back on return.
 * Changes to an account's totals, name, standing or proven mark also give its row the next rev,
 * and changesSince() reads by that number to pass the changes on. A replay row counts only while
 * its score equals the account's high score, so the methods that touch either one check or restore
 * that match.
 */
#include "server/SqliteStore.h"

#include "server/Migrations.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace server {
namespace {

// sqlite3_errmsg() describes the latest call on this connection, so call this straight after the
// failure, before anything else uses db.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw StoreError("sqlite: " + what + ": " + (db ? sqlite3_errmsg(db) : "cannot open"));
}

// A prepared statement borrowed from the connection's cache; reset when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* s) : db_(db), s_(s) {}
    ~Statement() {
        // Resetting ends the statement's read or write, even when the caller left before the last
        // row. Clearing the bindings keeps one call's values out of the next use of the cached
        // statement.
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Statement& bind(int i, std::int64_t v) {
        check(sqlite3_bind_int64(s_, i, v));
        return *this;
    }
    Statement& bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so temporaries may be bound.
        check(sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bindBlob(int i, const std::string& v) {
        check(sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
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
    std::string blob(int col) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, col))) : std::string();
    }
    std::string text(int col) {
        const auto* p = sqlite3_column_text(s_, col);
        // The text is fetched before its length, because sqlite3_column_bytes() then counts the
        // bytes of the UTF-8 form. NULL reads as an empty string, so use isNull() where the
        // difference matters.
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(s_, col))) : std::string();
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
        // NOMUTEX turns off SQLite's own locking of the connection, so only one thread at a time
        // may use it; borrowing from the pool provides for that.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            // Copied before the close, which frees the message along with the handle. SQLite
            // usually hands back a handle even when opening fails, and it has to be closed.
            std::string message = db ? sqlite3_errmsg(db) : "cannot open";
            sqlite3_close(db);
            throw StoreError("sqlite: open " + path + ": " + message);
        }
        sqlite3_busy_timeout(db, 5000);
        exec("PRAGMA journal_mode=WAL");
        // With a write-ahead log, NORMAL cannot corrupt the database on a power cut, though the
        // last commits may be lost. This setting and foreign_keys belong to the connection, not
        // the file, so each connection sets them.
        exec("PRAGMA synchronous=NORMAL");
        exec("PRAGMA foreign_keys=ON");
    }
    ~Connection() {
        // Statements go first: sqlite3_close() refuses to close a connection that still has some.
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
        // Keyed by the whole SQL text, and nothing is ever dropped, so values belong in bindings:
        // written into the text, each new value would add an entry. Equal texts share one handle,
        // so two Statements with the same text must not be in use on a connection at once.
        auto it = statements.find(sql);
        if (it == statements.end()) {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
                fail(db, "prepare");
            }
            it = statements.emplace(sql, s).first;
        }
        return Statement(db, it->second);
    }
};

namespace {
// All steps in one transaction: a start that fails half-way leaves the old schema whole.
void migrate(SqliteStore::Connection& c, int& version);
}  // namespace

namespace {
// Files made by older servers were open to every user of the machine: the owner's alone now.
void tightenExisting(const std::string& path, std::vector<std::string>& notes) {
    for (const std::string& file : {path, path + "-wal", path + "-shm", path + "-journal"}) {
        struct stat st {};
        // Skips files that are missing, already private or owned by another user. For the rest, &
        // 0700 keeps just the owner's bits: 0644 becomes 0600. A failed chmod is noted and does
        // not stop the start.
        if (::stat(file.c_str(), &st) != 0 || (st.st_mode & 077) == 0 || st.st_uid != ::geteuid()) continue;
        if (::chmod(file.c_str(), st.st_mode & 0700) == 0) {
            notes.push_back("sqlite: " + file + " was readable by other users; now the owner's alone");
        } else {
            notes.push_back("sqlite: " + file + " is readable by other users and could not be changed: " + std::strerror(errno));
        }
    }
}
}  // namespace

SqliteStore::SqliteStore(const std::string& path, int connections, std::chrono::milliseconds connectionWait) : path_(path) {
    // E-mail addresses and password hashes: a new file is the owner's alone, and SQLite gives
    // its -wal and -shm files the mode of the database file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // O_EXCL makes this fail for a file that already exists, which is fine: tightenExisting()
    // handles that one. SQLite opens the file itself, so the descriptor is not needed.
    if (fd >= 0) ::close(fd);
    tightenExisting(path, notes_);
    {
        // Migrated over a connection of its own, closed before the pool is made, so pooled
        // connections start with the finished schema.
        Connection setup(path);
        migrate(setup, schemaVersion_);
    }
    // At least one connection, even for zero or a negative count. The factory holds its own copy
    // of path, so it does not depend on the constructor's argument.
    pool_ = std::make_unique<ConnectionPool<Connection>>(std::max(1, connections), [path] { return std::make_unique<Connection>(path); }, connectionWait);
}

// Defined here because destroying the pool needs the full Connection type, which the header cannot
// see.
SqliteStore::~SqliteStore() = default;

namespace {
void migrate(SqliteStore::Connection& c, int& version) {
    // IMMEDIATE takes the write lock before the version is read. Of two servers starting together,
    // the second waits and then reads the version the first one left, so no step runs twice.
    c.exec("BEGIN IMMEDIATE");
    try {
        int current = 0;
        {
            // The block resets this statement before the schema changes, since SQLite refuses some
            // of them, such as DROP TABLE, while a read is open. A new file reads as 0.
            auto s = c.prepare("PRAGMA user_version");
            if (s.step()) current = static_cast<int>(s.integer(0));
        }
        if (current > latestSchemaVersion()) {
            throw StoreError("sqlite: the database is at schema version " + std::to_string(current) + ", newer than this server knows (" +
                             std::to_string(latestSchemaVersion()) + "): run a newer vantro-server");
        }
        for (const auto& m : migrations()) {
            // At version 3 with 5 the latest, steps 4 and 5 run.
            if (m.version > current) c.exec(m.sqlite);
        }
        c.exec(("PRAGMA user_version = " + std::to_string(latestSchemaVersion())).c_str());
        c.exec("COMMIT");
        version = latestSchemaVersion();
    } catch (...) {
        // Called directly instead of through exec(), which could throw and hide the error that
        // brought us here.
        sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}
}  // namespace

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
    // A taken login_key makes the insert do nothing and count 0 changes, so there is no separate
    // lookup that another sign-up could slip past.
    return sqlite3_changes(c->db) == 1 ? CreateResult::Created : CreateResult::NameTaken;
}

std::optional<AccountAuth> SqliteStore::findAccount(const std::string& loginKey) {
    auto c = pool_->acquire();
    auto s = c->prepare("SELECT id, login, password_hash, state, public_name FROM accounts WHERE login_key = ?1");
    s.bind(1, loginKey);
    if (!s.step()) return std::nullopt;
    return AccountAuth{s.integer(0), s.text(1), s.text(2), s.text(3) == "banned", s.text(4)};
}

RankedEntry SqliteStore::updateTotals(std::int64_t accountId, const Totals& t) {
    auto c = pool_->acquire();
    // Writers are serialised by SQLite, so the next rev can be taken from the rev index.
    // A device that knows less (a fresh install) never lowers what the account earned;
    // gems are spent, so they follow the report.
    auto s = c->prepare(
        "UPDATE accounts SET proven = CASE WHEN ?1 > highscore THEN 0 ELSE proven END, "
        "highscore = MAX(highscore, ?1), gems = ?2, games_played = MAX(games_played, ?3), "
        "play_seconds = MAX(play_seconds, ?4), "
        "os = ?5, updated_at = ?6, rev = (SELECT COALESCE(MAX(rev), 0) + 1 FROM accounts) "
        "WHERE id = ?7 RETURNING rev, highscore, gems, games_played, proven");
    // The SET expressions all see the old row, so proven is judged against the previous best. With
    // 500 stored and proven, a report of 700 stores 700 unproven, and the 500 replay is deleted
    // below; a report of 400 leaves 500, its mark and its replay alone.
    s.bind(1, t.highscore).bind(2, t.gems).bind(3, t.gamesPlayed).bind(4, t.playSeconds);
    s.bind(5, std::string(platformWireWord(t.os))).bind(6, t.updatedAt).bind(7, accountId);
    if (!s.step()) throw StoreError("sqlite: no account " + std::to_string(accountId));
    RankedEntry e;
    e.id = accountId;
    e.os = t.os;
    e.values[0] = s.integer(1);
    e.values[1] = s.integer(2);
    e.values[2] = s.integer(3);
    e.updatedAt = t.updatedAt;
    e.rev = s.integer(0);
    e.proven = s.integer(4) != 0;
    // Runs the statement to its end, so the update is committed before the delete starts.
    while (s.step()) {}
    // A replay behind a best that was beaten is no longer worth its bytes.
    auto drop = c->prepare("DELETE FROM replays WHERE account_id = ?1 AND score < ?2");
    drop.bind(1, accountId).bind(2, e.values[0]);
    drop.step();
    return e;
}

namespace {
constexpr const char* ROW_COLUMNS =
    "SELECT id, login, public_name, highscore, gems, games_played, play_seconds, os, country, proven FROM accounts ";

template <class Stmt>
std::vector<RankingRow> readRows(Stmt& s) {
    std::vector<RankingRow> rows;
    while (s.step()) {
        RankingRow r;
        r.id = s.integer(0);
        r.login = s.text(1);
        r.publicName = s.text(2);
        r.highscore = s.integer(3);
        r.gems = s.integer(4);
        r.gamesPlayed = s.integer(5);
        r.playSeconds = s.integer(6);
        r.os = platformFromWireWord(s.text(7)).value_or(Platform::Android);
        r.country = s.text(8);
        r.proven = s.integer(9) != 0;
        rows.push_back(std::move(r));
    }
    return rows;
}
}  // namespace

std::vector<RankingRow> SqliteStore::topRows(const TopQuery& q) {
    // A column name cannot be bound, so it goes into the text. Rows whose updated_at is NULL never
    // match the comparison, not even from 0, and ties go to the lower id.
    const std::string column = rankingColumn(q.ranking);
    std::string sql = std::string(ROW_COLUMNS) + "WHERE updated_at >= ?1";
    if (q.os != OsFilter::All) sql += " AND os = ?3";
    sql += " ORDER BY " + column + " DESC, id ASC LIMIT ?2";
    auto c = pool_->acquire();
    auto s = c->prepare(sql);
    s.bind(1, q.updatedSince).bind(2, std::int64_t{q.limit});
    if (q.os != OsFilter::All) {
        // Relies on OsFilter and Platform using the same numbers for the same platforms.
        s.bind(3, std::string(platformWireWord(static_cast<Platform>(static_cast<int>(q.os)))));
    }
    return readRows(s);
}

// Rows come back in no promised order. An unknown id gives no row, and a repeated one gives a
// single row.
std::vector<RankingRow> SqliteStore::rowsOf(const std::vector<std::int64_t>& ids) {
    if (ids.empty()) return {};
    // One statement for any number of ids: they travel as a JSON array.
    std::string list = "[";
    for (size_t i = 0; i < ids.size(); ++i) list += (i ? "," : "") + std::to_string(ids[i]);
    list += "]";
    auto c = pool_->acquire();
    auto s = c->prepare(std::string(ROW_COLUMNS) + "WHERE id IN (SELECT value FROM json_each(?1))");
    s.bind(1, list);
    return readRows(s);
}

namespace {
// id, os, highscore, gems, games_played, updated_at, rev, listed, proven
RankedEntry entryOf(Statement& s) {
    RankedEntry e;
    e.id = s.integer(0);
    e.os = platformFromWireWord(s.text(1)).value_or(Platform::Android);
    e.values[0] = s.integer(2);
    e.values[1] = s.integer(3);
    e.values[2] = s.integer(4);
    e.updatedAt = s.integer(5);
    e.rev = s.integer(6);
    e.listed = s.integer(7) != 0;
    e.proven = s.integer(8) != 0;
    return e;
}
}  // namespace

// Ordered by rev, so a caller can go on from the last entry's rev. Banned and deleted accounts are
// included with listed false, which tells the reader to take them out.
std::vector<RankedEntry> SqliteStore::changesSince(std::int64_t afterRev, int limit) {
    auto c = pool_->acquire();
    auto s = c->prepare(
        "SELECT id, os, highscore, gems, games_played, COALESCE(updated_at, 0), rev, "
        "state = 'active' AND updated_at IS NOT NULL, proven FROM accounts WHERE rev > ?1 ORDER BY rev LIMIT ?2");
    s.bind(1, afterRev).bind(2, std::int64_t{limit});
    std::vector<RankedEntry> out;
    while (s.step()) out.push_back(entryOf(s));
    return out;
}

namespace {
constexpr const char* RECORD_COLUMNS =
    "SELECT id, login, public_name, email, app_id, country, newsletter, created_at, highscore, gems, "
    "games_played, play_seconds, os, updated_at, state FROM accounts ";
// Writers are serialised by SQLite, so the next rev can be taken from the rev index.
constexpr const char* NEXT_REV = "(SELECT COALESCE(MAX(rev), 0) + 1 FROM accounts)";

template <class Stmt>
AccountRecord readRecord(Stmt& s) {
    AccountRecord r;
    r.id = s.integer(0);
    r.login = s.text(1);
    r.publicName = s.text(2);
    r.email = s.text(3);
    r.appId = s.text(4);
    r.country = s.text(5);
    r.newsletter = s.integer(6) != 0;
    r.createdAt = s.integer(7);
    r.totals.highscore = s.integer(8);
    r.totals.gems = s.integer(9);
    r.totals.gamesPlayed = s.integer(10);
    r.totals.playSeconds = s.integer(11);
    r.totals.os = platformFromWireWord(s.text(12)).value_or(Platform::Android);
    // The NULL test is what tells an account without a report, since integer() turns NULL into 0.
    r.reported = !s.isNull(13);
    r.totals.updatedAt = s.integer(13);
    r.standing = standingFromWord(s.text(14));
    return r;
}
}  // namespace

std::vector<AccountRecord> SqliteStore::listAccounts(std::int64_t afterId, int limit) {
    auto c = pool_->acquire();
    auto s = c->prepare(std::string(RECORD_COLUMNS) + "WHERE id > ?1 AND state <> 'deleted' ORDER BY id LIMIT ?2");
    s.bind(1, afterId).bind(2, std::int64_t{limit});
    std::vector<AccountRecord> out;
    while (s.step()) out.push_back(readRecord(s));
    return out;
}

std::int64_t SqliteStore::countAccounts() {
    auto c = pool_->acquire();
    auto s = c->prepare("SELECT COUNT(*) FROM accounts WHERE state <> 'deleted'");
    return s.step() ? s.integer(0) : 0;
}

std::optional<AccountRecord> SqliteStore::accountRecord(const std::string& loginKey) {
    auto c = pool_->acquire();
    auto s = c->prepare(std::string(RECORD_COLUMNS) + "WHERE login_key = ?1");
    s.bind(1, loginKey);
    if (!s.step()) return std::nullopt;
    return readRecord(s);
}

bool SqliteStore::setPublicName(const std::string& loginKey, const std::string& publicName) {
    auto c = pool_->acquire();
    auto s =
        c->prepare(std::string("UPDATE accounts SET public_name = ?1, rev = ") + NEXT_REV + " WHERE login_key = ?2 AND state <> 'deleted'");
    s.bind(1, publicName).bind(2, loginKey);
    s.step();
    return sqlite3_changes(c->db) == 1;
}

bool SqliteStore::setStanding(const std::string& loginKey, Standing standing) {
    // Deleting also wipes personal data, which a change of state alone would leave behind. It is
    // decided before acquire(), as deleteAccount() borrows a connection itself. No standing brings
    // a deleted account back: the update below skips those.
    if (standing == Standing::Deleted) return deleteAccount(loginKey);
    auto c = pool_->acquire();
    auto s = c->prepare(std::string("UPDATE accounts SET state = ?1, rev = ") + NEXT_REV + " WHERE login_key = ?2 AND state <> 'deleted'");
    s.bind(1, std::string(standingWord(standing))).bind(2, loginKey);
    s.step();
    return sqlite3_changes(c->db) == 1;
}

bool SqliteStore::deleteAccount(const std::string& loginKey) {
    auto c = pool_->acquire();
    // '#' is no letter of any user name, so the freed key can never be typed.
    auto s = c->prepare(std::string("UPDATE accounts SET state = 'deleted', login = '', login_key = '#deleted-' || id, "
                                    "password_hash = '', public_name = '', email = '', newsletter = 0, country = '', "
                                    "highscore = 0, gems = 0, games_played = 0, play_seconds = 0, proven = 0, rev = ") +
                        NEXT_REV + " WHERE login_key = ?1 AND state <> 'deleted' RETURNING id");
    // The row stays as an emptied marker with a new rev, so changesSince() can report the
    // deletion. Account 42 gets the key '#deleted-42', unique through its id, and the old name is
    // free for a new account. A second call finds nothing and returns false.
    s.bind(1, loginKey);
    if (!s.step()) return false;
    const std::int64_t id = s.integer(0);
    while (s.step()) {}
    auto drop = c->prepare("DELETE FROM replays WHERE account_id = ?1");
    drop.bind(1, id);
    drop.step();
    return true;
}

std::optional<RankedEntry> SqliteStore::keepReplay(std::int64_t accountId, const KeptReplay& r) {
    auto c = pool_->acquire();
    // Only the game behind the stored best is worth keeping; the account row says which.
    auto keep = c->prepare(
        "INSERT INTO replays (account_id, score, verdict, game_version, bytes, kept_at) "
        "SELECT id, ?2, ?3, ?4, ?5, ?6 FROM accounts WHERE id = ?1 AND highscore = ?2 AND state = 'active' "
        "ON CONFLICT (account_id) DO UPDATE SET score = excluded.score, verdict = excluded.verdict, "
        "game_version = excluded.game_version, bytes = excluded.bytes, kept_at = excluded.kept_at");
    keep.bind(1, accountId).bind(2, r.score).bind(3, r.verdict).bind(4, r.gameVersion).bindBlob(5, r.bytes).bind(6, r.keptAt);
    keep.step();
    // No row was written: the account is missing, not active, or its high score is not r.score.
    if (sqlite3_changes(c->db) != 1) return std::nullopt;
    auto mark = c->prepare(std::string("UPDATE accounts SET proven = ?2, rev = ") + NEXT_REV +
                           " WHERE id = ?1 AND highscore = ?3 AND state = 'active' "
                           "RETURNING id, os, highscore, gems, games_played, COALESCE(updated_at, 0), rev, "
                           "updated_at IS NOT NULL, proven");
    // The score is checked again because a better report may have arrived since the insert; the
    // mark must not land on a score this replay does not show. Any verdict but "proven" stores 0.
    mark.bind(1, accountId).bind(2, std::int64_t{r.verdict == "proven" ? 1 : 0}).bind(3, r.score);
    if (!mark.step()) return std::nullopt;
    const RankedEntry e = entryOf(mark);
    while (mark.step()) {}
    return e;
}

std::optional<KeptReplay> SqliteStore::provenReplayOf(const std::string& loginKey) {
    auto c = pool_->acquire();
    auto s = c->prepare(
        "SELECT r.score, r.verdict, r.game_version, r.bytes, r.kept_at FROM replays r JOIN accounts a ON a.id = r.account_id "
        "WHERE a.login_key = ?1 AND a.state = 'active' AND a.proven = 1 AND r.score = a.highscore AND r.verdict = 'proven'");
    // Both the account's mark and the replay's own verdict and score must agree, so a replay left
    // over from a beaten score is not returned.
    s.bind(1, loginKey);
    if (!s.step()) return std::nullopt;
    KeptReplay r{s.integer(0), s.text(1), s.text(2), s.blob(3), s.integer(4)};
    while (s.step()) {}
    return r;
}

// Copies into file.partial and renames it at the end, so an earlier backup under the final name
// stays whole until the new one is complete.
void SqliteStore::backupTo(const std::string& file) {
    const std::string partial = file + ".partial";
    ::unlink(partial.c_str());
    // Made owner-only before SQLite writes a byte: it holds e-mail addresses and hashes.
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) throw StoreError("sqlite: backup: cannot create " + partial + ": " + std::strerror(errno));
    ::close(fd);
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(partial.c_str(), &target, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(target);
        ::unlink(partial.c_str());
        throw StoreError("sqlite: backup: cannot open " + partial);
    }
    auto c = pool_->acquire();
    sqlite3_backup* copy = sqlite3_backup_init(target, "main", c->db, "main");
    // If the copy could not be set up, this code takes the place of SQLITE_DONE and leads to the
    // failure branch below.
    int rc = copy ? SQLITE_OK : sqlite3_errcode(target);
    if (copy) {
        // Small steps let writers in between; a step that meets a writer's lock is retried.
        while ((rc = sqlite3_backup_step(copy, 1024)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // Busy or locked means no progress, so it pauses 5 ms before the retry. The loop ends
            // with SQLITE_DONE or a real error.
            if (rc != SQLITE_OK) sqlite3_sleep(5);
        }
        sqlite3_backup_finish(copy);
    }
    // Taken before the close, which frees the text.
    const std::string message = sqlite3_errmsg(target);
    sqlite3_close(target);
    if (rc != SQLITE_DONE) {
        ::unlink(partial.c_str());
        throw StoreError("sqlite: backup to " + file + " failed: " + message);
    }
    if (std::rename(partial.c_str(), file.c_str()) != 0) {
        ::unlink(partial.c_str());
        throw StoreError("sqlite: backup: cannot move the copy to " + file + ": " + std::strerror(errno));
    }
}

bool SqliteStore::ping() {
    // A StoreError is turned into false; other exceptions still reach the caller.
    try {
        auto c = pool_->acquire();
        auto s = c->prepare("SELECT 1");
        return s.step();
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace server
