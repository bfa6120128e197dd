// The cases every screen check runs through: the game's eight languages and a day of each
// season (SceneHarness::Config::date), with a day outside them all.
#pragma once
#include <array>
#include <ostream>

namespace screencases {

inline constexpr std::array<const char*, 8> LANGUAGES{"en", "de", "es", "fr", "it", "pl", "pt", "zh-CN"};

struct Season {
    const char* name;
    const char* date;  // a day inside the season's window
};
inline constexpr std::array<Season, 5> SEASONS{{{"plain", "2025-03-12"},
                                                {"summer", "2025-07-15"},
                                                {"school", "2025-09-02"},
                                                {"halloween", "2025-10-31"},
                                                {"christmas", "2025-12-24"}}};
/// How tests name a season in their output.
inline void PrintTo(const Season& season, std::ostream* os) { *os << season.name; }

}  // namespace screencases
