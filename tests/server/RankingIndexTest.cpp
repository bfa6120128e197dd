#include "server/RankingIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using namespace server;

constexpr std::int64_t NOW = 1798761600;  // 2027-01-01T00:00:00Z, Friday
constexpr std::int64_t DAY = 86400;

RankedEntry entry(std::int64_t id, std::int64_t score, std::int64_t updatedAt, std::int64_t rev,
                  Platform os = Platform::Android, std::int64_t gems = 0, std::int64_t played = 0) {
    RankedEntry e;
    e.id = id;
    e.os = os;
    e.values[0] = score;
    e.values[1] = gems;
    e.values[2] = played;
    e.updatedAt = updatedAt;
    e.rev = rev;
    return e;
}

TEST(CountTree, CountsValuesAboveAnyReference) {
    CountTree t;
    for (int v : {5, 3, 5, 9, 1, 5}) t.add(v);
    EXPECT_EQ(t.countAbove(0), 6);
    EXPECT_EQ(t.countAbove(4), 4);
    EXPECT_EQ(t.countAbove(5), 1);
    EXPECT_EQ(t.countAbove(9), 0);
    t.remove(5);
    EXPECT_EQ(t.countAbove(4), 3);
    EXPECT_EQ(t.size(), 5);
}

TEST(CountTree, AgreesWithCountingOnRandomChanges) {
    std::mt19937 rng(7);
    CountTree t;
    std::multiset<std::int64_t> truth;
    for (int i = 0; i < 5000; ++i) {
        const std::int64_t v = rng() % 200;
        if (!truth.empty() && rng() % 3 == 0) {
            auto it = truth.lower_bound(v);
            if (it == truth.end()) it = truth.begin();
            t.remove(*it);
            truth.erase(it);
        } else {
            t.add(v);
            truth.insert(v);
        }
        const std::int64_t ref = static_cast<std::int64_t>(rng() % 220) - 10;
        ASSERT_EQ(t.countAbove(ref), static_cast<std::int64_t>(std::distance(truth.upper_bound(ref), truth.end())));
    }
}

TEST(RankingIndex, PlaceIsOnePlusTheAccountsAboveRef) {
    RankingIndex index;
    index.apply(entry(1, 100, NOW, 1));
    index.apply(entry(2, 50, NOW, 2));
    index.apply(entry(3, 50, NOW, 3));
    EXPECT_EQ(index.placeOf(Ranking::Scores, OsFilter::All, Period::All, 100, NOW), 1);
    EXPECT_EQ(index.placeOf(Ranking::Scores, OsFilter::All, Period::All, 50, NOW), 2);  // ties share a place
    EXPECT_EQ(index.placeOf(Ranking::Scores, OsFilter::All, Period::All, 49, NOW), 4);
    EXPECT_EQ(index.placeOf(Ranking::Scores, OsFilter::All, Period::All, 1000, NOW), 1);
}

TEST(RankingIndex, AnUpdateMovesTheAccountAndOldRevsAreIgnored) {
    RankingIndex index;
    index.apply(entry(1, 100, NOW, 1));
    index.apply(entry(2, 50, NOW, 2));
    index.apply(entry(2, 150, NOW, 3));
    EXPECT_EQ(index.placeOf(Ranking::Scores, OsFilter::All, Period::All, 120, NOW), 2);
    index.apply(entry(2, 10, NOW, 2));  // a late copy of an older state
    EXPECT_EQ(index.placeOf(Ranking::Scores, OsFilter::All, Period::All, 120, NOW), 2);
    EXPECT_EQ(index.size(Ranking::Scores, OsFilter::All, Period::All, NOW), 2);
}

