/*
 * Converts floating-point text through the C library and reports in the result types of the
 * standard functions. parse works on a copy and maps the stopping point back to the caller's
 * range; format prints to a local buffer and copies out only a complete result.
 */
#include "engine/CharConv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::charconv_fallback {

std::from_chars_result parse(const char* first, const char* last, double& value, bool single) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // strtod would skip blanks, take a '+' and read hex: from_chars does none of these.
    if (p == last || *p == ' ' || *p == '\t' || *p == '\n' || *p == '+') return {first, std::errc::invalid_argument};
    // strtod needs a terminating zero, which the caller's range need not have.
    std::string text(first, last);
    // Cutting the copy after the zero makes "0x1F" read as 0, with the stop at the x.
    if (text.size() > static_cast<size_t>(p - first) + 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        text.resize(static_cast<size_t>(p - first) + 1);
    errno = 0;
    char* end = nullptr;
    // strtof rounds once to float; reading a double and narrowing it could round twice.
    double d = single ? static_cast<double>(std::strtof(text.c_str(), &end)) : std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // ERANGE may also mean a result too small, so only an infinite one is refused; value stays
    // untouched then.
    if (errno == ERANGE && std::isinf(d)) return {stop, std::errc::result_out_of_range};
    value = d;
    return {stop, std::errc()};
}

std::to_chars_result format(char* first, char* last, double value, bool single, std::chars_format fmt, int precision) {
    char buf[512];
    int n = 0;
    if (precision >= 0) {
        const char* pattern = fmt == std::chars_format::fixed ? "%.*f" : fmt == std::chars_format::scientific ? "%.*e" : "%.*g";
        n = std::snprintf(buf, sizeof buf, pattern, precision, value);
    } else {
        // The fewest significant digits that read back as the same number.
        const int most = single ? 9 : 17;
        // 0.1 is done after one digit; 9 digits for float and 17 for double are enough for any
        // value.
        for (int digits = 1; digits <= most; ++digits) {
            n = std::snprintf(buf, sizeof buf, "%.*g", digits, value);
            double back = single ? static_cast<double>(std::strtof(buf, nullptr)) : std::strtod(buf, nullptr);
            // NaN never equals itself, so without its own test it would go through every round.
            if (back == value || std::isnan(value)) break;
        }
    }
    // snprintf returns the length it wanted, so n of 512 or more means buf holds cut-off text.
    if (n < 0 || n >= static_cast<int>(sizeof buf) || n > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, std::errc()};
}

}  // namespace engine::charconv_fallback
