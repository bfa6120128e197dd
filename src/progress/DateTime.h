// The platform's 64-bit date-time: 100-nanosecond ticks since 0001-01-01 00:00:00 UTC.
// Stored (as "firstRunDate") in the binary form: a local time is its UTC tick count with
// bit 63 set; 0 is the zero date, meaning "unset".
#pragma once
#include <chrono>
#include <cstdint>

struct DateTime {
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_AT_UNIX_EPOCH = 621'355'968'000'000'000;

    int64_t ticks = 0;  // UTC ticks; 0 is the zero date

    bool isZero() const { return ticks == 0; }
    static DateTime fromTimePoint(std::chrono::system_clock::time_point t);
    /// Whole seconds since 1970-01-01 UTC (rounded toward minus infinity) and the rest in ticks.
    int64_t unixWholeSeconds() const;
    int64_t tickRemainder() const;

    /// The stored binary form of this instant as a local time (bit 63 set); 0 for the zero date.
    int64_t toBinary() const;
    /// Reads any stored binary form (local, UTC or unspecified kind).
    static DateTime fromBinary(int64_t binary);

    friend bool operator==(DateTime, DateTime) = default;
};
