/*
 * Tests the counting tree and the ranking index built for places and top lists, partly with small
 * cases worked out by hand and partly against slow but simple models. entry() makes the account
 * states, which reach the index either one at a time through apply() or in bulk through catchUp()
 * from FeedOnlyStore. Each new state needs a higher `rev` than the one before, since the index
 * ignores older ones. Many checks use reference 0 with positive scores, where the place is simply
 * the number of counted accounts plus one.
 */
#include "server/RankingIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace {

using namespace server;

// A whole multiple of DAY, so NOW is the first second of its UTC day: NOW + 60 is still that day
// and NOW - 1 is the day before.
constexpr std::int64_t NOW = 1798761600;  // 2027-01-01T00:00:00Z, Friday
constexpr std::int64_t DAY = 86400;

// The three values are stored by ranking number, the same number the brute-force check below uses
// to read them back. `gems` and `played` default to 0 for tests that look only at scores.
RankedEntry entry(std::int64_t id, std::int64_t score, std::int64_t updatedAt, std::int64_t rev, Platform os = Platform::Android,
                  std::int64_t gems = 0, std::int64_t played = 0) {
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

// A store that only has a change feed: what the index reads.
struct FeedOnlyStore : Store {
    // Must be filled in rising `rev` order: changesSince() returns the first matches in list
    // order, so a reader that continues from the last rev it saw would miss an entry placed too
    // late.
    std::vector<RankedEntry> entries;
    CreateResult createAccount(const NewAccount&) override { return CreateResult::Created; }
    std::optional<AccountAuth> findAccount(const std::string&) override { return std::nullopt; }
    RankedEntry updateTotals(std::int64_t, const Totals&) override { return {}; }
    std::vector<RankingRow> topRows(const TopQuery&) override { return {}; }
    std::vector<RankingRow> rowsOf(const std::vector<std::int64_t>&) override { return {}; }
    // Strictly after `after`, and at most `limit` entries: with revs 1, 2, 3, after = 1 and limit
    // = 1 it returns only rev 2. A reader gets the rest by asking again.
    std::vector<RankedEntry> changesSince(std::int64_t after, int limit) override {
        std::vector<RankedEntry> out;
        for (const auto& e : entries) {
            if (e.rev > after && static_cast<int>(out.size()) < limit) out.push_back(e);
        }
        return out;
    }
    std::vector<AccountRecord> listAccounts(std::int64_t, int) override { return {}; }
    std::optional<AccountRecord> accountRecord(const std::string&) override { return std::nullopt; }
    std::int64_t countAccounts() override { return 0; }
    bool setPublicName(const std::string&, const std::string&) override { return false; }
    bool setStanding(const std::string&, Standing) override { return false; }
    bool deleteAccount(const std::string&) override { return false; }
    std::optional<RankedEntry> keepReplay(std::int64_t, const KeptReplay&) override { return std::nullopt; }
    std::optional<KeptReplay> provenReplayOf(const std::string&) override { return std::nullopt; }
    int schemaVersion() const override { return 0; }
    bool ping() override { return true; }
    std::string kind() const override { return "feed"; }
};

// Sorted, the values are 1, 3, 5, 5, 5, 9. Above 4 there are four; above 5 only the 9, because
// equal values don't count. remove(5) takes away one copy, not all three.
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

// Runs the tree beside a multiset and compares one count after each change. Values below 200 over
// 5000 steps bring many duplicates.
TEST(CountTree, AgreesWithCountingOnRandomChanges) {
    std::mt19937 rng(7);
    CountTree t;
    std::multiset<std::int64_t> truth;
    for (int i = 0; i < 5000; ++i) {
        const std::int64_t v = rng() % 200;
        if (!truth.empty() && rng() % 3 == 0) {
            // Picks the next stored value at or above v, or the smallest if there is none, so
            // remove() is only called with a value the tree holds.
            auto it = truth.lower_bound(v);
            if (it == truth.end()) it = truth.begin();
            // Before the erase, which invalidates `it`.
            t.remove(*it);
            truth.erase(it);
        } else {
            t.add(v);
            truth.insert(v);
        }
        // Ranges from -10 to 209, so references below and above the stored values 0 to 199 are
        // tried too. The cast comes before the subtraction because rng() is unsigned.
        const std::int64_t ref = static_cast<std::int64_t>(rng() % 220) - 10;
        ASSERT_EQ(t.countAbove(ref), static_cast<std::int64_t>(std::distance(truth.upper_bound(ref), truth.end())));
    }
}

// The reference needn't be a value some account holds. For 49 all three accounts are above, which
// gives place 4; for 1000 none is, which gives place 1.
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

// Reference 120 tells the states apart: account 2 at 150 makes the place 2, while at 50 or 10 it
// would be 1. The size of 2 shows that the update replaced the old value instead of adding a
// third.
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
    // The move must take the account out of one platform's count and add it to the other's: iOS
    // falls from place 2 to 1, Android rises from 2 to 3.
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
    // With reference 0 this is one more than the number of accounts in the period. On Friday that
    // is account 1 for the day and the month, accounts 1 to 3 for the week and all four overall.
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
    FeedOnlyStore store;
    RankingIndex index;
    for (int i = 1; i <= 120000; ++i) store.entries.push_back(entry(i, i % 1000, NOW, i));
    EXPECT_EQ(index.catchUp(store), 120000u);  // more than one batch
    EXPECT_EQ(index.size(Ranking::Scores, OsFilter::All, Period::All, NOW), 120000);
    // Account 5 comes again with a new rev at the end of the feed. The loaded scores stop at 999,
    // so it is the only one above 4999, and the second catchUp() must pick up just this change.
    store.entries.push_back(entry(5, 5000, NOW, 120001));
    index.catchUp(store);
    EXPECT_EQ(index.placeOf(Ranking::Scores, OsFilter::All, Period::All, 4999, NOW), 2);
    EXPECT_EQ(index.lastRev(), 120001);
}

