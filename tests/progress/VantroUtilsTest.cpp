/*
 * Pins down the VantroUtils helpers, mostly by exact text: colours to and from RGBA strings, a
 * lenient integer parser, time stamps, log lines, name lookup, the network flag and a shortened
 * SHA-256 digest. Tables of cases drive the colour and integer tests. The locale and the time zone
 * belong to the whole process, so CommaLocale and UnixTimeTest change them for one test and use
 * their destructors to keep the change from reaching later ones.
 */
#include "progress/SettingsFixture.h"
#include "progress/StageProgress.h"
#include "progress/VantroUtils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>

using engine::Color;

// ---- Colour texts ----

struct ColorTextCase {
    Color32 bytes;
    const char* text;
};

class ColorToStringTest : public ::testing::TestWithParam<ColorTextCase> {};

TEST_P(ColorToStringTest, WritesBytesOver255WithThreeDecimalsAndABlankBeforeTheParenthesis) {
    EXPECT_EQ(VantroUtils::ColorToString(GetParam().bytes), GetParam().text);
}

// Each byte is divided by 255 and rounded to three decimals: 128 / 255 = 0.50196 gives 0.502, and
// 147 / 255 = 0.57647 gives 0.576.
INSTANTIATE_TEST_SUITE_P(Cases, ColorToStringTest,
                         ::testing::Values(ColorTextCase{{255, 0, 128, 255}, "RGBA(1.000, 0.000, 0.502, 1.000 )"},
                                           ColorTextCase{{147, 159, 211, 255}, "RGBA(0.576, 0.624, 0.827, 1.000 )"},
                                           ColorTextCase{{51, 26, 43, 255}, "RGBA(0.200, 0.102, 0.169, 1.000 )"},
                                           ColorTextCase{{0, 0, 0, 0}, "RGBA(0.000, 0.000, 0.000, 0.000 )"}));

struct ColorParseCase {
    const char* text;
    Color expected;
};

class StringToColorTest : public ::testing::TestWithParam<ColorParseCase> {};

TEST_P(StringToColorTest, ReadsBothTextForms) {
    auto parsed = VantroUtils::tryStringToColor(GetParam().text);
    // The result is an optional and is dereferenced below, so the test has to stop here if parsing
    // failed.
    ASSERT_TRUE(parsed.has_value()) << GetParam().text;
    EXPECT_FLOAT_EQ(parsed->r, GetParam().expected.r);
    EXPECT_FLOAT_EQ(parsed->g, GetParam().expected.g);
    EXPECT_FLOAT_EQ(parsed->b, GetParam().expected.b);
    EXPECT_FLOAT_EQ(parsed->a, GetParam().expected.a);
}

// The blank before the parenthesis and the blanks after the commas are both optional. In the last
// row a fifth number is present and ignored.
INSTANTIATE_TEST_SUITE_P(Cases, StringToColorTest,
                         ::testing::Values(ColorParseCase{"RGBA(0.580, 0.627, 0.831, 1.000)", {0.58f, 0.627f, 0.831f, 1.0f}},
                                           ColorParseCase{"RGBA(1.000, 0.000, 0.502, 1.000 )", {1.0f, 0.0f, 0.502f, 1.0f}},
                                           ColorParseCase{"RGBA(0.573, 0.624, 0.824, 1.000 )", {0.573f, 0.624f, 0.824f, 1.0f}},
                                           ColorParseCase{"RGBA(0.573,0.624,0.824,1.000)", {0.573f, 0.624f, 0.824f, 1.0f}},
                                           ColorParseCase{"RGBA(0.1, 0.2, 0.3, 0.4, 0.9)", {0.1f, 0.2f, 0.3f, 0.4f}}));

TEST(StringToColor, MalformedTextGivesTheFallback) {
    const Color fallback{0.25f, 0.5f, 0.75f, 1.0f};
    // Three numbers are not enough, as no alpha is assumed. "nan" is rejected even though the
    // standard number parsers accept it, and semicolons do not separate.
    for (const char* text : {"", "RGBA(1.000, 1.000, 1.000)", "RGBA(x, 1, 1, 1)", "RGBA(nan, 1, 1, 1)", "RGBA(1; 1; 1; 1)"})
        EXPECT_EQ(VantroUtils::StringToColor(text, fallback), fallback) << text;
    // Parentheses are only removed, so a missing one changes nothing.
    EXPECT_EQ(VantroUtils::StringToColor("RGBA(1.000, 1.000, 1.000, 0.500", fallback), (Color{1, 1, 1, 0.5f}));
}

