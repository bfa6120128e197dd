// Colours compared the way a test means them: equal but for float rounding.
#pragma once
#include "engine/Math.h"

#include <cmath>

inline bool sameColor(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f && std::abs(a.a - b.a) < 1e-3f;
}
