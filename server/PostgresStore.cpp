/*
 * Keeps accounts, totals and replays in PostgreSQL through libpqxx. The constructor brings the
 * schema up to date in one transaction and only then builds the connection pool. The account and
 * replay operations go through withConnection(), which lends a pooled connection to a lambda and
 * turns pqxx errors into StoreError. Writes run in a pqxx::work and take effect at commit(); reads
 * are single statements in a nontransaction. Updates to an account also draw a new rev from the
 * account_rev sequence, and changesSince() uses it to find what has changed.
 */
#include "server/PostgresStore.h"

#include "server/Migrations.h"

#include <pqxx/pqxx>

#include <set>

namespace server {
namespace {

// Reads columns by position: id, os, the three ranking values, updated_at, rev, then optionally
// listed and proven. The SELECT and RETURNING lists in updateTotals(), changesSince() and
// keepReplay() must keep that order. An account that never reported has a NULL updated_at, which
// becomes 0, and an unknown platform word is read as Android.
RankedEntry entryFrom(const pqxx::row& r) {
    RankedEntry e;
    e.id = r[0].as<std::int64_t>();
    e.os = platformFromWireWord(r[1].as<std::string>()).value_or(Platform::Android);
    e.values[0] = r[2].as<std::int64_t>();
    e.values[1] = r[3].as<std::int64_t>();
    e.values[2] = r[4].as<std::int64_t>();
    e.updatedAt = r[5].is_null() ? 0 : r[5].as<std::int64_t>();
    e.rev = r[6].as<std::int64_t>();
    if (r.size() > 7) e.listed = r[7].as<bool>();
    if (r.size() > 8) e.proven = r[8].as<bool>();
    return e;
}

// Replay bytes travel as hex text: every libpqxx speaks it, and PostgreSQL decodes it itself.
std::string toHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The bytes are taken as unsigned, because a negative char would give a negative index into
    // digits. Byte 0xAB gives 10 and 11, so "ab".
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Reverses toHex() for lowercase digits, the form in which PostgreSQL's encode() writes them. "4f"
// gives 4 and 15, so 4 * 16 + 15 = 79. A last digit without a partner is ignored.
std::string fromHex(const std::string& hex) {
    auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(value(hex[i]) << 4 | value(hex[i + 1])));
    return out;
}

}  // namespace

// A pooled session together with the names of the statements prepared in it. Prepared statements
// belong to one PostgreSQL session, so the set has to live and die with its connection.
struct PostgresStore::Connection {
    pqxx::connection c;
    std::set<std::string> prepared;

    Connection(const std::string& url, const std::string& schema) : c(url) {
        // Without a surrounding transaction, these SET commands last for the whole session. The
        // search path lets the statements below name their tables without a schema.
        pqxx::nontransaction n(c);
        n.exec("SET search_path TO " + c.quote_name(schema));
        // "ok" promises the write is stored: a commit is acknowledged only once it is durable.
        // A stronger setting of the operator's (remote_write, remote_apply) is kept.
        if (n.exec("SHOW synchronous_commit")[0][0].as<std::string>() == "off") n.exec("SET synchronous_commit TO on");
    }
    /// Prepares `sql` under `name` once per connection.
    const std::string& statement(const std::string& name, const std::string& sql) {
        // Only the name is compared, so one name must always come with the same SQL: a different
        // text under a known name would be ignored and the first one run.
        if (!prepared.count(name)) {
            c.prepare(name, sql);
            // Recorded only after prepare() succeeded. PostgreSQL does not undo a PREPARE on
            // rollback, so the record stays right when the surrounding transaction is abandoned.
            prepared.insert(name);
        }
        return name;
    }
};

