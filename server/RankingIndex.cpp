#include "server/RankingIndex.h"

namespace server {
namespace {
// Revs from PostgreSQL sequences may commit slightly out of order; re-reading a window of
// recent revs picks up the late ones (applying an entry twice changes nothing).
constexpr std::int64_t REREAD_WINDOW = 1000;
constexpr int BATCH = 50000;
constexpr int ALL_OS = static_cast<int>(OsFilter::All);
}  // namespace

void RankingIndex::insertLocked(const RankedEntry& e) {
    for (int r = 0; r < RANKING_COUNT; ++r) {
        for (int os : {static_cast<int>(e.os), ALL_OS}) {
            for (int p = 0; p < PERIOD_COUNT; ++p) {
                Slot& s = slot(r, os, p);
                const std::int64_t bucket = periodBucket(static_cast<Period>(p), e.updatedAt);
                if (bucket > s.bucket) {  // a new day, week or month starts empty
                    s.tree.clear();
                    s.bucket = bucket;
                }
                if (bucket == s.bucket) s.tree.add(e.values[r]);
            }
        }
    }
}

void RankingIndex::removeLocked(const RankedEntry& e) {
    for (int r = 0; r < RANKING_COUNT; ++r) {
        for (int os : {static_cast<int>(e.os), ALL_OS}) {
            for (int p = 0; p < PERIOD_COUNT; ++p) {
                Slot& s = slot(r, os, p);
                if (periodBucket(static_cast<Period>(p), e.updatedAt) == s.bucket) {
                    s.tree.remove(e.values[r]);
                }
            }
        }
    }
}

void RankingIndex::apply(const RankedEntry& entry) {
    if (entry.id <= 0) return;
    RankedEntry before;
    bool hadBefore = false;
    {
        std::unique_lock lock(mutex_);
        const auto id = static_cast<size_t>(entry.id);
        if (id >= accounts_.size()) accounts_.resize(std::max(id + 1, accounts_.size() * 3 / 2));
        AccountState& state = accounts_[id];
        if (state.present && state.entry.rev >= entry.rev) return;
        if (state.present) {
            removeLocked(state.entry);
            before = state.entry;
            hadBefore = true;
        }
        insertLocked(entry);
        state.entry = entry;
        state.present = true;
        lastRev_ = std::max(lastRev_, entry.rev);
    }
    if (listener_) listener_(hadBefore ? &before : nullptr, entry);
}

size_t RankingIndex::catchUp(Store& store) {
    std::lock_guard guard(catchUpMutex_);
    size_t applied = 0;
    std::int64_t from = std::max<std::int64_t>(0, lastRev() - REREAD_WINDOW);
    for (;;) {
        auto batch = store.changesSince(from, BATCH);
        for (const auto& e : batch) {
            apply(e);
            ++applied;
        }
        if (batch.size() < static_cast<size_t>(BATCH)) break;
        from = batch.back().rev;
    }
    return applied;
}

std::int64_t RankingIndex::placeOf(Ranking ranking, OsFilter os, Period period, std::int64_t ref,
                                   std::int64_t now) const {
    std::shared_lock lock(mutex_);
    const Slot& s = slot(static_cast<int>(ranking), static_cast<int>(os), static_cast<int>(period));
    if (s.bucket != periodBucket(period, now)) return 1;  // nobody updated in this period yet
    return 1 + s.tree.countAbove(ref);
}

std::int64_t RankingIndex::size(Ranking ranking, OsFilter os, Period period, std::int64_t now) const {
    std::shared_lock lock(mutex_);
    const Slot& s = slot(static_cast<int>(ranking), static_cast<int>(os), static_cast<int>(period));
    if (s.bucket != periodBucket(period, now)) return 0;
    return s.tree.size();
}

std::int64_t RankingIndex::lastRev() const {
    std::shared_lock lock(mutex_);
    return lastRev_;
}

}  // namespace server
