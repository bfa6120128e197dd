#include "server/RankingIndex.h"

#include <algorithm>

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

// Start-up: counting values first and filling each tree once per distinct value is many
// times faster than a million single updates.
void RankingIndex::bulkLoad(const std::vector<RankedEntry>& entries) {
    std::unique_lock lock(mutex_);
    std::int64_t maxId = 0, now = 0;
    for (const auto& e : entries) maxId = std::max(maxId, e.id);
    accounts_.assign(static_cast<size_t>(maxId) + 1, AccountState{});
    for (const auto& e : entries) {  // an account read twice keeps its latest state
        if (e.id <= 0) continue;
        AccountState& a = accounts_[static_cast<size_t>(e.id)];
        if (!a.present || a.entry.rev < e.rev) a = AccountState{e, true};
        lastRev_ = std::max(lastRev_, e.rev);
        now = std::max(now, e.updatedAt);
    }
    for (int p = 0; p < PERIOD_COUNT; ++p) {
        const std::int64_t bucket = periodBucket(static_cast<Period>(p), now);
        for (int r = 0; r < RANKING_COUNT; ++r) {
            std::vector<std::vector<std::int64_t>> values(OS_FILTER_COUNT);
            for (const auto& a : accounts_) {
                if (!a.present || periodBucket(static_cast<Period>(p), a.entry.updatedAt) != bucket) continue;
                values[static_cast<int>(a.entry.os)].push_back(a.entry.values[r]);
                values[ALL_OS].push_back(a.entry.values[r]);
            }
            for (int os = 0; os < OS_FILTER_COUNT; ++os) {
                auto& v = values[os];
                std::sort(v.begin(), v.end());
                Slot& s = slot(r, os, p);
                s.tree.clear();
                s.bucket = v.empty() ? -1 : bucket;
                for (size_t i = 0; i < v.size();) {
                    size_t j = i;
                    while (j < v.size() && v[j] == v[i]) ++j;
                    s.tree.addMany(v[i], static_cast<std::int64_t>(j - i));
                    i = j;
                }
            }
        }
    }
}

size_t RankingIndex::catchUp(Store& store) {
    std::lock_guard guard(catchUpMutex_);
    if (lastRev() == 0) {
        std::vector<RankedEntry> all;
        std::int64_t from = 0;
        for (;;) {
            auto batch = store.changesSince(from, BATCH);
            all.insert(all.end(), batch.begin(), batch.end());
            if (batch.size() < static_cast<size_t>(BATCH)) break;
            from = batch.back().rev;
        }
        if (!all.empty()) {
            bulkLoad(all);
            return all.size();
        }
    }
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