// The top lists against a brute-force ranking of every account, through new accounts,
// rising and falling values (falling ones empty the lists and make them refill), platform
// moves and a new day.
TEST(RankingIndex, TopIdsAreTheBestAccountsOfEverySlot) {
    std::mt19937 rng(11);
    RankingIndex index;
    std::map<std::int64_t, RankedEntry> truth;
    std::int64_t rev = 0;
    // Rebuilds each list from `truth` by filtering and sorting, then wants the same ids in the
    // same order. It is slow, so the loop below calls it only every 500 steps.
    const auto check = [&](std::int64_t now) {
        for (int r = 0; r < RANKING_COUNT; ++r) {
            for (int os = 0; os < OS_FILTER_COUNT; ++os) {
                for (int p = 0; p < PERIOD_COUNT; ++p) {
                    std::vector<TopEntry> all;
                    for (const auto& [id, e] : truth) {
                        // Compares the two enums by number, so Platform and OsFilter must give the
                        // same platform the same value.
                        if (os != static_cast<int>(OsFilter::All) && static_cast<int>(e.os) != os) continue;
                        if (periodBucket(static_cast<Period>(p), e.updatedAt) != periodBucket(static_cast<Period>(p), now)) continue;
                        all.push_back(TopEntry{e.values[r], id});
                    }
                    // Scores lie between 0 and 49 for up to 700 accounts, so ties are common. The
                    // order of tied accounts has to match as well, which is why the sort uses the
                    // index's own ranksBefore.
                    std::sort(all.begin(), all.end(), ranksBefore);
                    std::vector<std::int64_t> want;
                    for (size_t i = 0; i < all.size() && i < 100; ++i) want.push_back(all[i].id);
                    ASSERT_EQ(index.topIds(static_cast<Ranking>(r), static_cast<OsFilter>(os), static_cast<Period>(p), 100, now), want)
                        << "ranking " << r << " os " << os << " period " << p;
                }
            }
        }
    };
    std::int64_t now = NOW;
    for (int step = 0; step < 6000; ++step) {
        if (step == 3000) now += DAY;  // a new day: today's lists start empty
        const std::int64_t id = 1 + static_cast<std::int64_t>(rng() % 700);
        // The last update lies zero to two days back, so an account can also drop out of today's
        // list. The order in which the arguments draw from rng() is up to the compiler; the check
        // holds for any data, but a failure may not repeat under another one.
        RankedEntry e = entry(id, rng() % 50, now - static_cast<std::int64_t>(rng() % 3) * DAY, ++rev, static_cast<Platform>(rng() % 3),
                              rng() % 1000, rng() % 40);
        if (auto it = truth.find(id); it != truth.end() && rng() % 4 == 0) {
            // Halves the stored amount, for example 900 to 450, so that values fall as well as
            // rise.
            e.values[1] = it->second.values[1] / 2;  // gems spent
        }
        index.apply(e);
        truth[id] = e;
        if (step % 500 == 0) check(now);
    }
    check(now);
    // The richest players spend everything: the lists of richest empty and must refill.
    std::vector<TopEntry> richest;
    for (const auto& [id, e] : truth) richest.push_back(TopEntry{e.values[1], id});
    std::sort(richest.begin(), richest.end(), ranksBefore);
    // More than the 100 places that check() compares, so the whole former top is gone and accounts
    // from further down have to move up. The order was fixed beforehand and doesn't shift while
    // the values are set to 0.
    for (size_t i = 0; i < 190; ++i) {
        RankedEntry e = truth[richest[i].id];
        e.values[1] = 0;
        e.rev = ++rev;
        index.apply(e);
        truth[e.id] = e;
    }
    check(now);
    // No account was updated later than `now`, so two days on today's list must be empty, even
    // though the index has had no apply() since.
    EXPECT_TRUE(index.topIds(Ranking::Scores, OsFilter::All, Period::Today, 20, now + 2 * DAY).empty());
}

