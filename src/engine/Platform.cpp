/*
 * Turns instants into calendar fields and decides what "now" is. unixSeconds() and localNow() take
 * their time from now(), so a clock installed by setFixedDate() or setClock() governs them too.
 * parseDate() stands apart and validates text without reading a clock.
 */
#include "engine/Platform.h"

#include <cstdio>
#include <ctime>

namespace engine {

namespace {
// std::tm counts years from 1900 and months and year days from 0, so 124, 0, 0 becomes 2024, 1, 1.
LocalDateTime fromTm(const std::tm& tm, int ms) {
    LocalDateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.millisecond = ms;
    d.dayOfWeek = tm.tm_wday;
    d.dayOfYear = tm.tm_yday + 1;
    return d;
}
// The second modulo keeps instants before 1970 within 0..999: -250 ms becomes 750.
int millisOf(Platform::TimePoint t) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    return static_cast<int>(((ms % 1000) + 1000) % 1000);
}
}  // namespace

Platform::TimePoint Platform::now() const { return clock_ ? clock_() : std::chrono::system_clock::now(); }

double Platform::unixSeconds() const { return std::chrono::duration<double>(now().time_since_epoch()).count(); }

LocalDateTime Platform::localNow() const { return toLocal(now()); }

LocalDateTime Platform::toLocal(TimePoint t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return fromTm(tm, millisOf(t));
}

LocalDateTime Platform::toUtc(TimePoint t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    return fromTm(tm, millisOf(t));
}

void Platform::setFixedDate(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    // -1 makes mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    auto start = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    // Elapsed time comes from the steady clock, so a system clock adjustment does not shift the
    // pinned one.
    auto realStart = std::chrono::steady_clock::now();
    clock_ = [start, realStart] {
        return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::steady_clock::now() - realStart);
    };
}

void Platform::setClock(std::function<TimePoint()> clock) { clock_ = std::move(clock); }

std::optional<LocalDateTime> Platform::parseDate(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // "2024-1-5xx" has ten characters but fills tail, giving 4 conversions instead of 3.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d > days[m - 1]) return std::nullopt;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The table allows 29 days in February, so 2100-02-29 is only caught here.
    if (m == 2 && d == 29 && !leap) return std::nullopt;
    LocalDateTime out;
    out.year = y;
    out.month = m;
    out.day = d;
    return out;
}

}  // namespace engine
