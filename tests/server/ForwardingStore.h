// A Store that hands every call to another; tests override the calls they mean to disturb.
#pragma once
#include "server/Store.h"

namespace testing_support {

// Holds a reference, not a copy, so the wrapped store must outlive this object. Nothing is caught
// here, so an exception from the inner store reaches the caller unchanged. Every method is marked
// override, so a changed signature in Store breaks the build instead of quietly leaving a call
// that no longer forwards.
class ForwardingStore : public server::Store {
public:
    // A subclass with no state of its own to set up can inherit this constructor with a using
    // declaration, as FailingStore in the metrics tests does.
    explicit ForwardingStore(server::Store& inner) : inner_(inner) {}
    CreateResult createAccount(const server::NewAccount& a) override { return inner_.createAccount(a); }
    std::optional<server::AccountAuth> findAccount(const std::string& key) override { return inner_.findAccount(key); }
    server::RankedEntry updateTotals(std::int64_t id, const server::Totals& t) override { return inner_.updateTotals(id, t); }
    std::vector<server::RankingRow> topRows(const server::TopQuery& q) override { return inner_.topRows(q); }
    std::vector<server::RankingRow> rowsOf(const std::vector<std::int64_t>& ids) override { return inner_.rowsOf(ids); }
    std::vector<server::RankedEntry> changesSince(std::int64_t rev, int limit) override { return inner_.changesSince(rev, limit); }
    std::vector<server::AccountRecord> listAccounts(std::int64_t afterId, int limit) override {
        return inner_.listAccounts(afterId, limit);
    }
    std::optional<server::AccountRecord> accountRecord(const std::string& key) override { return inner_.accountRecord(key); }
    std::int64_t countAccounts() override { return inner_.countAccounts(); }
    bool setPublicName(const std::string& key, const std::string& name) override { return inner_.setPublicName(key, name); }
    bool setStanding(const std::string& key, server::Standing s) override { return inner_.setStanding(key, s); }
    bool deleteAccount(const std::string& key) override { return inner_.deleteAccount(key); }
    std::optional<server::RankedEntry> keepReplay(std::int64_t id, const server::KeptReplay& r) override {
        return inner_.keepReplay(id, r);
    }
    std::optional<server::KeptReplay> provenReplayOf(const std::string& key) override { return inner_.provenReplayOf(key); }
    int schemaVersion() const override { return inner_.schemaVersion(); }
    bool ping() override { return inner_.ping(); }
    std::string kind() const override { return inner_.kind(); }
    std::vector<std::string> openingNotes() const override { return inner_.openingNotes(); }

protected:
    // Protected, so that an override can still pass a call on after delaying it, counting it or
    // failing it now and then.
    server::Store& inner_;
};

}  // namespace testing_support
