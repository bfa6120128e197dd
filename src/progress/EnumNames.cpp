/*
 * Turns game modes and leaderboard filters into text. Each function holds a table whose positions
 * are the enum's numbers and hands it to one shared lookup, which falls back to decimal digits.
 * The enums live in two headers and nothing here checks the order against them, so a value added
 * or moved there needs the same change in its table.
 */
#include "progress/GameMode.h"
#include "progress/LeaderBoardFilters.h"

#include <array>

namespace {
template <size_t N>
std::string nameOrNumber(const std::array<const char*, N>& names, int value) {
    // The range test guards the index: with 22 names, 21 gives the last one, while 22 and -1 give
    // "22" and "-1".
    return value >= 0 && static_cast<size_t>(value) < N ? names[static_cast<size_t>(value)] : std::to_string(value);
}
}  // namespace

std::string gameModeName(GameMode mode) {
    // STORYMODE is 3, so it must stay the fourth entry. Raising the size without adding a name
    // leaves a null pointer in the last slot, from which no std::string may be built.
    static const std::array<const char*, 22> names = {"NOT_DEFINED",
                                                      "LEVELMENU",
                                                      "FREEPLAY",
                                                      "STORYMODE",
                                                      "STAGEMENU",
                                                      "STAGEMENU_VANTRO",
                                                      "STAGEMENU_CIRCLE",
                                                      "STAGEMENU_TRIANGLE",
                                                      "STAGEMENU_GEAR",
                                                      "STAGEMENU_SQUARE",
                                                      "STAGEMENU_HEARTS",
                                                      "STAGEMENU_LEAVES",
                                                      "STAGEMENU_LOLLIPOP",
                                                      "STAGEMENU_PIZZA",
                                                      "STAGEMENU_BIRTHDAY",
                                                      "STAGEMENU_ANIMALS",
                                                      "STAGEMENU_PLANETS",
                                                      "STAGEMENU_SUMMERTIME",
                                                      "STAGEMENU_BOYSLIFE",
                                                      "STAGEMENU_BACKSCHOOL",
                                                      "STAGEMENU_HALLOWEEN",
                                                      "STAGEMENU_CHRISTMAS"};
    return nameOrNumber(names, static_cast<int>(mode));
}

std::string filterName(LeaderBoardFiltersDate value) {
    // The enum type picks the overload, so 0 is LBFILTER_TODAY here and LBFILTER_ANDROID in the
    // next function.
    static const std::array<const char*, 4> names = {"LBFILTER_TODAY", "LBFILTER_THISWEEK", "LBFILTER_THISMONTH", "LBFILTER_OVERALL"};
    return nameOrNumber(names, static_cast<int>(value));
}

std::string filterName(LeaderBoardFiltersOS value) {
    static const std::array<const char*, 4> names = {"LBFILTER_ANDROID", "LBFILTER_IOS", "LBFILTER_WINDOWS", "LBFILTER_ALL"};
    return nameOrNumber(names, static_cast<int>(value));
}
