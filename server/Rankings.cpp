/*
 * Turns the words of a ranking query into enums and back, and maps Unix seconds to numbered time
 * buckets. Unknown query words come back as nullopt so the caller can reject them, whereas an
 * unknown client platform falls back to Android. periodStart builds on periodBucket and inverts
 * its numbering, so the two must change together. Nothing here keeps state.
 */
#include "server/Rankings.h"

#include <chrono>
#include <string>

namespace server {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Plain ASCII folding that ignores the locale; bytes of multi-byte characters pass through
        // unchanged.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Rounds toward minus infinity, where C++ division rounds toward zero. For -1 and 86400 the
// quotient is 0 with remainder -1, so q drops to -1 and the last second of 1969 lands in day -1,
// not day 0. b must not be zero.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

constexpr std::int64_t DAY = 86400;

}  // namespace

std::optional<Ranking> rankingFromWord(std::string_view word) {
    if (word == "scores") return Ranking::Scores;
    if (word == "richest") return Ranking::Richest;
    if (word == "players") return Ranking::Players;
    return std::nullopt;
}

std::optional<OsFilter> osFilterFromWord(std::string_view word) {
    if (word == "android") return OsFilter::Android;
    if (word == "ios") return OsFilter::Ios;
    if (word == "windows") return OsFilter::Windows;
    if (word == "all") return OsFilter::All;
    return std::nullopt;
}

std::optional<Period> periodFromWord(std::string_view word) {
    if (word == "today") return Period::Today;
    if (word == "week") return Period::Week;
    if (word == "month") return Period::Month;
    if (word == "all") return Period::All;
    return std::nullopt;
}

const char* rankingWord(Ranking r) {
    switch (r) {
        case Ranking::Scores: return "scores";
        case Ranking::Richest: return "richest";
        case Ranking::Players: return "players";
    }
    return "scores";
}

Platform platformFromClient(std::string_view name) {
    const std::string n = lower(name);
    if (n == "ios" || n == "iphone" || n == "iphoneplayer") return Platform::Ios;
    if (n == "windows" || n == "win" || n == "windowsplayer") return Platform::Windows;
    return Platform::Android;
}

const char* platformWireWord(Platform p) {
    switch (p) {
        case Platform::Android: return "and";
        case Platform::Ios: return "ios";
        case Platform::Windows: return "win";
    }
    return "and";
}

std::optional<Platform> platformFromWireWord(std::string_view word) {
    if (word == "and") return Platform::Android;
    if (word == "ios") return Platform::Ios;
    if (word == "win") return Platform::Windows;
    return std::nullopt;
}

std::int64_t periodBucket(Period period, std::int64_t unixSeconds) {
    using namespace std::chrono;
    const std::int64_t day = floorDiv(unixSeconds, DAY);
    switch (period) {
        case Period::Today: return day;
        // Adding 3 moves the week boundary to Monday: Sunday 4 January 1970 is day 3, giving 6 / 7
        // = 0, and Monday is day 4, giving 7 / 7 = 1.
        case Period::Week: return floorDiv(day + 3, 7);  // 1970-01-01 was a Thursday
        case Period::Month: {
            const year_month_day ymd{sys_days{days{day}}};
            // Months count from January 1970 as 0, so March 2024 is 54 * 12 + 3 - 1 = 650.
            return (static_cast<int>(ymd.year()) - 1970) * 12 + static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
        }
        case Period::All: return 0;
    }
    return 0;
}

std::int64_t periodStart(Period period, std::int64_t unixSeconds) {
    using namespace std::chrono;
    const std::int64_t bucket = periodBucket(period, unixSeconds);
    switch (period) {
        case Period::Today: return bucket * DAY;
        // Undoes the shift by 3: week 1 starts on day 1 * 7 - 3 = 4, a Monday.
        case Period::Week: return (bucket * 7 - 3) * DAY;
        case Period::Month: {
            // Floor division keeps the month within 1 to 12 before 1970 too: bucket -1 gives year
            // 1969 and month -1 + 12 + 1 = 12.
            const year_month_day first{year{static_cast<int>(1970 + floorDiv(bucket, 12))},
                                       month{static_cast<unsigned>(bucket - floorDiv(bucket, 12) * 12 + 1)}, day{1}};
            return sys_days{first}.time_since_epoch().count() * DAY;
        }
        case Period::All: return 0;
    }
    return 0;
}

}  // namespace server