// Prepares the schema on a connection of its own, then creates the pool. PostgreSQL rolls back
// table changes too, so a step that fails leaves the database at its former version.
PostgresStore::PostgresStore(const std::string& url, const std::string& schema, int connections, std::chrono::milliseconds connectionWait)
    : url_(url), schema_(schema) {
    try {
        pqxx::connection setup(url);
        pqxx::work w(setup);
        // Processes started together take turns here; without the lock two of them race to
        // create the same catalog entries and one dies of a duplicate key.
        w.exec("SELECT pg_advisory_xact_lock(hashtext(" + w.quote("vantro-server schema " + schema) + "))");
        w.exec("CREATE SCHEMA IF NOT EXISTS " + w.quote_name(schema));
        // LOCAL limits the path to this transaction; the pooled connections set their own.
        w.exec("SET LOCAL search_path TO " + w.quote_name(schema));
        w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        // A new database has an empty table, and COALESCE turns its NULL maximum into 0, so every
        // step runs. At version 1, steps 2 and 3 run.
        const int current = w.exec("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0][0].as<int>();
        if (current > latestSchemaVersion()) {
            throw StoreError("postgresql: the database is at schema version " + std::to_string(current) +
                             ", newer than this server knows (" + std::to_string(latestSchemaVersion()) + "): run a newer vantro-server");
        }
        for (const auto& m : migrations()) {
            if (m.version > current) w.exec(m.postgres);
        }
        // Replacing the old row keeps a single version row, written in the same transaction as the
        // steps it stands for.
        w.exec("DELETE FROM schema_version");
        w.exec("INSERT INTO schema_version (version) VALUES (" + std::to_string(latestSchemaVersion()) + ")");
        w.commit();
        schemaVersion_ = latestSchemaVersion();
        // Built after the commit, so pooled connections find the finished tables. The lambda
        // copies url and schema because the pool keeps it after these reference parameters are
        // gone.
        pool_ = std::make_unique<ConnectionPool<Connection>>(std::max(1, connections),
                                                             [url, schema] { return std::make_unique<Connection>(url, schema); }, connectionWait);
    } catch (const pqxx::failure& e) {
        throw StoreError(std::string("postgresql: ") + e.what());
    }
}

// Defined here because destroying the pool needs the full definition of Connection.
PostgresStore::~PostgresStore() = default;

// Runs `work` on a leased connection and returns its result. When `work` throws, its transaction
// object is destroyed first, which rolls back anything uncommitted before the lease is dealt with.
// Exceptions from outside pqxx, such as the StoreError in updateTotals(), are not rewrapped.
template <class Work>
auto PostgresStore::withConnection(Work&& work) {
    auto lease = pool_->acquire();
    try {
        return work(*lease);
    } catch (const pqxx::broken_connection& e) {
        lease.discard();
        throw StoreError(std::string("postgresql: connection lost: ") + e.what());
    } catch (const pqxx::failure& e) {
        throw StoreError(std::string("postgresql: ") + e.what());
    }
}

// The unique login_key settles two sign-ups for one name: the second insert does nothing and
// returns no row, which is reported as NameTaken. A new account has NULL in updated_at and rev, so
// topRows() and changesSince() do not return it yet.
Store::CreateResult PostgresStore::createAccount(const NewAccount& a) {
    return withConnection([&](Connection& c) {
        pqxx::work w(c.c);
        auto r = w.exec_prepared(c.statement("create",
                                             "INSERT INTO accounts (login, login_key, password_hash, public_name, email, "
                                             "newsletter, app_id, created_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
                                             "ON CONFLICT (login_key) DO NOTHING RETURNING id"),
                                 a.login, a.loginKey, a.passwordHash, a.publicName, a.email, a.newsletter, a.appId, a.createdAt);
        w.commit();
        return r.empty() ? CreateResult::NameTaken : CreateResult::Created;
    });
}

// Banned accounts are found too and carry a flag, so the caller decides what a ban means. Deleted
// ones need no filter, because deleteAccount() replaces their login_key.
std::optional<AccountAuth> PostgresStore::findAccount(const std::string& loginKey) {
    return withConnection([&](Connection& c) -> std::optional<AccountAuth> {
        pqxx::nontransaction n(c.c);
        auto r =
            n.exec_prepared(c.statement("find", "SELECT id, login, password_hash, state, public_name FROM accounts WHERE login_key = $1"), loginKey);
        if (r.empty()) return std::nullopt;
        return AccountAuth{r[0][0].as<std::int64_t>(), r[0][1].as<std::string>(), r[0][2].as<std::string>(),
                           r[0][3].as<std::string>() == "banned", r[0][4].as<std::string>()};
    });
}

// Stores a report and returns the account's new ranking entry. High score, games and play time
// never go down, while gems take the reported value and may fall. The right-hand sides see the old
// row, so `proven` is tested against the former best: with 500 proven, a report of 600 clears the
// mark, and one of 500 or less keeps it.
RankedEntry PostgresStore::updateTotals(std::int64_t accountId, const Totals& t) {
    return withConnection([&](Connection& c) {
        pqxx::work w(c.c);
        auto r =
            w.exec_prepared(c.statement("update",
                                        "UPDATE accounts SET proven = proven AND $1 <= highscore, "
                                        "highscore = GREATEST(highscore, $1), gems = $2, "
                                        "games_played = GREATEST(games_played, $3), play_seconds = GREATEST(play_seconds, $4), "
                                        "os = $5, updated_at = $6, rev = nextval('account_rev') "
                                        "WHERE id = $7 RETURNING id, os, highscore, gems, games_played, updated_at, rev, TRUE, proven"),
                            t.highscore, t.gems, t.gamesPlayed, t.playSeconds, std::string(platformWireWord(t.os)), t.updatedAt, accountId);
        // Throwing before commit() abandons the transaction, so an unknown id changes nothing.
        if (r.empty()) throw StoreError("postgresql: no account " + std::to_string(accountId));
        // A replay behind a best that was beaten is no longer worth its bytes.
        w.exec_prepared(c.statement("drop_old_replay", "DELETE FROM replays WHERE account_id = $1 AND score < $2"), accountId,
                        r[0][2].as<std::int64_t>());
        w.commit();
        return entryFrom(r[0]);
    });
}

namespace {
// readRows() reads these columns by position, so a change of order here has to be made there too.
constexpr const char* ROW_COLUMNS =
    "SELECT id, login, public_name, highscore, gems, games_played, play_seconds, os, country, proven FROM accounts ";

std::vector<RankingRow> readRows(const pqxx::result& r) {
    std::vector<RankingRow> rows;
    rows.reserve(r.size());
    for (const auto& row : r) {
        RankingRow out;
        out.id = row[0].as<std::int64_t>();
        out.login = row[1].as<std::string>();
        out.publicName = row[2].as<std::string>();
        out.highscore = row[3].as<std::int64_t>();
        out.gems = row[4].as<std::int64_t>();
        out.gamesPlayed = row[5].as<std::int64_t>();
        out.playSeconds = row[6].as<std::int64_t>();
        out.os = platformFromWireWord(row[7].as<std::string>()).value_or(Platform::Android);
        out.country = row[8].as<std::string>();
        out.proven = row[9].as<bool>();
        rows.push_back(std::move(out));
    }
    return rows;
}
}  // namespace

// Builds one statement for each ranking column, with or without a platform filter. Names of
// columns cannot be bound as parameters, so the column goes into the text, and the statement name
// includes it to keep the texts apart: for column gems, "top_gems" and "top_gems_os". Accounts
// that never reported drop out, because a NULL updated_at fails the comparison. Ties are ordered
// by the lower id.
std::vector<RankingRow> PostgresStore::topRows(const TopQuery& q) {
    const std::string column = rankingColumn(q.ranking);
    const bool byOs = q.os != OsFilter::All;
    const std::string name = "top_" + column + (byOs ? "_os" : "");
    std::string sql = std::string(ROW_COLUMNS) + "WHERE updated_at >= $1";
    if (byOs) sql += " AND os = $3";
    sql += " ORDER BY " + column + " DESC, id ASC LIMIT $2";
    return withConnection([&](Connection& c) {
        pqxx::nontransaction n(c.c);
        const std::string& stmt = c.statement(name, sql);
        // The third parameter is passed only when the text contains $3. The cast relies on
        // OsFilter and Platform giving the same number to the same platform.
        pqxx::result r = byOs ? n.exec_prepared(stmt, q.updatedSince, q.limit,
                                                std::string(platformWireWord(static_cast<Platform>(static_cast<int>(q.os)))))
                              : n.exec_prepared(stmt, q.updatedSince, q.limit);
        return readRows(r);
    });
}

// Returns the rows in no promised order, since the query has no ORDER BY. Unknown ids are missing
// from the result, and a repeated id gives one row.
std::vector<RankingRow> PostgresStore::rowsOf(const std::vector<std::int64_t>& ids) {
    if (ids.empty()) return {};
    // One statement for any number of ids: they travel as one array literal.
    std::string list = "{";
    // Ids 3 and 7 become "{3,7}".
    for (size_t i = 0; i < ids.size(); ++i) list += (i ? "," : "") + std::to_string(ids[i]);
    list += "}";
    return withConnection([&](Connection& c) {
        pqxx::nontransaction n(c.c);
        // statement() answers with the name it was given: keep that string alive past the call.
        const std::string name = "rows_of";
        return readRows(n.exec_prepared(c.statement(name, std::string(ROW_COLUMNS) + "WHERE id = ANY($1::bigint[])"), list));
    });
}

// Returns up to `limit` accounts whose rev is above `afterRev`, lowest first. Each holds just its
// latest rev, so several changes to one account appear as one entry. Banned and deleted accounts
// are included with listed false, which tells the reader to take them off the rankings.
std::vector<RankedEntry> PostgresStore::changesSince(std::int64_t afterRev, int limit) {
    return withConnection([&](Connection& c) {
        pqxx::nontransaction n(c.c);
        auto r = n.exec_prepared(c.statement("changes",
                                             "SELECT id, os, highscore, gems, games_played, updated_at, rev, "
                                             "state = 'active' AND updated_at IS NOT NULL, proven FROM accounts "
                                             "WHERE rev > $1 ORDER BY rev LIMIT $2"),
                                 afterRev, limit);
        std::vector<RankedEntry> out;
        out.reserve(r.size());
        for (const auto& row : r) out.push_back(entryFrom(row));
        return out;
    });
}

namespace {
// Matches recordFrom() by position. The password hash is left out, so it does not reach an
// AccountRecord.
constexpr const char* RECORD_COLUMNS =
    "SELECT id, login, public_name, email, app_id, country, newsletter, created_at, highscore, gems, "
    "games_played, play_seconds, os, updated_at, state FROM accounts ";

AccountRecord recordFrom(const pqxx::row& row) {
    AccountRecord r;
    r.id = row[0].as<std::int64_t>();
    r.login = row[1].as<std::string>();
    r.publicName = row[2].as<std::string>();
    r.email = row[3].as<std::string>();
    r.appId = row[4].as<std::string>();
    r.country = row[5].as<std::string>();
    r.newsletter = row[6].as<bool>();
    r.createdAt = row[7].as<std::int64_t>();
    r.totals.highscore = row[8].as<std::int64_t>();
    r.totals.gems = row[9].as<std::int64_t>();
    r.totals.gamesPlayed = row[10].as<std::int64_t>();
    r.totals.playSeconds = row[11].as<std::int64_t>();
    r.totals.os = platformFromWireWord(row[12].as<std::string>()).value_or(Platform::Android);
    // Separates an account that never reported from one with real totals; its updatedAt is then 0.
    r.reported = !row[13].is_null();
    r.totals.updatedAt = r.reported ? row[13].as<std::int64_t>() : 0;
    r.standing = standingFromWord(row[14].as<std::string>());
    return r;
}
}  // namespace

// Pages by id: pass 0 first, then the last id received. After a page that ends at 40, the next
// starts at the first remaining id above 40, even if accounts were deleted in between.
std::vector<AccountRecord> PostgresStore::listAccounts(std::int64_t afterId, int limit) {
    return withConnection([&](Connection& c) {
        pqxx::nontransaction n(c.c);
        auto r = n.exec_prepared(
            c.statement("list", std::string(RECORD_COLUMNS) + "WHERE id > $1 AND state <> 'deleted' ORDER BY id LIMIT $2"), afterId, limit);
        std::vector<AccountRecord> out;
        for (const auto& row : r) out.push_back(recordFrom(row));
        return out;
    });
}

std::int64_t PostgresStore::countAccounts() {
    return withConnection([&](Connection& c) {
        pqxx::nontransaction n(c.c);
        // Uses the same state filter as listAccounts(), so the count covers the same accounts.
        return n.exec("SELECT COUNT(*) FROM accounts WHERE state <> 'deleted'")[0][0].as<std::int64_t>();
    });
}

std::optional<AccountRecord> PostgresStore::accountRecord(const std::string& loginKey) {
    return withConnection([&](Connection& c) -> std::optional<AccountRecord> {
        pqxx::nontransaction n(c.c);
        auto r = n.exec_prepared(c.statement("record", std::string(RECORD_COLUMNS) + "WHERE login_key = $1"), loginKey);
        if (r.empty()) return std::nullopt;
        return recordFrom(r[0]);
    });
}

// Draws a new rev although no ranking value changes, so that readers of changesSince() notice the
// account. Returns false when no account has this key.
bool PostgresStore::setPublicName(const std::string& loginKey, const std::string& publicName) {
    return withConnection([&](Connection& c) {
        pqxx::work w(c.c);
        auto r = w.exec_prepared(c.statement("rename",
                                             "UPDATE accounts SET public_name = $1, rev = nextval('account_rev') "
                                             "WHERE login_key = $2 AND state <> 'deleted'"),
                                 publicName, loginKey);
        w.commit();
        return r.affected_rows() == 1;
    });
}

bool PostgresStore::setStanding(const std::string& loginKey, Standing standing) {
    // Deletion has to erase data and free the name, so it does not go through the plain state
    // update. The condition on state below also means a deleted account cannot be given another
    // standing.
    if (standing == Standing::Deleted) return deleteAccount(loginKey);
    return withConnection([&](Connection& c) {
        pqxx::work w(c.c);
        auto r = w.exec_prepared(c.statement("standing",
                                             "UPDATE accounts SET state = $1, rev = nextval('account_rev') "
                                             "WHERE login_key = $2 AND state <> 'deleted'"),
                                 std::string(standingWord(standing)), loginKey);
        w.commit();
        return r.affected_rows() == 1;
    });
}

// Empties the row instead of removing it: changesSince() can then still report the id, now
// unlisted, under a new rev. Account 42 gets the key '#deleted-42', which is unique because ids
// are, and its old key can be registered again.
bool PostgresStore::deleteAccount(const std::string& loginKey) {
    return withConnection([&](Connection& c) {
        pqxx::work w(c.c);
        // '#' is no letter of any user name, so the freed key can never be typed.
        auto r = w.exec_prepared(c.statement("delete",
                                             "UPDATE accounts SET state = 'deleted', login = '', login_key = '#deleted-' || id, "
                                             "password_hash = '', public_name = '', email = '', newsletter = false, country = '', "
                                             "highscore = 0, gems = 0, games_played = 0, play_seconds = 0, proven = false, "
                                             "rev = nextval('account_rev') "
                                             "WHERE login_key = $1 AND state <> 'deleted' RETURNING id"),
                                 loginKey);
        // Nothing matched, so the transaction ends without a commit. A second deletion under the
        // same key arrives here unless the name has been registered again.
        if (r.empty()) return false;
        // In the same transaction, so the account and its replay go together or not at all.
        w.exec_prepared(c.statement("drop_replay", "DELETE FROM replays WHERE account_id = $1"), r[0][0].as<std::int64_t>());
        w.commit();
        return true;
    });
}

// Stores the replay behind an account's current best and returns the updated entry. It gives
// nullopt, with nothing changed, when the account is absent or not active, or when its best is no
// longer the replay's score.
std::optional<RankedEntry> PostgresStore::keepReplay(std::int64_t accountId, const KeptReplay& kept) {
    return withConnection([&](Connection& c) -> std::optional<RankedEntry> {
        pqxx::work w(c.c);
        // The account row is locked first: a higher score reported meanwhile waits, then clears the mark.
        auto best = w.exec_prepared(c.statement("replay_best", "SELECT highscore FROM accounts WHERE id = $1 AND state = 'active' FOR UPDATE"),
                                    accountId);
        // With a best of 700, a replay of 650 is refused. The row lock lasts until the transaction
        // ends, so the best cannot change between this test and the commit.
        if (best.empty() || best[0][0].as<std::int64_t>() != kept.score) return std::nullopt;
        // account_id is the primary key, so a later replay overwrites the earlier one; `excluded`
        // names the row that was to be inserted.
        w.exec_prepared(c.statement("keep_replay",
                                    "INSERT INTO replays (account_id, score, verdict, game_version, bytes, kept_at) "
                                    "VALUES ($1, $2, $3, $4, decode($5, 'hex'), $6) ON CONFLICT (account_id) DO UPDATE SET "
                                    "score = excluded.score, verdict = excluded.verdict, game_version = excluded.game_version, "
                                    "bytes = excluded.bytes, kept_at = excluded.kept_at"),
                        accountId, kept.score, kept.verdict, kept.gameVersion, toHex(kept.bytes), kept.keptAt);
        // Any verdict other than "proven" is kept with its replay but leaves the account unproven.
        // The listed column tests updated_at alone, because the locked row has already been found
        // active.
        auto r = w.exec_prepared(c.statement("mark_proven",
                                             "UPDATE accounts SET proven = $2, rev = nextval('account_rev') WHERE id = $1 "
                                             "RETURNING id, os, highscore, gems, games_played, updated_at, rev, "
                                             "updated_at IS NOT NULL, proven"),
                                 accountId, kept.verdict == "proven");
        w.commit();
        return entryFrom(r[0]);
    });
}

// Returns the replay only while it still backs the current best of an active account: the mark,
// the score and the verdict must all agree. One joined statement reads both tables in the same
// snapshot.
std::optional<KeptReplay> PostgresStore::provenReplayOf(const std::string& loginKey) {
    return withConnection([&](Connection& c) -> std::optional<KeptReplay> {
        pqxx::nontransaction n(c.c);
        auto r = n.exec_prepared(c.statement("proven_replay",
                                             "SELECT r.score, r.verdict, r.game_version, encode(r.bytes, 'hex'), r.kept_at "
                                             "FROM replays r JOIN accounts a ON a.id = r.account_id WHERE a.login_key = $1 "
                                             "AND a.state = 'active' AND a.proven AND r.score = a.highscore AND r.verdict = 'proven'"),
                                 loginKey);
        if (r.empty()) return std::nullopt;
        return KeptReplay{r[0][0].as<std::int64_t>(), r[0][1].as<std::string>(), r[0][2].as<std::string>(),
                          fromHex(r[0][3].as<std::string>()), r[0][4].as<std::int64_t>()};
    });
}

// Borrows a pooled connection like any other operation, so it tests the path requests take.
// Failures that arrive as StoreError become false.
bool PostgresStore::ping() {
    try {
        return withConnection([&](Connection& c) {
            pqxx::nontransaction n(c.c);
            return n.exec("SELECT 1").size() == 1;
        });
    } catch (const StoreError&) {
        return false;
    }
}

void PostgresStore::dropSchema() {
    // The pool goes first, so its idle sessions are closed before the tables are dropped over a
    // separate connection. The store cannot serve operations afterwards, because withConnection()
    // needs the pool. CASCADE removes the tables and the sequence with the schema.
    pool_.reset();
    pqxx::connection c(url_);
    pqxx::work w(c);
    w.exec("DROP SCHEMA IF EXISTS " + w.quote_name(schema_) + " CASCADE");
    w.commit();
}

}  // namespace server
