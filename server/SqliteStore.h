// Accounts in one SQLite file (WAL mode), the default for a single server process.
#pragma once
#include "server/ConnectionPool.h"
#include "server/Store.h"

#include <string>

struct sqlite3;

namespace server {

class SqliteStore final : public Store {
public:
    SqliteStore(const std::string& path, int connections);
    ~SqliteStore() override;

    CreateResult createAccount(const NewAccount& account) override;
    std::optional<AccountAuth> findAccount(const std::string& loginKey) override;
    RankedEntry updateTotals(std::int64_t accountId, const Totals& totals) override;
    std::vector<RankingRow> topRows(const TopQuery& query) override;
    std::vector<RankingRow> rowsOf(const std::vector<std::int64_t>& ids) override;
    std::vector<RankedEntry> changesSince(std::int64_t afterRev, int limit) override;
    bool ping() override;
    std::string kind() const override { return "sqlite"; }

    struct Connection;

private:
    std::string path_;
    std::unique_ptr<ConnectionPool<Connection>> pool_;
};

}  // namespace server
