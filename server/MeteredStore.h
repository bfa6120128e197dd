// A Store that times every call of the store it wraps and counts the calls that failed.
#pragma once
#include "server/Metrics.h"
#include "server/Store.h"

namespace server {

// Stands in wherever a Store is expected, so callers need not know that they are being measured. A
// new call that should be measured needs its own StoreCall value and a label in Metrics.cpp beside
// the override here.
class MeteredStore final : public Store {
public:
    MeteredStore(Store& inner, Metrics& metrics) : inner_(inner), metrics_(metrics) {}

    CreateResult createAccount(const NewAccount& account) override;
    std::optional<AccountAuth> findAccount(const std::string& loginKey) override;
    RankedEntry updateTotals(std::int64_t accountId, const Totals& totals) override;
    std::vector<RankingRow> topRows(const TopQuery& query) override;
    std::vector<RankingRow> rowsOf(const std::vector<std::int64_t>& ids) override;
    std::vector<RankedEntry> changesSince(std::int64_t afterRev, int limit) override;
    std::vector<AccountRecord> listAccounts(std::int64_t afterId, int limit) override;
    std::optional<AccountRecord> accountRecord(const std::string& loginKey) override;
    std::int64_t countAccounts() override;
    bool setPublicName(const std::string& loginKey, const std::string& publicName) override;
    bool setStanding(const std::string& loginKey, Standing standing) override;
    bool deleteAccount(const std::string& loginKey) override;
    std::optional<RankedEntry> keepReplay(std::int64_t accountId, const KeptReplay& replay) override;
    std::optional<KeptReplay> provenReplayOf(const std::string& loginKey) override;
    // Passed straight through without timing, like kind and openingNotes: none of the three has a
    // StoreCall value.
    int schemaVersion() const override { return inner_.schemaVersion(); }
    bool ping() override;
    std::string kind() const override { return inner_.kind(); }
    std::vector<std::string> openingNotes() const override { return inner_.openingNotes(); }

private:
    // Defined in MeteredStore.cpp, so only code in that file can instantiate it.
    template <class F>
    auto timed(StoreCall call, F&& f) -> decltype(f());

    // Both are references, not owned: the store and the metrics must outlive this object.
    Store& inner_;
    Metrics& metrics_;
};

}  // namespace server
