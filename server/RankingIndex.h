// Places and top rows of the rankings without scanning the store: one CountTree and one
// TopList per ranking, platform filter and period, fed from the store (at start-up, after
// every local update, and from the store's change feed so updates written by other server
// processes arrive too).
#pragma once
#include "server/AccountTable.h"
#include "server/CountTree.h"
#include "server/Store.h"
#include "server/TopList.h"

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
    /// The scores ranking lists proven high scores only (before the first entry arrives).
    void setProvenScoresOnly(bool on) { provenScoresOnly_ = on; }

    /// Applies an account's new state; older or repeated states (by rev) are ignored.
    void apply(const RankedEntry& entry);
    /// Reads every change the store has after the last one seen. Returns how many applied.
    size_t catchUp(Store& store);

    /// 1 + the accounts in the filtered ranking with a value above `ref`, at `now`.
    std::int64_t placeOf(Ranking ranking, OsFilter os, Period period, std::int64_t ref, std::int64_t now) const;
    /// Accounts in the filtered ranking at `now`.
    std::int64_t size(Ranking ranking, OsFilter os, Period period, std::int64_t now) const;
    /// The ids of the best `limit` (<= TOP_KEPT) accounts of the filtered ranking at `now`,
    /// best first, ties by account age.
    std::vector<std::int64_t> topIds(Ranking ranking, OsFilter os, Period period, int limit, std::int64_t now) const;
    std::int64_t lastRev() const;

    /// Accounts listed per slot; a slot whose list falls below TOP_REFILL_BELOW while it holds
    /// more accounts is listed again from the account table.
    static constexpr size_t TOP_KEPT = 200;
    static constexpr size_t TOP_REFILL_BELOW = 100;

private:
    struct Slot {
        CountTree tree;
        TopList top{TOP_KEPT};
        std::int64_t bucket = -1;  // the period bucket the tree holds; -1 none yet
    };

    static size_t slotIndex(int ranking, int os, int period) {
        return static_cast<size_t>((ranking * OS_FILTER_COUNT + os) * PERIOD_COUNT + period);
    }
    Slot& slot(int ranking, int os, int period) { return slots_[slotIndex(ranking, os, period)]; }
    const Slot& slot(int ranking, int os, int period) const { return slots_[slotIndex(ranking, os, period)]; }
    void insertLocked(const RankedEntry& e);
    void bulkLoad(const std::vector<RankedEntry>& entries);
    void removeLocked(const RankedEntry& e);
    void refillLocked(int ranking, int os, int period);
    bool counts(const RankedEntry& e, int ranking) const {
        return !(provenScoresOnly_ && ranking == static_cast<int>(Ranking::Scores) && !e.proven);
    }

    mutable std::shared_mutex mutex_;
    std::vector<Slot> slots_ = std::vector<Slot>(RANKING_COUNT * OS_FILTER_COUNT * PERIOD_COUNT);
    AccountTable accounts_;
    std::int64_t lastRev_ = 0;
    std::mutex catchUpMutex_;
    ChangeListener listener_;
    bool provenScoresOnly_ = false;
};

}  // namespace server
