/*
 * Answers ranking queries by joining three sources: the index for places and the ids on top, the
 * store for those accounts' rows, and a cache of rows with their finished JSON. Each index change
 * runs onChange(), which raises generation_ and drops the cached rows it may affect. Readers note
 * generation_ before reading and cache their result only if it is unchanged afterwards.
 * cacheMutex_ guards the cache and the counter and is not held during store reads.
 */
#include "server/RankingService.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace server {

// Must match the order of RankedEntry's values, because onChange() compares values[r] with a
// cutoff computed here.
std::int64_t rankingValue(const RankingRow& row, Ranking ranking) {
    switch (ranking) {
        case Ranking::Scores: return row.highscore;
        case Ranking::Richest: return row.gems;
        case Ranking::Players: return row.gamesPlayed;
    }
    return 0;
}

RankingService::RankingService(Store& store, Clock clock, bool provenScoresOnly) : store_(store), clock_(std::move(clock)) {
    index_.setProvenScoresOnly(provenScoresOnly);
    // The listener captures this object's address, so the service must stay where it was built.
    index_.setChangeListener([this](const RankedEntry* before, const RankedEntry& after) { onChange(before, after); });
}

void RankingService::onChange(const RankedEntry* before, const RankedEntry& after) {
    std::lock_guard lock(cacheMutex_);
    // Any change may touch rows being read right now, which are not in the cache yet.
    ++generation_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        const int r = std::get<0>(it->first);
        const Cached& c = it->second;
        const bool full = c.rows.size() >= static_cast<size_t>(MAX_RANKING_ROWS);
        // A list that is not full can take in any account, so any change drops it. For a full list
        // with cutoff 500, a move from 300 to 450 keeps it, while 300 to 500 or 600 to 200 drops
        // it. Equality counts because ties are ordered by id.
        const bool reaches = !full || (after.listed && after.values[r] >= c.cutoff) || (before && before->values[r] >= c.cutoff);
        if (reaches) {
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

RankingService::Key RankingService::keyOf(Ranking ranking, OsFilter os, Period period, std::int64_t now) const {
    // The bucket is part of the key, so when a new day, week or month begins the old rows are
    // simply no longer found.
    return Key{static_cast<int>(ranking), static_cast<int>(os), static_cast<int>(period), periodBucket(period, now)};
}

std::optional<std::vector<RankingRow>> RankingService::cachedTop(Ranking ranking, OsFilter os, Period period, int limit) {
    const Key key = keyOf(ranking, os, period, clock_());
    std::lock_guard lock(cacheMutex_);
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    const auto& rows = it->second.rows;
    return std::vector<RankingRow>(rows.begin(), rows.begin() + std::min<size_t>(rows.size(), static_cast<size_t>(limit)));
}

std::vector<RankingRow> RankingService::top(Ranking ranking, OsFilter os, Period period, int limit) {
    if (auto cached = cachedTop(ranking, os, period, limit)) return std::move(*cached);
    // One clock reading serves both the key and the index query, so the rows cannot be filed under
    // a different bucket than they came from.
    const std::int64_t now = clock_();
    const Key key = keyOf(ranking, os, period, now);
    std::uint64_t generation;
    {
        // Taken after the miss: a change landing from here on keeps the rows read out of the cache.
        std::lock_guard lock(cacheMutex_);
        generation = generation_;
    }
    // The index knows who is on top; the store only reads those rows by id, so a thin period
    // (nobody played today yet) costs what a full one does.
    Cached fresh;
    // Reads the full number of rows whatever the limit, so one cache entry serves smaller limits
    // as well.
    fresh.rows = store_.rowsOf(index_.topIds(ranking, os, period, MAX_RANKING_ROWS, now));
    // Sorted again by the values just read, which also spares the store from having to keep the
    // order of the ids.
    std::sort(fresh.rows.begin(), fresh.rows.end(), [ranking](const RankingRow& a, const RankingRow& b) {
        return ranksBefore(TopEntry{rankingValue(a, ranking), a.id}, TopEntry{rankingValue(b, ranking), b.id});
    });
    fresh.cutoff = fresh.rows.empty() ? 0 : rankingValue(fresh.rows.back(), ranking);
    // Copied before `fresh` is moved into the cache below.
    std::vector<RankingRow> out(fresh.rows.begin(), fresh.rows.begin() + std::min<size_t>(fresh.rows.size(), static_cast<size_t>(limit)));
    {
        // Rows read while an update landed may be stale already: keep them only if none did.
        std::lock_guard lock(cacheMutex_);
        if (generation == generation_) {
            if (cache_.size() > 512) cache_.clear();  // old periods' entries
            cache_[key] = std::move(fresh);
        }
    }
    return out;
}

namespace {
std::string rowsJson(const std::vector<RankingRow>& rows, bool markProven) {
    // The ordered type keeps places in insertion order; sorted keys would put "10" before "2".
    // Starting from an object makes an empty ranking {} and not null.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    int place = 0;
    for (const auto& row : rows) {
        nlohmann::ordered_json r;
        r["userid"] = row.login;
        r["usr"] = row.publicName;
        r["scr"] = std::to_string(row.highscore);
        r["gem"] = std::to_string(row.gems);
        r["ply"] = std::to_string(row.gamesPlayed);
        r["tme"] = std::to_string(row.playSeconds);
        r["os"] = platformWireWord(row.os);
        r["country"] = row.country;
        if (markProven) r["prv"] = row.proven ? "1" : "0";
        data[std::to_string(++place)] = std::move(r);
    }
    return data.dump();
}

// Replies with and without the proven mark are kept apart.
int fragmentKey(const RankingQueryMessage& q) { return q.limit * 2 + (q.markProven ? 1 : 0); }
}  // namespace

// The rows' JSON is kept with the cached rows: most replies differ only in "playerpos".
std::shared_ptr<const RankingService::Fragment> RankingService::fragment(const RankingQueryMessage& q, bool mayRead) {
    const Key key = keyOf(q.ranking, q.os, q.period, clock_());
    std::uint64_t generation;
    {
        std::lock_guard lock(cacheMutex_);
        auto it = cache_.find(key);
        if (it != cache_.end()) {
            // Limit and mark fold into one number: limit 50 gives 100 without the mark and 101
            // with it, and limit 51 starts at 102.
            auto f = it->second.fragments.find(fragmentKey(q));
            if (f != it->second.fragments.end()) return f->second;
        }
        // Read under the same lock as the miss, so a change after this point is noticed below.
        generation = generation_;
    }
    auto rows = mayRead ? std::optional(top(q.ranking, q.os, q.period, q.limit)) : cachedTop(q.ranking, q.os, q.period, q.limit);
    if (!rows) return nullptr;
    auto made = std::make_shared<const Fragment>(Fragment{rows->size(), rowsJson(*rows, q.markProven)});
    {
        std::lock_guard lock(cacheMutex_);
        auto it = cache_.find(key);
        // The rows may have been dropped or replaced while the text was built, so both checks are
        // needed. If two threads made the same text, emplace keeps the first.
        if (it != cache_.end() && generation == generation_) it->second.fragments.emplace(fragmentKey(q), made);
    }
    return made;
}

// With reading allowed, fragment() always has rows to work on, so the pointer is not null here.
std::string RankingService::reply(const RankingQueryMessage& query) { return replyWith(*fragment(query, true), query); }

std::optional<std::string> RankingService::cachedReply(const RankingQueryMessage& query) {
    const auto data = fragment(query, false);
    if (!data) return std::nullopt;
    return replyWith(*data, query);
}

std::string RankingService::replyWith(const Fragment& data, const RankingQueryMessage& query) {
    // Worked out for every request, since it depends on the caller's ref; only the rows' text is
    // shared.
    const std::int64_t place = index_.placeOf(query.ranking, query.os, query.period, query.ref, clock_());
    std::string out;
    // The fixed text takes 31 characters, which leaves 17 for the digits of both numbers.
    out.reserve(data.json.size() + 48);
    out += "{\"count\":";
    // One more than the rows sent: 10 rows give 11, and an empty ranking gives 1.
    out += std::to_string(data.rows + 1);
    out += ",\"playerpos\":";
    out += std::to_string(place);
    out += ",\"data\":";
    out += data.json;
    out += '}';
    return out;
}

}  // namespace server