TEST(ColorRoundTrip, EveryColourTextIsAFixedPointOfReadThenSave) {
    // Saving rounds to the nearest byte, so the text that comes back is the text that went in.
    for (const char* stored :
         {"RGBA(0.580, 0.627, 0.831, 1.000 )", "RGBA(0.576, 0.624, 0.827, 1.000 )", "RGBA(0.002, 0.998, 0.500, 0.004 )"}) {
        // The first pass may change a stored text, so the comparison starts from its result. For
        // example 0.002 * 255 = 0.51 rounds to byte 1, which is written as 0.004; from then on
        // 0.004 * 255 = 1.02 gives byte 1 again.
        std::string once = VantroUtils::ColorToString(VantroUtils::StringToColor(stored));
        EXPECT_EQ(VantroUtils::ColorToString(VantroUtils::StringToColor(once)), once) << stored;
    }
    EXPECT_EQ(VantroUtils::ColorToString(VantroUtils::StringToColor("RGBA(0.580, 0.627, 0.831, 1.000)")),
              "RGBA(0.580, 0.627, 0.831, 1.000 )");
    // Three decimals are enough for each byte: neighbours lie about 0.0039 apart, while rounding
    // the text shifts a value by at most 0.0005.
    for (int byte = 0; byte < 256; ++byte) {
        Color32 c{static_cast<uint8_t>(byte), 0, 0, 255};
        EXPECT_EQ(Color32::fromColor(VantroUtils::StringToColor(VantroUtils::ColorToString(c))), c) << byte;
    }
}

TEST(Color32, ClampsAndRoundsToTheNearestByte) {
    // 0.580 * 255 = 147.9 becomes 148; cutting off the fraction would give 147. In the next line
    // -1 and 2 are clamped to 0 and 255, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(Color32::fromColor({0.580f, 0.627f, 0.831f, 1.0f}), (Color32{148, 160, 212, 255}));
    EXPECT_EQ(Color32::fromColor({-1.0f, 2.0f, 0.5f, 0.0f}), (Color32{0, 255, 128, 0}));
}

