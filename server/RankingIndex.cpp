/*
 * Keeps, for each ranking, platform filter and period, a tree of values that answers places and a
 * short list of the best accounts. catchUp() reads the store's changes in rev order: an index that
 * has seen nothing is filled in one go by bulkLoad(), later changes go one by one through apply().
 * apply() takes an account's old values out of its slots, puts the new ones in and tells the
 * listener once the lock is released. Queries share the lock and treat a slot whose bucket is not
 * the current one as empty.
 */
#include "server/RankingIndex.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace server {
namespace {
// Revs from PostgreSQL sequences may commit slightly out of order; re-reading a window of
// recent revs picks up the late ones (applying an entry twice changes nothing).
constexpr std::int64_t REREAD_WINDOW = 1000;
// catchUp() takes a batch shorter than this for the last one, so changesSince() must fill a batch
// while entries remain.
constexpr int BATCH = 50000;
constexpr int ALL_OS = static_cast<int>(OsFilter::All);
}  // namespace

void RankingIndex::insertLocked(const RankedEntry& e) {
    for (int p = 0; p < PERIOD_COUNT; ++p) {
        const std::int64_t bucket = periodBucket(static_cast<Period>(p), e.updatedAt);
        for (int r = 0; r < RANKING_COUNT; ++r) {
            for (int os : {static_cast<int>(e.os), ALL_OS}) {
                Slot& s = slot(r, os, p);
                // Only an insert moves a slot to a new bucket, so until the first update of a new
                // day the slot still holds the old day; readers compare buckets for that reason.
                if (bucket > s.bucket) {  // a new day, week or month starts empty
                    s.tree.clear();
                    s.top.clear();
                    s.bucket = bucket;
                }
                // An entry from an older bucket than the slot's is left out, for example last
                // week's update arriving after the weekly slot has moved on.
                if (bucket != s.bucket || !counts(e, r)) continue;
                // The list is given the tree's size as it was before this value, so this line must
                // stay ahead of the tree's add.
                s.top.add(TopEntry{e.values[r], e.id}, s.tree.size());
                s.tree.add(e.values[r]);
            }
        }
    }
}

void RankingIndex::removeLocked(const RankedEntry& e) {
    for (int p = 0; p < PERIOD_COUNT; ++p) {
        const std::int64_t bucket = periodBucket(static_cast<Period>(p), e.updatedAt);
        for (int r = 0; r < RANKING_COUNT; ++r) {
            for (int os : {static_cast<int>(e.os), ALL_OS}) {
                Slot& s = slot(r, os, p);
                // The same test as in insertLocked(), so only what was added is taken out. If the
                // slot has moved to a newer bucket, the value went when the slot was cleared.
                if (bucket != s.bucket || !counts(e, r)) continue;
                s.tree.remove(e.values[r]);
                s.top.remove(TopEntry{e.values[r], e.id});
            }
        }
    }
}

// Rare: only after about a hundred listed accounts fell out of a large slot (gems spent).
void RankingIndex::refillLocked(int r, int os, int p) {
    Slot& s = slot(r, os, p);
    std::vector<TopEntry> candidates;
    // Walks the whole account table while apply() holds the exclusive lock, so queries wait for
    // it.
    accounts_.forEachPresent([&](const RankedEntry& e) {
        if (os != ALL_OS && static_cast<int>(e.os) != os) return;
        // Must select the same accounts as insertLocked(), or the list and the tree would
        // disagree.
        if (periodBucket(static_cast<Period>(p), e.updatedAt) != s.bucket || !counts(e, r)) return;
        candidates.push_back(TopEntry{e.values[r], e.id});
    });
    s.top.refill(candidates);
}

void RankingIndex::apply(const RankedEntry& entry) {
    // The id is the position in the account table, so zero and negative ids cannot be stored.
    if (entry.id <= 0) return;
    RankedEntry before;
    bool hadBefore = false;
    {
        std::unique_lock lock(mutex_);
        AccountState& state = accounts_.at(static_cast<size_t>(entry.id));
        if (state.entry.rev >= entry.rev) return;  // revs start at 1: a fresh slot holds 0
        if (state.present) {
            // Removal needs the values that were inserted, so it runs before state.entry is
            // overwritten. The copy in `before` outlives the lock for the listener.
            removeLocked(state.entry);
            before = state.entry;
            hadBefore = true;
        }
        if (entry.listed) insertLocked(entry);
        // Stored even when the account is no longer listed: the kept rev stops a late, older state
        // from bringing it back. It must also precede the refills below, which read the table.
        state.entry = entry;
        state.present = entry.listed;
        // Entries can arrive out of rev order: rev 12 after rev 15 leaves 15 here.
        lastRev_ = std::max(lastRev_, entry.rev);
        for (int p = 0; p < PERIOD_COUNT; ++p) {
            for (int r = 0; r < RANKING_COUNT; ++r) {
                // An account may have changed platform, and then the removal shortened the old
                // platform's list, so that one is checked too.
                for (int os : {static_cast<int>(entry.os), static_cast<int>(before.os), ALL_OS}) {
                    const Slot& s = slot(r, os, p);
                    const auto listed = static_cast<std::int64_t>(s.top.entries().size());
                    // The smaller bound keeps small slots from being refilled for nothing: 40
                    // accounts with 40 listed is complete, while 99 listed out of 5000 triggers a
                    // refill.
                    if (listed < std::min<std::int64_t>(TOP_REFILL_BELOW, s.tree.size())) refillLocked(r, os, p);
                }
            }
        }
    }
    // Called outside the lock, so the listener may query the index. `before` points to a local
    // copy and is valid only during the call.
    if (listener_ && (hadBefore || entry.listed)) listener_(hadBefore ? &before : nullptr, entry);
}

