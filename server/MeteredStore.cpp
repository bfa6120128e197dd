/*
 * Forwards store calls to the wrapped store and reports each one's duration and outcome to the
 * metrics. Most methods hand a lambda to timed, which runs it on the caller's thread between two
 * readings of the steady clock. Results and exceptions reach the caller as the inner store
 * produced them. ping does its own timing, because its return value also decides whether it
 * failed.
 */
#include "server/MeteredStore.h"

#include <chrono>

namespace server {

// Only an exception counts as a failure here. The result is held in a variable so that the clock
// is read after the call and before returning, which also means f must return something: a void
// call would not compile.
template <class F>
auto MeteredStore::timed(StoreCall call, F&& f) -> decltype(f()) {
    const auto start = std::chrono::steady_clock::now();
    try {
        auto result = f();
        metrics_.countStoreCall(call, std::chrono::steady_clock::now() - start, false);
        return result;
    } catch (...) {
        // Failed calls are timed too, so a slow timeout shows up in the latency as well as in the
        // error count.
        metrics_.countStoreCall(call, std::chrono::steady_clock::now() - start, true);
        throw;
    }
}

Store::CreateResult MeteredStore::createAccount(const NewAccount& a) {
    return timed(StoreCall::CreateAccount, [&] { return inner_.createAccount(a); });
}
// An empty optional is an ordinary answer and counts as a success, as does false from
// setPublicName, setStanding or deleteAccount.
std::optional<AccountAuth> MeteredStore::findAccount(const std::string& k) {
    return timed(StoreCall::FindAccount, [&] { return inner_.findAccount(k); });
}
RankedEntry MeteredStore::updateTotals(std::int64_t id, const Totals& t) {
    return timed(StoreCall::UpdateTotals, [&] { return inner_.updateTotals(id, t); });
}
std::vector<RankingRow> MeteredStore::topRows(const TopQuery& q) {
    return timed(StoreCall::TopRows, [&] { return inner_.topRows(q); });
}
std::vector<RankingRow> MeteredStore::rowsOf(const std::vector<std::int64_t>& ids) {
    return timed(StoreCall::RowsOf, [&] { return inner_.rowsOf(ids); });
}
std::vector<RankedEntry> MeteredStore::changesSince(std::int64_t afterRev, int limit) {
    return timed(StoreCall::ChangesSince, [&] { return inner_.changesSince(afterRev, limit); });
}
std::vector<AccountRecord> MeteredStore::listAccounts(std::int64_t afterId, int limit) {
    return timed(StoreCall::ListAccounts, [&] { return inner_.listAccounts(afterId, limit); });
}
std::optional<AccountRecord> MeteredStore::accountRecord(const std::string& k) {
    return timed(StoreCall::AccountRecord, [&] { return inner_.accountRecord(k); });
}
std::int64_t MeteredStore::countAccounts() {
    return timed(StoreCall::CountAccounts, [&] { return inner_.countAccounts(); });
}
bool MeteredStore::setPublicName(const std::string& k, const std::string& name) {
    return timed(StoreCall::SetPublicName, [&] { return inner_.setPublicName(k, name); });
}
bool MeteredStore::setStanding(const std::string& k, Standing s) {
    return timed(StoreCall::SetStanding, [&] { return inner_.setStanding(k, s); });
}
bool MeteredStore::deleteAccount(const std::string& k) {
    return timed(StoreCall::DeleteAccount, [&] { return inner_.deleteAccount(k); });
}
std::optional<RankedEntry> MeteredStore::keepReplay(std::int64_t id, const KeptReplay& r) {
    return timed(StoreCall::KeepReplay, [&] { return inner_.keepReplay(id, r); });
}
std::optional<KeptReplay> MeteredStore::provenReplayOf(const std::string& k) {
    return timed(StoreCall::ProvenReplayOf, [&] { return inner_.provenReplayOf(k); });
}
bool MeteredStore::ping() {
    // A store that is away answers false rather than throwing: that counts as a failure too.
    const auto start = std::chrono::steady_clock::now();
    // Kept outside the try block because the value is needed afterwards, where !ok becomes the
    // failure flag; timed would have recorded a false answer as a success.
    bool ok = false;
    try {
        ok = inner_.ping();
    } catch (...) {
        metrics_.countStoreCall(StoreCall::Ping, std::chrono::steady_clock::now() - start, true);
        throw;
    }
    metrics_.countStoreCall(StoreCall::Ping, std::chrono::steady_clock::now() - start, !ok);
    return ok;
}

}  // namespace server