// Feeds the same 90000 accounts to two indexes, one by one and through the bulk load, and wants
// equal answers in each slot.
TEST(RankingIndex, StartUpListsTheSameTopAsSingleUpdates) {
    FeedOnlyStore store;
    std::mt19937 rng(5);
    RankingIndex single;
    // Ids past one chunk of the account table, values with many ties.
    for (int i = 1; i <= 90000; ++i) {
        // Ids are even numbers up to 180000, so the table has gaps. Dates reach back up to 39
        // days, which spreads the accounts over several days, weeks and months.
        RankedEntry e = entry(i * 2, rng() % 300, NOW - static_cast<std::int64_t>(rng() % 40) * DAY, i, static_cast<Platform>(rng() % 3),
                              rng() % 5000, rng() % 100);
        store.entries.push_back(e);
        single.apply(e);
    }
    RankingIndex loaded;
    loaded.catchUp(store);
    for (int r = 0; r < RANKING_COUNT; ++r) {
        for (int os = 0; os < OS_FILTER_COUNT; ++os) {
            for (int p = 0; p < PERIOD_COUNT; ++p) {
                const auto R = static_cast<Ranking>(r);
                const auto O = static_cast<OsFilter>(os);
                const auto P = static_cast<Period>(p);
                ASSERT_EQ(loaded.topIds(R, O, P, 100, NOW), single.topIds(R, O, P, 100, NOW)) << r << os << p;
                ASSERT_EQ(loaded.size(R, O, P, NOW), single.size(R, O, P, NOW));
                // Scores run from 0 to 299, so 0, 150 and 299 test their ends and middle; 2500
                // lies above all scores but in the middle of the gems.
                for (std::int64_t ref : {0, 150, 299, 2500}) {
                    ASSERT_EQ(loaded.placeOf(R, O, P, ref, NOW), single.placeOf(R, O, P, ref, NOW));
                }
            }
        }
    }
    // A new account far past the loaded ones lands without disturbing the rest.
    loaded.apply(entry(5000000, 100000, NOW, 100000));
    // Its score of 100000 beats the loaded maximum of 299, so it must lead the list. The size
    // grows by exactly one, so the unused ids in between aren't counted as accounts.
    EXPECT_EQ(loaded.topIds(Ranking::Scores, OsFilter::All, Period::All, 1, NOW), std::vector<std::int64_t>{5000000});
    EXPECT_EQ(loaded.size(Ranking::Scores, OsFilter::All, Period::All, NOW), 90001);
}

}  // namespace
