// The four seasonal themes and the days each one applies itself on (both ends included).
// The windows never overlap, so a day belongs to at most one season.
#pragma once
#include <string_view>

enum class Season { None, Summer, BackToSchool, Halloween, Christmas };

struct SeasonalCalendar {
    /// 1 July to 31 August.
    static constexpr bool isSummer(int month, int day) { return month == 7 || month == 8; }
    /// 1 to 10 September.
    static constexpr bool isBackToSchool(int month, int day) { return month == 9 && day <= 10; }
    /// 20 October to 1 November.
    static constexpr bool isHalloween(int month, int day) { return (month == 10 && day >= 20) || (month == 11 && day == 1); }
    /// 18 to 27 December.
    static constexpr bool isChristmas(int month, int day) { return month == 12 && day >= 18 && day <= 27; }

    /// The wheel and background theme of a season ("" for none).
    static constexpr std::string_view themeOf(Season s) {
        switch (s) {
            case Season::Summer: return "Summertime";
            case Season::BackToSchool: return "Backschool";
            case Season::Halloween: return "Halloween";
            case Season::Christmas: return "Christmas";
            case Season::None: break;
        }
        return "";
    }
    /// Christmas comes with four colours, the others with three.
    static constexpr int colorsOf(Season s) { return s == Season::Christmas ? 4 : 3; }
};
