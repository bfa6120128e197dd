// The ranking endpoint: who is on top and every place from the RankingIndex, the top rows'
// texts from the store by id (kept in a small cache that only updates reaching the cached
// rows invalidate).
#pragma once
#include "server/Answer.h"
#include "server/RankingIndex.h"
#include "server/RequestDecoder.h"
#include "server/Store.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace server {

static_assert(RankingIndex::TOP_REFILL_BELOW >= static_cast<size_t>(MAX_RANKING_ROWS));

class RankingService {
public:
    using Clock = std::function<std::int64_t()>;  // Unix seconds, UTC

    /// `provenScoresOnly`: the scores ranking lists proven high scores only.
    RankingService(Store& store, Clock clock, bool provenScoresOnly = false);

    /// Reads the store's rankings into the index (at start-up) and later updates.
    size_t catchUp() { return index_.catchUp(store_); }
    /// An update written by this process.
    void record(const RankedEntry& entry) { index_.apply(entry); }

    /// The reply of the ranking endpoint (plain JSON).
    std::string reply(const RankingQueryMessage& query);
    /// The same when its rows are cached, without a store call (fit for an I/O thread);
    /// nullopt when it takes a store read.
    std::optional<std::string> cachedReply(const RankingQueryMessage& query);
    /// Best first, at most `limit` (<= 100) rows.
    std::vector<RankingRow> top(Ranking ranking, OsFilter os, Period period, int limit);
    /// The same when cached; nullopt when it takes a store read.
    std::optional<std::vector<RankingRow>> cachedTop(Ranking ranking, OsFilter os, Period period, int limit);

    const RankingIndex& index() const { return index_; }
    std::int64_t now() const { return clock_(); }

private:
    using Key = std::tuple<int, int, int, std::int64_t>;  // ranking, os, period, bucket
    struct Fragment {
        size_t rows = 0;
        std::string json;  // the reply's "data" object
    };
    struct Cached {
        std::vector<RankingRow> rows;                              // up to 100
        std::int64_t cutoff = 0;                                   // value of the last row
        std::map<int, std::shared_ptr<const Fragment>> fragments;  // by row limit and mark
    };
    /// Null when it is not cached and `mayRead` is false.
    std::shared_ptr<const Fragment> fragment(const RankingQueryMessage& query, bool mayRead);
    std::string replyWith(const Fragment& data, const RankingQueryMessage& query);
    Key keyOf(Ranking ranking, OsFilter os, Period period, std::int64_t now) const;
    void onChange(const RankedEntry* before, const RankedEntry& after);

    Store& store_;
    Clock clock_;
    RankingIndex index_;
    std::mutex cacheMutex_;
    std::map<Key, Cached> cache_;
    std::uint64_t generation_ = 0;  // bumped by every invalidating change
};

std::int64_t rankingValue(const RankingRow& row, Ranking ranking);

}  // namespace server
