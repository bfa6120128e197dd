// Every wheel with every colour count, as parameters of the wheel tests.
#pragma once
#include "themes/WheelCatalog.h"

#include <ostream>
#include <string>
#include <vector>

struct WheelCase {
    std::string wheel;
    int colors;
    friend void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.colors << " colors " << c.wheel; }
};

inline std::vector<WheelCase> allWheelCases() {
    std::vector<WheelCase> cases;
    for (auto w : WheelCatalog::wheelNames())
        for (int n = 2; n <= 5; ++n) cases.push_back({std::string(w), n});
    return cases;
}