// A locale that writes decimal commas, for the C library and for C++ streams. Built into a
// private folder when the machine has none installed; skipped when that is impossible.
class CommaLocale {
public:
    // Takes the first installed locale that really uses a comma and builds one only when none
    // does. If that fails too, active() stays false and the test can skip.
    CommaLocale() {
        for (const char* name : {"pl_PL.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
            if (use(name)) return;
        std::string command = "localedef -i pl_PL -f UTF-8 '" + dir_.file("pl_PL.UTF-8") + "' >/dev/null 2>&1";
        // A failing exit code is accepted as long as the output exists.
        if (std::system(command.c_str()) == 0 || std::filesystem::exists(dir_.file("pl_PL.UTF-8"))) {
            // The C library searches LOCPATH for locales, so it must be set before the new one is
            // requested by name.
            setenv("LOCPATH", dir_.str().c_str(), 1);
            use("pl_PL.UTF-8");
        }
    }
    // Runs before dir_ is destroyed, so the process has left the locale built in that folder while
    // the folder object still exists.
    ~CommaLocale() {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
    bool active() const { return active_; }

private:
    // Sets both the C library's and the C++ global locale.
    bool use(const char* name) {
        try {
            // Constructing an unknown locale throws. Installing a named one as the global C++
            // locale also calls setlocale, so this single line switches both libraries.
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
            return false;
        }
        // Asks the C library what is in force now; a locale that loads but writes points does not
        // count.
        active_ = std::localeconv()->decimal_point[0] == ',';
        return active_;
    }
    TempFolder dir_;
    bool active_ = false;
};

TEST(ColorTextLocale, DecimalCommaLocaleStillWritesAndReadsPoints) {
    // Must stay alive until the last check, because its destructor switches back to the "C"
    // locale.
    CommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no locale with decimal commas on this machine";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    // Proves that plain printf formatting writes a comma at this point; otherwise the checks below
    // could pass without testing anything.
    ASSERT_STREQ(probe, "0,5");
    EXPECT_EQ(VantroUtils::ColorToString(Color32{255, 0, 128, 255}), "RGBA(1.000, 0.000, 0.502, 1.000 )");
    EXPECT_EQ(VantroUtils::ColorToFloatString({0.58f, 1, 1, 1}), "RGBA(0.580, 1.000, 1.000, 1.000)");
    EXPECT_EQ(VantroUtils::StringToColor("RGBA(0.580, 0.627, 0.831, 1.000)"), (Color{0.58f, 0.627f, 0.831f, 1.0f}));
    EXPECT_EQ(VantroUtils::GetUniqueStringVal(DateTime{DateTime::TICKS_AT_UNIX_EPOCH + 15463008005000000}), "154630080005");
}

// ---- IntParseFast ----

struct IntParseCase {
    const char* text;
    int expected;
};

class IntParseFastTest : public ::testing::TestWithParam<IntParseCase> {};

TEST_P(IntParseFastTest, ParsesLeftToRightWithNonDigitsCountingMinusOne) {
    EXPECT_EQ(VantroUtils::IntParseFast(GetParam().text), GetParam().expected);
}

// Each character does value = value * 10 + digit, with -1 in place of a non-digit. "1a" gives 1,
// then 10 - 1 = 9. A minus sign is just another non-digit: "-5" gives -1, then -10 + 5 = -5, and "
// 7" gives -10 + 7 = -3.
INSTANTIATE_TEST_SUITE_P(Cases, IntParseFastTest,
                         ::testing::Values(IntParseCase{"0042", 42}, IntParseCase{"", 0}, IntParseCase{"1a", 9}, IntParseCase{"-5", -5},
                                           IntParseCase{" 7", -3}, IntParseCase{"2147483647", 2147483647},
                                           // Past the int range the arithmetic wraps at 32 bits instead of being undefined.
                                           IntParseCase{"2147483648", -2147483647 - 1}, IntParseCase{"4294967296", 0},
                                           IntParseCase{"99999999999", 1215752191},
                                           // A two-byte letter is one character, a four-byte one is two (as UTF-16 counts).
                                           IntParseCase{"1\xC5\xBC", 9}, IntParseCase{"1\xF0\x9F\x98\x80", 89}));

// ---- Times ----

class UnixTimeTest : public ::testing::Test {
protected:
    UnixTimeTest() {
        const char* tz = std::getenv("TZ");
        // Copies the text, since a later setenv may invalidate the pointer from getenv. The
        // optional keeps an unset variable apart from an empty one.
        oldTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    }
    ~UnixTimeTest() override {
        if (oldTz_)
            setenv("TZ", oldTz_->c_str(), 1);
        else
            unsetenv("TZ");
        // Changing the variable is not enough: tzset makes the C library read it again, here and
        // in useZone.
        tzset();
    }
    void useZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    // Counts in ticks of 100 nanoseconds, ten million to the second, so 15463008005000000 is
    // 1546300800.5 seconds after the Unix epoch.
    static DateTime at(int64_t unixTenthsOfMicro) { return {DateTime::TICKS_AT_UNIX_EPOCH + unixTenthsOfMicro}; }

private:
    std::optional<std::string> oldTz_;
};

TEST_F(UnixTimeTest, UniqueStringIsDigitsOnlyWithTheFractionsPointAsZero) {
    useZone("UTC");
    // "1546300800.5" with its point replaced by 0 becomes "1546300800", "0", "5". The next value
    // has no fraction, so no extra 0 appears.
    EXPECT_EQ(VantroUtils::GetUniqueStringVal(at(15463008005000000)), "154630080005");
    EXPECT_EQ(VantroUtils::GetUniqueStringVal(at(15463008000000000)), "1546300800");
    // At most 15 significant digits.
    EXPECT_EQ(VantroUtils::GetUniqueStringVal(at(15463008001234567)), "1546300800012346");
}

TEST_F(UnixTimeTest, TimestampCountsWallClockTimeFromTheLocalEpoch) {
    // The zone needs summer time for the second check. It is one hour ahead of UTC at the epoch
    // and in winter, so the offsets cancel out; in summer it is two hours ahead, which leaves the
    // extra 3600 seconds.
    useZone("Europe/Warsaw");
    // Winter: the same offset as the epoch, so the true Unix time.
    EXPECT_DOUBLE_EQ(VantroUtils::DateTimeToUnixTimestamp(at(15463008005000000)), 1546300800.5);
    // Summer time is an hour ahead of the epoch's offset, and the count follows the wall clock.
    EXPECT_DOUBLE_EQ(VantroUtils::DateTimeToUnixTimestamp(at(15617376000000000)), 1561737600.0 + 3600);
}

TEST_F(UnixTimeTest, UniqueStringFollowsTheAttachedClock) {
    useZone("UTC");
    Settings::reset();
    engine::Platform platform;
    // A fixed clock at 1546300800500 milliseconds, the same moment as in the tests above, so the
    // expected text is the same.
    platform.setClock([] { return engine::Platform::TimePoint(std::chrono::milliseconds(1546300800500)); });
    Settings::attachStore(nullptr, nullptr, &platform);
    EXPECT_EQ(VantroUtils::GetUniqueStringVal(), "154630080005");
    // The attached platform is a local variable, so the shared state is reset while it still
    // exists.
    Settings::reset();
}

// ---- Logging, lookups, the rest ----

TEST(VantroUtils, LoggerWritesLinesUnchangedAndNullForAMissingText) {
    LogCapture log;
    // A null const char* and a bare nullptr have different types and may select different
    // overloads; both must log "Null".
    const char* missing = nullptr;
    VantroUtils::MyLogger(missing);
    VantroUtils::MyLogger(nullptr);
    VantroUtils::MyLogger(std::string(" NETOWORK AVAILABLE? True"));
    VantroUtils::MyLogger(42);
    VantroUtils::MyLogger(0.5f);
    VantroUtils::MyLogger(true);
    VantroUtils::RecordAnalyticsScreen("StageMenu");
    // Comparing the whole list checks order and count too. The leading blank is kept, the bool is
    // written as "True" rather than 1, and the screen name arrives in the same log behind its
    // platform prefix.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Null", "Null", " NETOWORK AVAILABLE? True", "42", "0.5", "True", "ANDROID|StageMenu"}));
}

TEST(VantroUtils, FindCurrentProgressMatchesNamesExactly) {
    std::vector<StageProgress> records(3);
    records[0].name = "Vantro";
    records[1].name = "Circle";
    records[2].name = "Circle";
    // Two records carry this name; the first index wins.
    EXPECT_EQ(VantroUtils::findCurrentProgress(records, "Circle"), 1);
    EXPECT_EQ(VantroUtils::findCurrentProgress(records, "circle"), -1);
    EXPECT_EQ(VantroUtils::findCurrentProgress({}, "Vantro"), -1);
}

TEST_F(SettingsFixture, NetworkCheckSetsTheFlagAndLogsIt) {
    // Starts from true, so the first check passes only if NetworkCheck really writes the flag.
    Settings::isNetworkAvailable = true;
    VantroUtils::NetworkCheck();
    EXPECT_FALSE(Settings::isNetworkAvailable);
    platform.setNetworkReachableOverride(true);
    VantroUtils::NetworkCheck();
    EXPECT_TRUE(Settings::isNetworkAvailable);
    EXPECT_TRUE(log.contains(" NETOWORK AVAILABLE? False"));
    EXPECT_TRUE(log.contains(" NETOWORK AVAILABLE? True"));
}

TEST(VantroUtils, DigestIsTheFirstTwelveBytesOfSha256InLowercaseHex) {
    // SHA-256 yields 32 bytes; the first 12 make 24 hex digits. An empty text is hashed like any
    // other.
    EXPECT_EQ(VantroUtils::GetSha256HashOnly("abc"), "ba7816bf8f01cfea414140de");
    EXPECT_EQ(VantroUtils::GetSha256HashOnly(""), "e3b0c44298fc1c149afbf4c8");
    EXPECT_EQ(VantroUtils::getUserPlatform(), "Android");
}
