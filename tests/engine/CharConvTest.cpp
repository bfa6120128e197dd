// The browser build's stand-in for floating-point to_chars/from_chars, held to the standard
// functions it replaces, on the forms the game writes and reads.
#include "engine/CharConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using engine::charconv_fallback::format;
using engine::charconv_fallback::parse;

// The text ends at the returned pointer, since to_chars writes no terminating zero.
std::string standardText(double v, std::chars_format fmt, int precision) {
    char buf[128];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, fmt, precision).ptr);
}
// The value always travels as a double, so single has to say when it began as a float. Otherwise
// 0.1f would need the digits of 0.10000000149 to read back.
std::string fallbackText(double v, bool single, std::chars_format fmt, int precision) {
    char buf[128];
    return std::string(buf, format(buf, buf + sizeof buf, v, single, fmt, precision).ptr);
}

TEST(CharConvFallback, FixedAndGeneralPrecisionWriteWhatTheStandardWrites) {
    // Negative zero is here for its sign, which the standard keeps: with three decimals it writes
    // -0.000.
    for (double v : {0.0, -0.0, 1.0, 0.1, 2.5, -3.14159, 1234.5678, 1e-7, 1e20, 1766664000.123456, 0.0005}) {
        EXPECT_EQ(fallbackText(v, false, std::chars_format::fixed, 3), standardText(v, std::chars_format::fixed, 3)) << v;
        EXPECT_EQ(fallbackText(v, false, std::chars_format::general, 15), standardText(v, std::chars_format::general, 15)) << v;
    }
}

TEST(CharConvFallback, ShortestFormReadsBackAsTheSameNumber) {
    for (float v : {0.1f, 1.0f / 3.0f, 123456.7f, 1e-10f, 3.4e38f, -2.5f}) {
        // A precision of -1 asks the fallback for the shortest form, which must survive the way
        // back through stof.
        const std::string text = fallbackText(v, true, std::chars_format::general, -1);
        EXPECT_EQ(std::stof(text), v) << text;
        char buf[64];
        // The text need not equal the standard's shortest one, but it may be at most four
        // characters longer.
        EXPECT_LE(text.size(), static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf) + 4) << text;
    }
    EXPECT_EQ(fallbackText(0.5f, true, std::chars_format::general, -1), "0.5");
    EXPECT_EQ(fallbackText(2.0, false, std::chars_format::general, -1), "2");
}

TEST(CharConvFallback, ParsingAcceptsAndRefusesWhatFromCharsDoes) {
    struct Case {
        const char* text;
        bool ok;
        size_t used;  // characters read when ok
    };
    // Parsing stops at the first character that does not fit, so 0x10 reads as 0 with one
    // character used. A leading plus or space is refused, and 1e400 is well formed but out of
    // range for a double.
    const Case cases[] = {{"1.5", true, 3},   {"-2", true, 2},     {"1.5abc", true, 3}, {"+1", false, 0},
                          {" 1", false, 0},   {"", false, 0},      {"abc", false, 0},   {"0x10", true, 1},
                          {"1e400", false, 5}, {"nan", true, 3},   {"-inf", true, 4},   {".5", true, 2}};
    for (const Case& c : cases) {
        const std::string text = c.text;
        double mine = 0, theirs = 0;
        auto a = parse(text.data(), text.data() + text.size(), mine, false);
        auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
        EXPECT_EQ(a.ec == std::errc(), c.ok) << c.text;
        EXPECT_EQ(a.ec == std::errc(), b.ec == std::errc()) << c.text;
        if (c.ok) {
            EXPECT_EQ(static_cast<size_t>(a.ptr - text.data()), c.used) << c.text;
            // Both calls read the same buffer, so their end pointers can be compared directly.
            EXPECT_EQ(a.ptr, b.ptr) << c.text;
            // NaN never equals itself, so for that row the error code and the length read have to
            // do.
            if (!std::isnan(theirs)) EXPECT_EQ(mine, theirs) << c.text;
        }
    }
}

}  // namespace
