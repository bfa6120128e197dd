// Places on the rankings without counting rows: one CountTree per ranking, platform filter
// and period, fed from the store (at start-up, after every local update, and from the
// store's change feed so updates written by other server processes arrive too).
#pragma once
#include "server/CountTree.h"
#include "server/Store.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace server {

class RankingIndex {
public:
    /// Called (under no lock of the index) for every entry that changed a ranking, with the
    /// entry's previous values when it had any.
    using ChangeListener = std::function<void(const RankedEntry* before, const RankedEntry& after)>;

    void setChangeListener(ChangeListener listener) { listener_ = std::move(listener); }

    /// Applies an account's new state; older or repeated states (by rev) are ignored.
    void apply(const RankedEntry& entry);
    /// Reads every change the store has after the last one seen. Returns how many applied.
    size_t catchUp(Store& store);

    /// 1 + the accounts in the filtered ranking with a value above `ref`, at `now`.
    std::int64_t placeOf(Ranking ranking, OsFilter os, Period period, std::int64_t ref,
                         std::int64_t now) const;
    /// Accounts in the filtered ranking at `now`.
    std::int64_t size(Ranking ranking, OsFilter os, Period period, std::int64_t now) const;
    std::int64_t lastRev() const;

private:
    struct Slot {
        CountTree tree;
        std::int64_t bucket = -1;  // the period bucket the tree holds; -1 none yet
    };
    struct AccountState {
        RankedEntry entry;
        bool present = false;
    };

    Slot& slot(int ranking, int os, int period) { return slots_[(ranking * OS_FILTER_COUNT + os) * PERIOD_COUNT + period]; }
    const Slot& slot(int ranking, int os, int period) const {
        return slots_[(ranking * OS_FILTER_COUNT + os) * PERIOD_COUNT + period];
    }
    void insertLocked(const RankedEntry& e);
    void bulkLoad(const std::vector<RankedEntry>& entries);
    void removeLocked(const RankedEntry& e);

    mutable std::shared_mutex mutex_;
    std::vector<Slot> slots_ = std::vector<Slot>(RANKING_COUNT * OS_FILTER_COUNT * PERIOD_COUNT);
    std::vector<AccountState> accounts_;  // by account id
    std::int64_t lastRev_ = 0;
    std::mutex catchUpMutex_;
    ChangeListener listener_;
};

}  // namespace server
