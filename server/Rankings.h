// The words of the ranking query and what they mean for the store.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

/// "scores" by high score, "richest" by gems, "players" by games played.
enum class Ranking { Scores = 0, Richest = 1, Players = 2 };
inline constexpr int RANKING_COUNT = 3;

/// A player's platform as stored and sent in ranking rows: "and", "ios", "win".
enum class Platform { Android = 0, Ios = 1, Windows = 2 };

/// The "os" filter: one platform or all of them.
enum class OsFilter { Android = 0, Ios = 1, Windows = 2, All = 3 };
inline constexpr int OS_FILTER_COUNT = 4;

/// The "for" filter: accounts updated in the current UTC day, ISO week, month, or ever.
enum class Period { Today = 0, Week = 1, Month = 2, All = 3 };
inline constexpr int PERIOD_COUNT = 4;

std::optional<Ranking> rankingFromWord(std::string_view word);
std::optional<OsFilter> osFilterFromWord(std::string_view word);
std::optional<Period> periodFromWord(std::string_view word);
const char* rankingWord(Ranking r);

/// The platform a client names ("Android", "ios", "win", ...); anything else counts as
/// Android, as the game itself reads unknown platforms.
Platform platformFromClient(std::string_view name);
/// "and", "ios" or "win".
const char* platformWireWord(Platform p);
std::optional<Platform> platformFromWireWord(std::string_view word);
inline OsFilter filterOf(Platform p) { return static_cast<OsFilter>(static_cast<int>(p)); }

/// Which bucket of a period a moment (Unix seconds, UTC) falls in: the day number, the ISO
/// week number (weeks start on Monday) or the month number since 1970; 0 for Period::All.
std::int64_t periodBucket(Period period, std::int64_t unixSeconds);
/// The first second of the bucket of `period` that holds `unixSeconds` (0 for Period::All).
std::int64_t periodStart(Period period, std::int64_t unixSeconds);

}  // namespace server
