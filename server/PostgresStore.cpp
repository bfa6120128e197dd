#include "server/PostgresStore.h"

#include <pqxx/pqxx>

#include <set>

namespace server {
namespace {

const char* SCHEMA = R"SQL(
CREATE SEQUENCE IF NOT EXISTS account_rev;
CREATE TABLE IF NOT EXISTS accounts (
  id BIGSERIAL PRIMARY KEY,
  login TEXT NOT NULL,
  login_key TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  public_name TEXT NOT NULL,
  email TEXT NOT NULL,
  newsletter BOOLEAN NOT NULL,
  app_id TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  highscore BIGINT NOT NULL DEFAULT 0,
  gems BIGINT NOT NULL DEFAULT 0,
  games_played BIGINT NOT NULL DEFAULT 0,
  play_seconds BIGINT NOT NULL DEFAULT 0,
  os TEXT NOT NULL DEFAULT 'and',
  country TEXT NOT NULL DEFAULT '',
  updated_at BIGINT,
  rev BIGINT
);
CREATE INDEX IF NOT EXISTS accounts_by_highscore ON accounts (highscore DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_gems ON accounts (gems DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_games ON accounts (games_played DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_os_highscore ON accounts (os, highscore DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_os_gems ON accounts (os, gems DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_os_games ON accounts (os, games_played DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_rev ON accounts (rev);
)SQL";

RankedEntry entryFrom(const pqxx::row& r) {
    RankedEntry e;
    e.id = r[0].as<std::int64_t>();
    e.os = platformFromWireWord(r[1].as<std::string>()).value_or(Platform::Android);
    e.values[0] = r[2].as<std::int64_t>();
    e.values[1] = r[3].as<std::int64_t>();
    e.values[2] = r[4].as<std::int64_t>();
    e.updatedAt = r[5].as<std::int64_t>();
    e.rev = r[6].as<std::int64_t>();
    return e;
}

}  // namespace

struct PostgresStore::Connection {
    pqxx::connection c;
    std::set<std::string> prepared;

    Connection(const std::string& url, const std::string& schema) : c(url) {
        pqxx::nontransaction n(c);
        n.exec("SET search_path TO " + c.quote_name(schema));
        // "ok" promises the write is stored: a commit is acknowledged only once it is durable.
        // A stronger setting of the operator's (remote_write, remote_apply) is kept.
        if (n.exec("SHOW synchronous_commit")[0][0].as<std::string>() == "off") n.exec("SET synchronous_commit TO on");
    }
    /// Prepares `sql` under `name` once per connection.
    const std::string& statement(const std::string& name, const std::string& sql) {
        if (!prepared.count(name)) {
            c.prepare(name, sql);
            prepared.insert(name);
        }
        return name;
    }
};

PostgresStore::PostgresStore(const std::string& url, const std::string& schema, int connections)
    : url_(url), schema_(schema) {
    try {
        pqxx::connection setup(url);
        pqxx::work w(setup);
        w.exec("CREATE SCHEMA IF NOT EXISTS " + w.quote_name(schema));
        w.exec("SET LOCAL search_path TO " + w.quote_name(schema));
        w.exec(SCHEMA);
        w.commit();
        pool_ = std::make_unique<ConnectionPool<Connection>>(
            std::max(1, connections), [url, schema] { return std::make_unique<Connection>(url, schema); });
    } catch (const pqxx::failure& e) {
        throw StoreError(std::string("postgresql: ") + e.what());
    }
}

PostgresStore::~PostgresStore() = default;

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

Store::CreateResult PostgresStore::createAccount(const NewAccount& a) {
    return withConnection([&](Connection& c) {
        pqxx::work w(c.c);
        auto r = w.exec_prepared(
            c.statement("create",
                        "INSERT INTO accounts (login, login_key, password_hash, public_name, email, "
                        "newsletter, app_id, created_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8) "
                        "ON CONFLICT (login_key) DO NOTHING RETURNING id"),
            a.login, a.loginKey, a.passwordHash, a.publicName, a.email, a.newsletter, a.appId,
            a.createdAt);
        w.commit();
        return r.empty() ? CreateResult::NameTaken : CreateResult::Created;
    });
}

std::optional<AccountAuth> PostgresStore::findAccount(const std::string& loginKey) {
    return withConnection([&](Connection& c) -> std::optional<AccountAuth> {
        pqxx::nontransaction n(c.c);
        auto r = n.exec_prepared(
            c.statement("find", "SELECT id, login, password_hash FROM accounts WHERE login_key = $1"),
            loginKey);
        if (r.empty()) return std::nullopt;
        return AccountAuth{r[0][0].as<std::int64_t>(), r[0][1].as<std::string>(),
                           r[0][2].as<std::string>()};
    });
}

RankedEntry PostgresStore::updateTotals(std::int64_t accountId, const Totals& t) {
    return withConnection([&](Connection& c) {
        pqxx::work w(c.c);
        auto r = w.exec_prepared(
            c.statement("update",
                        "UPDATE accounts SET highscore = $1, gems = $2, games_played = $3, "
                        "play_seconds = $4, os = $5, updated_at = $6, rev = nextval('account_rev') "
                        "WHERE id = $7 RETURNING id, os, highscore, gems, games_played, updated_at, rev"),
            t.highscore, t.gems, t.gamesPlayed, t.playSeconds, std::string(platformWireWord(t.os)),
            t.updatedAt, accountId);
        w.commit();
        if (r.empty()) throw StoreError("postgresql: no account " + std::to_string(accountId));
        return entryFrom(r[0]);
    });
}

std::vector<RankingRow> PostgresStore::topRows(const TopQuery& q) {
    const std::string column = rankingColumn(q.ranking);
    const bool byOs = q.os != OsFilter::All;
    const std::string name = "top_" + column + (byOs ? "_os" : "");
    std::string sql =
        "SELECT login, public_name, highscore, gems, games_played, play_seconds, os, country "
        "FROM accounts WHERE updated_at >= $1";
    if (byOs) sql += " AND os = $3";
    sql += " ORDER BY " + column + " DESC, id ASC LIMIT $2";
    return withConnection([&](Connection& c) {
        pqxx::nontransaction n(c.c);
        const std::string& stmt = c.statement(name, sql);
        pqxx::result r =
            byOs ? n.exec_prepared(stmt, q.updatedSince, q.limit,
                                   std::string(platformWireWord(static_cast<Platform>(static_cast<int>(q.os)))))
                 : n.exec_prepared(stmt, q.updatedSince, q.limit);
        std::vector<RankingRow> rows;
        rows.reserve(r.size());
        for (const auto& row : r) {
            RankingRow out;
            out.login = row[0].as<std::string>();
            out.publicName = row[1].as<std::string>();
            out.highscore = row[2].as<std::int64_t>();
            out.gems = row[3].as<std::int64_t>();
            out.gamesPlayed = row[4].as<std::int64_t>();
            out.playSeconds = row[5].as<std::int64_t>();
            out.os = platformFromWireWord(row[6].as<std::string>()).value_or(Platform::Android);
            out.country = row[7].as<std::string>();
            rows.push_back(std::move(out));
        }
        return rows;
    });
}

std::vector<RankedEntry> PostgresStore::changesSince(std::int64_t afterRev, int limit) {
    return withConnection([&](Connection& c) {
        pqxx::nontransaction n(c.c);
        auto r = n.exec_prepared(
            c.statement("changes",
                        "SELECT id, os, highscore, gems, games_played, updated_at, rev FROM accounts "
                        "WHERE rev > $1 AND updated_at IS NOT NULL ORDER BY rev LIMIT $2"),
            afterRev, limit);
        std::vector<RankedEntry> out;
        out.reserve(r.size());
        for (const auto& row : r) out.push_back(entryFrom(row));
        return out;
    });
}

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
    pool_.reset();
    pqxx::connection c(url_);
    pqxx::work w(c);
    w.exec("DROP SCHEMA IF EXISTS " + w.quote_name(schema_) + " CASCADE");
    w.commit();
}

}  // namespace server