TEST(RankingIndex, PlatformFiltersCountOnlyTheirPlatform) {
    RankingIndex index;
    index.apply(entry(1, 100, NOW, 1, Platform::Ios));
    index.apply(entry(2, 90, NOW, 2, Platform::Android));
    index.apply(entry(3, 80, NOW, 3, Platform::Windows));
    EXPECT_EQ(index.placeOf(Ranking::Scores, OsFilter::Android, Period::All, 0, NOW), 2);
    EXPECT_EQ(index.placeOf(Ranking::Scores, OsFilter::Ios, Period::All, 0, NOW), 2);
    EXPECT_EQ(index.placeOf(Ranking::Scores, OsFilter::All, Period::All, 0, NOW), 4);
    index.apply(entry(1, 100, NOW, 4, Platform::Android));  // the player moved to another device
    EXPECT_EQ(index.placeOf(Ranking::Scores, OsFilter::Ios, Period::All, 0, NOW), 1);
    EXPECT_EQ(index.placeOf(Ranking::Scores, OsFilter::Android, Period::All, 0, NOW), 3);
}

TEST(RankingIndex, PeriodsHoldOnlyAccountsUpdatedInTheCurrentOne) {
    RankingIndex index;
    const std::int64_t thursday = NOW - DAY, lastMonth = NOW - 3 * DAY, lastYear = NOW - 400 * DAY;
    index.apply(entry(1, 10, NOW + 60, 1));
    index.apply(entry(2, 20, thursday, 2));   // same ISO week, December
    index.apply(entry(3, 30, lastMonth, 3));  // the Tuesday before: same week too
    index.apply(entry(4, 40, lastYear, 4));
    const auto place = [&](Period p, std::int64_t at) { return index.placeOf(Ranking::Scores, OsFilter::All, p, 0, at); };
    EXPECT_EQ(place(Period::Today, NOW + 100), 2);
    EXPECT_EQ(place(Period::Week, NOW + 100), 4);
    EXPECT_EQ(place(Period::Month, NOW + 100), 2);
    EXPECT_EQ(place(Period::All, NOW + 100), 5);
    // The next day nobody has played yet: today's ranking is empty.
    EXPECT_EQ(place(Period::Today, NOW + DAY), 1);
    // Account 2 plays on Saturday: the new day starts with it alone.
    index.apply(entry(2, 25, NOW + DAY + 5, 5));
    EXPECT_EQ(place(Period::Today, NOW + DAY + 10), 2);
    EXPECT_EQ(place(Period::Week, NOW + DAY + 10), 4);
    EXPECT_EQ(place(Period::Month, NOW + DAY + 10), 3);
}

TEST(RankingIndex, CatchUpReadsTheStoresChangeFeed) {
    struct FeedOnly : Store {
        std::vector<RankedEntry> entries;
        CreateResult createAccount(const NewAccount&) override { return CreateResult::Created; }
        std::optional<AccountAuth> findAccount(const std::string&) override { return std::nullopt; }
        RankedEntry updateTotals(std::int64_t, const Totals&) override { return {}; }
        std::vector<RankingRow> topRows(const TopQuery&) override { return {}; }
        std::vector<RankedEntry> changesSince(std::int64_t after, int limit) override {
            std::vector<RankedEntry> out;
            for (const auto& e : entries) {
                if (e.rev > after && static_cast<int>(out.size()) < limit) out.push_back(e);
            }
            return out;
        }
        bool ping() override { return true; }
        std::string kind() const override { return "feed"; }
    } store;
    RankingIndex index;
    for (int i = 1; i <= 120000; ++i) store.entries.push_back(entry(i, i % 1000, NOW, i));
    EXPECT_EQ(index.catchUp(store), 120000u);  // more than one batch
    EXPECT_EQ(index.size(Ranking::Scores, OsFilter::All, Period::All, NOW), 120000);
    store.entries.push_back(entry(5, 5000, NOW, 120001));
    index.catchUp(store);
    EXPECT_EQ(index.placeOf(Ranking::Scores, OsFilter::All, Period::All, 4999, NOW), 2);
    EXPECT_EQ(index.lastRev(), 120001);
}

}  // namespace
