// The leaderboard period and platform filters the player chose; stored by their numbers.
#pragma once
#include <string>

enum class LeaderBoardFiltersDate : int {
    LBFILTER_TODAY = 0,
    LBFILTER_THISWEEK = 1,
    LBFILTER_THISMONTH = 2,
    LBFILTER_OVERALL = 3,
};

enum class LeaderBoardFiltersOS : int {
    LBFILTER_ANDROID = 0,
    LBFILTER_IOS = 1,
    LBFILTER_WINDOWS = 2,
    LBFILTER_ALL = 3,
};

/// The value's name ("LBFILTER_THISMONTH"), or its number for a value outside the list.
std::string filterName(LeaderBoardFiltersDate value);
std::string filterName(LeaderBoardFiltersOS value);
