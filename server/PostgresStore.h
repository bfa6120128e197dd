// Accounts in PostgreSQL (libpqxx), for several server processes sharing one database.
#pragma once
#include "server/ConnectionPool.h"
#include "server/Store.h"

#include <string>

namespace server {

// Keeps the Store's accounts, standings and replays in one PostgreSQL schema and owns the pool of
// connections to it. Connection is only declared in this header, so a file that includes it needs
// no definition of the database connection. kind() and schemaVersion() answer from the object
// itself, while the other operations have their bodies outside the header.
class PostgresStore final : public Store {
public:
    /// `schema` is created when missing and used for every statement (search_path).
    PostgresStore(const std::string& url, const std::string& schema, int connections,
                  std::chrono::milliseconds connectionWait = DEFAULT_CONNECTION_WAIT);
    // Only declared here, because destroying pool_ can need the complete Connection type; the body
    // belongs where Connection is defined.
    ~PostgresStore() override;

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
    std::string kind() const override { return "postgresql"; }
    int schemaVersion() const override { return schemaVersion_; }

    /// Drops the schema and everything in it (tests clean up with this).
    void dropSchema();

    struct Connection;

private:
    // The return type is deduced, so the body has to come before the first use in a source file.
    template <class Work>
    auto withConnection(Work&& work);

    std::string url_;
    std::string schema_;
    // Stays 0 until a version is stored; schemaVersion() returns it without a query.
    int schemaVersion_ = 0;
    std::unique_ptr<ConnectionPool<Connection>> pool_;
};

}  // namespace server