namespace {
// The best TOP_KEPT of a stream, kept as a heap whose top is the worst one kept.
struct BestOf {
    std::vector<TopEntry> heap;
    void offer(const TopEntry& e) {
        if (heap.size() < RankingIndex::TOP_KEPT) {
            heap.push_back(e);
            std::push_heap(heap.begin(), heap.end(), ranksBefore);
        } else if (ranksBefore(e, heap.front())) {
            // Moves the worst kept entry to the back, where the better one replaces it, so the
            // heap never grows past TOP_KEPT.
            std::pop_heap(heap.begin(), heap.end(), ranksBefore);
            heap.back() = e;
            std::push_heap(heap.begin(), heap.end(), ranksBefore);
        }
    }
};

using Runs = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Runs of equal values from the platforms' sorted values, merged as a stream.
Runs mergedRuns(const std::vector<const std::vector<std::int64_t>*>& sorted) {
    Runs runs;
    // One read position per source. The sources must be sorted ascending: {3,5,5} and {5,9} give
    // (3,1), (5,3), (9,1).
    std::vector<size_t> at(sorted.size(), 0);
    for (;;) {
        const std::int64_t* least = nullptr;
        for (size_t i = 0; i < sorted.size(); ++i) {
            if (at[i] < sorted[i]->size() && (!least || (*sorted[i])[at[i]] < *least)) least = &(*sorted[i])[at[i]];
        }
        if (!least) return runs;
        const std::int64_t v = *least;
        std::int64_t n = 0;
        for (size_t i = 0; i < sorted.size(); ++i) {
            while (at[i] < sorted[i]->size() && (*sorted[i])[at[i]] == v) {
                ++at[i];
                ++n;
            }
        }
        runs.emplace_back(v, n);
    }
}

// Runs `job(i)` for i in [0, count) on a few threads.
template <class Job>
void parallelFor(size_t count, Job&& job) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic increment hands each index to exactly one thread, so jobs need no lock as
        // long as they write to separate data.
        for (size_t i; (i = next++) < count;) job(i);
    };
    // hardware_concurrency() may return 0, which becomes 1. The calling thread works too, so 8
    // threads means 7 started here.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
}
}  // namespace

// Start-up: one pass over the accounts collects every slot's values; the trees are then
// filled once per distinct value, on a few threads, which is many times faster than a
// million single updates.
void RankingIndex::bulkLoad(const std::vector<RankedEntry>& entries) {
    std::unique_lock lock(mutex_);
    std::int64_t maxId = 0, now = 0;
    for (const auto& e : entries) maxId = std::max(maxId, e.id);
    accounts_.clear();
    accounts_.reserve(static_cast<size_t>(maxId));
    for (const auto& e : entries) {  // an account read twice keeps its latest state
        if (e.id <= 0) continue;
        AccountState& a = accounts_.at(static_cast<size_t>(e.id));
        if (a.entry.rev < e.rev) a = AccountState{e, e.listed};
        lastRev_ = std::max(lastRev_, e.rev);
        // The newest update, not the clock, decides which buckets are loaded; accounts last
        // updated in earlier ones stay in the table but out of those slots.
        now = std::max(now, e.updatedAt);
    }
    constexpr int PLATFORMS = ALL_OS;  // the filters before "all" are the platforms
    std::int64_t current[PERIOD_COUNT];
    for (int p = 0; p < PERIOD_COUNT; ++p) current[p] = periodBucket(static_cast<Period>(p), now);

    // values[p][r][platform] and the best of each slot, in one pass.
    std::vector<std::int64_t> values[PERIOD_COUNT][RANKING_COUNT][PLATFORMS];
    std::vector<BestOf> best(slots_.size());
    accounts_.forEachPresent([&](const RankedEntry& e) {
        const int os = static_cast<int>(e.os);
        for (int p = 0; p < PERIOD_COUNT; ++p) {
            if (periodBucket(static_cast<Period>(p), e.updatedAt) != current[p]) continue;
            for (int r = 0; r < RANKING_COUNT; ++r) {
                if (!counts(e, r)) continue;
                values[p][r][os].push_back(e.values[r]);
                const TopEntry t{e.values[r], e.id};
                best[slotIndex(r, os, p)].offer(t);
                best[slotIndex(r, ALL_OS, p)].offer(t);
            }
        }
    });

    // Sort each platform's values, then fill every tree (the all-platforms ones from the
    // platforms' sorted values merged) and list its best accounts.
    constexpr size_t GROUPS = size_t{PERIOD_COUNT} * RANKING_COUNT;
    // i counts platforms fastest, then rankings, then periods. With 3 rankings and 4 platforms, i
    // = 17 would be period 1, ranking 1, platform 1. All sorting ends before the next step, whose
    // all-platforms jobs read every platform's values.
    parallelFor(GROUPS * PLATFORMS, [&](size_t i) {
        auto& v = values[i / (RANKING_COUNT * PLATFORMS)][(i / PLATFORMS) % RANKING_COUNT][i % PLATFORMS];
        std::sort(v.begin(), v.end());
    });
    parallelFor(GROUPS * OS_FILTER_COUNT, [&](size_t i) {
        const int p = static_cast<int>(i / (RANKING_COUNT * OS_FILTER_COUNT));
        const int r = static_cast<int>((i / OS_FILTER_COUNT) % RANKING_COUNT);
        const int os = static_cast<int>(i % OS_FILTER_COUNT);
        std::vector<const std::vector<std::int64_t>*> sources;
        for (int platform = 0; platform < PLATFORMS; ++platform) {
            if (os == ALL_OS || os == platform) sources.push_back(&values[p][r][platform]);
        }
        const Runs runs = mergedRuns(sources);
        Slot& s = slot(r, os, p);
        s.tree.assignRuns(runs);
        // An empty slot goes back to -1, so the first entry that arrives sets its bucket.
        s.bucket = runs.empty() ? -1 : current[p];
        s.top.refill(best[slotIndex(r, os, p)].heap);
    });
}

