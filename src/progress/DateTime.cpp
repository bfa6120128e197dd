/*
 * Converts between clock time points, Unix seconds and the stored binary form by way of UTC ticks,
 * rounding down so that instants before 1970 keep a non-negative remainder.
 */
#include "progress/DateTime.h"

namespace {
constexpr uint64_t KIND_LOCAL = uint64_t{1} << 63;
constexpr uint64_t TICKS_MASK = (uint64_t{1} << 62) - 1;

// C++ division truncates toward zero, so an inexact quotient of mixed signs is lowered by one: one
// tick before 1970 gives second -1 and remainder 9,999,999.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

DateTime DateTime::fromTimePoint(std::chrono::system_clock::time_point t) {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    return {TICKS_AT_UNIX_EPOCH + floorDiv(ns, 100)};
}

int64_t DateTime::unixWholeSeconds() const { return floorDiv(ticks - TICKS_AT_UNIX_EPOCH, TICKS_PER_SECOND); }

int64_t DateTime::tickRemainder() const { return (ticks - TICKS_AT_UNIX_EPOCH) - unixWholeSeconds() * TICKS_PER_SECOND; }

int64_t DateTime::toBinary() const {
    if (isZero()) return 0;
    return static_cast<int64_t>((static_cast<uint64_t>(ticks) & TICKS_MASK) | KIND_LOCAL);
}

DateTime DateTime::fromBinary(int64_t binary) { return {static_cast<int64_t>(static_cast<uint64_t>(binary) & TICKS_MASK)}; }
