// Where accounts and their totals live. One interface, two implementations (SQLite for a
// single machine, PostgreSQL for several server processes sharing one database); both are
// safe to call from many request threads at once.
#pragma once
#include "server/Rankings.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

struct NewAccount {
    std::string login;         // as typed
    std::string loginKey;      // the login folded to lower case: unique
    std::string passwordHash;  // argon2id string of the password digest
    std::string publicName;
    std::string email;
    bool newsletter = false;
    std::string appId;
    std::int64_t createdAt = 0;  // Unix seconds
};

struct AccountAuth {
    std::int64_t id = 0;
    std::string login;
    std::string passwordHash;
    bool banned = false;
    std::string publicName;
};

struct Totals {
    std::int64_t highscore = 0;
    std::int64_t gems = 0;
    std::int64_t gamesPlayed = 0;
    std::int64_t playSeconds = 0;
    Platform os = Platform::Android;
    std::int64_t updatedAt = 0;  // Unix seconds
};

/// What the ranking index needs of one account; `rev` grows with every update in the store.
struct RankedEntry {
    std::int64_t id = 0;
    Platform os = Platform::Android;
    std::int64_t values[RANKING_COUNT] = {0, 0, 0};  // by Ranking
    std::int64_t updatedAt = 0;
    std::int64_t rev = 0;
    bool listed = true;  // false: banned, deleted or never reported; off every ranking
    bool proven = false;  // the high score was re-played from its replay
};

/// One ranking row as the leaderboard shows it.
struct RankingRow {
    std::int64_t id = 0;
    std::string login;
    std::string publicName;
    std::int64_t highscore = 0, gems = 0, gamesPlayed = 0, playSeconds = 0;
    Platform os = Platform::Android;
    std::string country;
    bool proven = false;
};

/// "active", "banned" (no logins, off the rankings) or "deleted" (personal data wiped).
enum class Standing { Active, Banned, Deleted };
const char* standingWord(Standing s);
Standing standingFromWord(const std::string& word);

/// Everything stored of an account but its password hash: what an operator looks at and
/// what a player asking for their data receives.
struct AccountRecord {
    std::int64_t id = 0;
    std::string login, publicName, email, appId, country;
    bool newsletter = false;
    std::int64_t createdAt = 0;
    Totals totals;
    bool reported = false;  // totals.updatedAt is meaningful
    Standing standing = Standing::Active;
};

struct TopQuery {
    Ranking ranking = Ranking::Scores;
    OsFilter os = OsFilter::All;
    std::int64_t updatedSince = 0;  // only accounts updated at or after this (0: ever updated)
    int limit = 20;
};

/// The one replay an account keeps: the game behind its current best.
struct KeptReplay {
    std::int64_t score = 0;
    std::string verdict;  // "proven" or "unverifiable"
    std::string gameVersion;
    std::string bytes;
    std::int64_t keptAt = 0;  // Unix seconds
};

/// A failure of the database itself (not of the caller's data).
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
/// The store is too slow or held: no connection came free in time. Worth a retry later.
struct StoreBusy : StoreError {
    using StoreError::StoreError;
};

/// How long a store call waits for one of its connections before it gives up (StoreBusy).
inline constexpr std::chrono::milliseconds DEFAULT_CONNECTION_WAIT{2000};

class Store {
public:
    virtual ~Store() = default;

    enum class CreateResult { Created, NameTaken };
    virtual CreateResult createAccount(const NewAccount& account) = 0;
    virtual std::optional<AccountAuth> findAccount(const std::string& loginKey) = 0;
    /// Records the totals and returns the account's new index entry. High score, games played
    /// and play time never go down (a fresh install knows less); gems follow the report.
    virtual RankedEntry updateTotals(std::int64_t accountId, const Totals& totals) = 0;
    /// Best first, ties by account age; only accounts that reported totals.
    virtual std::vector<RankingRow> topRows(const TopQuery& query) = 0;
    /// The rows of these accounts (any order; unknown ids left out).
    virtual std::vector<RankingRow> rowsOf(const std::vector<std::int64_t>& ids) = 0;
    /// Accounts that reported totals with rev > afterRev, in rev order, at most `limit`.
    virtual std::vector<RankedEntry> changesSince(std::int64_t afterRev, int limit) = 0;
    /// Accounts with id > afterId in id order, at most `limit`, deleted ones left out.
    virtual std::vector<AccountRecord> listAccounts(std::int64_t afterId, int limit) = 0;
    virtual std::optional<AccountRecord> accountRecord(const std::string& loginKey) = 0;
    /// Accounts not deleted (banned ones included). A full count: not for a request's path.
    virtual std::int64_t countAccounts() = 0;
    /// These three change the account's rev, so every process's rankings learn of them
    /// through the change feed. False when there is no such (undeleted) account.
    virtual bool setPublicName(const std::string& loginKey, const std::string& publicName) = 0;
    virtual bool setStanding(const std::string& loginKey, Standing standing) = 0;  // Active or Banned
    /// Wipes the login, password hash, names, e-mail and totals; the name is free again.
    virtual bool deleteAccount(const std::string& loginKey) = 0;
    /// Keeps `replay` as the account's one replay (in place of any older one) when its score
    /// is the account's stored high score, and marks that score proven when the verdict is
    /// "proven" (otherwise unmarked). Nullopt, with nothing changed, when the score is not the
    /// stored best. A later higher score clears the mark and drops the replay (updateTotals).
    virtual std::optional<RankedEntry> keepReplay(std::int64_t accountId, const KeptReplay& replay) = 0;
    /// The replay behind the account's proven best; nullopt when its best is not proven.
    virtual std::optional<KeptReplay> provenReplayOf(const std::string& loginKey) = 0;
    /// The schema version the store runs at (its migrations applied).
    virtual int schemaVersion() const = 0;
    /// A cheap round trip for /healthz.
    virtual bool ping() = 0;
    virtual std::string kind() const = 0;
    /// What opening the store found and put right, for the operator's log.
    virtual std::vector<std::string> openingNotes() const { return {}; }
};

/// Opens "sqlite:PATH" or "postgresql://..." (schema: the PostgreSQL schema to use, created
/// when missing). Throws StoreError.
std::unique_ptr<Store> openStore(const std::string& url, const std::string& schema = "public", int connections = 8,
                                 std::chrono::milliseconds connectionWait = DEFAULT_CONNECTION_WAIT);

/// The name of the column a ranking orders by; never built from request text.
const char* rankingColumn(Ranking r);

}  // namespace server