size_t RankingIndex::catchUp(Store& store) {
    // Lets one catch-up run at a time, so two callers cannot both see rev 0 and load everything.
    std::lock_guard guard(catchUpMutex_);
    if (lastRev() == 0) {
        std::vector<RankedEntry> all;
        std::int64_t from = 0;
        for (;;) {
            auto batch = store.changesSince(from, BATCH);
            all.insert(all.end(), batch.begin(), batch.end());
            if (batch.size() < static_cast<size_t>(BATCH)) break;
            // The next page starts after the last entry's rev, which relies on the store returning
            // entries in ascending rev order.
            from = batch.back().rev;
        }
        if (!all.empty()) {
            bulkLoad(all);
            return all.size();
        }
    }
    size_t applied = 0;
    // With lastRev() at 5000 reading restarts after 4000; at 300 it restarts from 0.
    std::int64_t from = std::max<std::int64_t>(0, lastRev() - REREAD_WINDOW);
    for (;;) {
        auto batch = store.changesSince(from, BATCH);
        for (const auto& e : batch) {
            apply(e);
            // Counts each entry read, including repeats from the window that apply() ignores.
            ++applied;
        }
        if (batch.size() < static_cast<size_t>(BATCH)) break;
        from = batch.back().rev;
    }
    return applied;
}

std::int64_t RankingIndex::placeOf(Ranking ranking, OsFilter os, Period period, std::int64_t ref, std::int64_t now) const {
    std::shared_lock lock(mutex_);
    const Slot& s = slot(static_cast<int>(ranking), static_cast<int>(os), static_cast<int>(period));
    if (s.bucket != periodBucket(period, now)) return 1;  // nobody updated in this period yet
    // Equal values share a place: among 900, 700, 700 and 500, a ref of 700 is place 2 and 500 is
    // place 4. The ref need not belong to an account.
    return 1 + s.tree.countAbove(ref);
}

std::int64_t RankingIndex::size(Ranking ranking, OsFilter os, Period period, std::int64_t now) const {
    std::shared_lock lock(mutex_);
    const Slot& s = slot(static_cast<int>(ranking), static_cast<int>(os), static_cast<int>(period));
    if (s.bucket != periodBucket(period, now)) return 0;
    return s.tree.size();
}

std::vector<std::int64_t> RankingIndex::topIds(Ranking ranking, OsFilter os, Period period, int limit, std::int64_t now) const {
    std::shared_lock lock(mutex_);
    const Slot& s = slot(static_cast<int>(ranking), static_cast<int>(os), static_cast<int>(period));
    std::vector<std::int64_t> ids;
    if (s.bucket != periodBucket(period, now)) return ids;
    const auto& listed = s.top.entries();
    // A negative limit counts as 0, and a limit beyond the list returns what is listed.
    const size_t n = std::min(listed.size(), static_cast<size_t>(std::max(limit, 0)));
    ids.reserve(n);
    for (size_t i = 0; i < n; ++i) ids.push_back(listed[i].id);
    return ids;
}

std::int64_t RankingIndex::lastRev() const {
    std::shared_lock lock(mutex_);
    return lastRev_;
}

}  // namespace server
