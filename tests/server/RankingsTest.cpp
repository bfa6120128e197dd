/*
 * Checks how timestamps are cut into UTC days, ISO weeks and calendar months, and how words are
 * turned into enums. Neighbouring periods must have bucket numbers that differ by one, so the
 * tests probe the last second before a border and the first one after it.
 */
#include "server/Rankings.h"

#include <gtest/gtest.h>

namespace {

using namespace server;

// 2026-12-28 is a Monday; 2027-01-01 a Friday.
constexpr std::int64_t MON_2026_12_28 = 1798416000;
constexpr std::int64_t DAY = 86400;

TEST(Periods, DaysStartAtUtcMidnight) {
    EXPECT_EQ(periodStart(Period::Today, MON_2026_12_28 + 5 * 3600), MON_2026_12_28);
    EXPECT_EQ(periodBucket(Period::Today, MON_2026_12_28 - 1) + 1, periodBucket(Period::Today, MON_2026_12_28));
}

// The week has to stay one bucket although the year changes on its Friday.
TEST(Periods, IsoWeeksRunMondayToSundayAcrossTheYearEnd) {
    const auto week = periodBucket(Period::Week, MON_2026_12_28);
    EXPECT_EQ(periodBucket(Period::Week, MON_2026_12_28 + 6 * DAY + DAY - 1), week);  // Sunday 2027-01-03, 23:59:59
    EXPECT_EQ(periodBucket(Period::Week, MON_2026_12_28 + 7 * DAY), week + 1);        // Monday 2027-01-04
    EXPECT_EQ(periodBucket(Period::Week, MON_2026_12_28 - 1), week - 1);              // Sunday before
    EXPECT_EQ(periodStart(Period::Week, MON_2026_12_28 + 4 * DAY + 7), MON_2026_12_28);
}

TEST(Periods, MonthsFollowTheCalendar) {
    const std::int64_t jan1 = MON_2026_12_28 + 4 * DAY;
    EXPECT_EQ(periodStart(Period::Month, jan1 + 20 * DAY), jan1);
    EXPECT_EQ(periodBucket(Period::Month, jan1 - 1) + 1, periodBucket(Period::Month, jan1));
    // One second before January lies in December, which starts 31 days before January 1.
    EXPECT_EQ(periodStart(Period::Month, jan1 - 1), jan1 - 31 * DAY);  // 2026-12-01
    const std::int64_t mar1_2028 = 1835481600;                         // after a leap February
    // 2028 is a leap year, so February starts 29 days before March 1.
    EXPECT_EQ(periodStart(Period::Month, mar1_2028 - 1), mar1_2028 - 29 * DAY);
    EXPECT_EQ(periodStart(Period::All, jan1), 0);
}

// Ranking, filter and period words must match exactly, case included. platformFromClient() doesn't
// refuse: "Linux" becomes Android.
TEST(Words, WireWordsMapBothWays) {
    EXPECT_EQ(rankingFromWord("richest"), Ranking::Richest);
    EXPECT_FALSE(rankingFromWord("Scores"));
    EXPECT_EQ(osFilterFromWord("windows"), OsFilter::Windows);
    EXPECT_FALSE(osFilterFromWord("win"));
    EXPECT_EQ(periodFromWord("week"), Period::Week);
    EXPECT_FALSE(periodFromWord("year"));
    EXPECT_EQ(platformFromClient("Android"), Platform::Android);
    EXPECT_EQ(platformFromClient("IOS"), Platform::Ios);
    EXPECT_EQ(platformFromClient("Windows"), Platform::Windows);
    EXPECT_EQ(platformFromClient("Linux"), Platform::Android);
    EXPECT_STREQ(platformWireWord(Platform::Windows), "win");
}

}  // namespace
