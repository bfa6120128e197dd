// Floating-point std::to_chars / std::from_chars where the standard library has them. The
// browser build's libc++ (13) has only the integer ones, so there a C-locale stand-in with
// the same contract (no leading blanks or '+', no hex prefix, shortest form that reads back)
// takes over. Integers go straight to the standard functions everywhere.
#pragma once
#include <charconv>
#include <type_traits>

namespace engine {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
inline constexpr bool STANDARD_FLOAT_CHARS = true;
#else
inline constexpr bool STANDARD_FLOAT_CHARS = false;
#endif

namespace charconv_fallback {
std::from_chars_result parse(const char* first, const char* last, double& value, bool single);
/// precision < 0: the shortest text that reads back as the same value.
std::to_chars_result format(char* first, char* last, double value, bool single, std::chars_format fmt, int precision);
}  // namespace charconv_fallback

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T> && !STANDARD_FLOAT_CHARS) {
        double d = 0;
        auto r = charconv_fallback::parse(first, last, d, std::is_same_v<T, float>);
        if (r.ec == std::errc()) value = static_cast<T>(d);
        return r;
    } else {
        return std::from_chars(first, last, value);
    }
}

template <class T>
std::to_chars_result toChars(char* first, char* last, T value) {
    if constexpr (std::is_floating_point_v<T> && !STANDARD_FLOAT_CHARS) {
        return charconv_fallback::format(first, last, value, std::is_same_v<T, float>, std::chars_format::general, -1);
    } else {
        return std::to_chars(first, last, value);
    }
}

template <class T>
    requires std::is_floating_point_v<T>
std::to_chars_result toChars(char* first, char* last, T value, std::chars_format fmt, int precision) {
    if constexpr (!STANDARD_FLOAT_CHARS) {
        return charconv_fallback::format(first, last, value, std::is_same_v<T, float>, fmt, precision);
    } else {
        return std::to_chars(first, last, value, fmt, precision);
    }
}

}  // namespace engine
