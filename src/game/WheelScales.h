// The scales the wheel's animations give it, over the size the scene builds it at. The
// scene sizes the wheel for the largest of them, so no animation takes it off the screen.
#pragma once

namespace WheelScales {
constexpr float RESTING = 1.0f;
constexpr float GROWN = 1.2f;       ///< the big wheel of levels 1, 5, 9, ...
constexpr float PULSE_PEAK = 1.5f;  ///< the pulse of levels 2, 6, 10, ... swings up to this
constexpr float IDLE_PUNCH = 0.3f;  ///< the idle highlight's punch adds up to this to the rest
constexpr float LARGEST = PULSE_PEAK;
static_assert(LARGEST >= GROWN && LARGEST >= RESTING + IDLE_PUNCH);
/// How far the bounce of levels 4, 8, 12, ... lifts the wheel, in the wheel's own units.
constexpr float BOUNCE_HEIGHT = 1.0f;
}  // namespace WheelScales
