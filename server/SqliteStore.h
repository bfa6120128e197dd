// Accounts in one SQLite file (WAL mode), the default for a single server process.
#pragma once
#include "server/ConnectionPool.h"
#include "server/Store.h"

#include <string>

struct sqlite3;

namespace server {

class SqliteStore final : public Store {
public:
    SqliteStore(const std::string& path, int connections, std::chrono::milliseconds connectionWait = DEFAULT_CONNECTION_WAIT);
    ~SqliteStore() override;

    CreateResult createAccount(const NewAccount& account) override;
    std::optional<AccountAuth> findAccount(const std::string& loginKey) override;
    RankedEntry updateTotals(std::int64_t accountId, const Totals& totals) override;
    std::vector<RankingRow> topRows(const TopQuery& query) override;
    std::vector<RankingRow> rowsOf(const std::vector<std::int64_t>& ids) override;
    std::vector<RankedEntry> changesSince(std::int64_t afterRev, int limit) override;
    std::vector<AccountRecord> listAccounts(std::int64_t afterId, int limit) override;
    std::int64_t countAccounts() override;
    std::optional<AccountRecord> accountRecord(const std::string& loginKey) override;
    bool setPublicName(const std::string& loginKey, const std::string& publicName) override;
    bool setStanding(const std::string& loginKey, Standing standing) override;
    bool deleteAccount(const std::string& loginKey) override;
    std::optional<RankedEntry> keepReplay(std::int64_t accountId, const KeptReplay& replay) override;
    std::optional<KeptReplay> provenReplayOf(const std::string& loginKey) override;
    bool ping() override;
    std::string kind() const override { return "sqlite"; }
    int schemaVersion() const override { return schemaVersion_; }
    std::vector<std::string> openingNotes() const override { return notes_; }
    /// A consistent copy of the live store, written owner-only beside `file` and then moved
    /// onto it, so a failed copy never leaves a half file under that name. Throws StoreError.
    void backupTo(const std::string& file);

    struct Connection;

private:
    std::string path_;
    int schemaVersion_ = 0;
    std::vector<std::string> notes_;
    std::unique_ptr<ConnectionPool<Connection>> pool_;
};

}  // namespace server
