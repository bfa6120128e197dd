// Where the keyboard or gamepad focus goes: pure geometry over the rectangles of the widgets
// that can take it, in screen pixels (y down), so any screen is navigable without a table.
#pragma once
#include "engine/Input.h"
#include "engine/Math.h"

#include <vector>

namespace engine::navigation {

/// A widget's rectangle on the screen.
struct Box {
    Vec2 centre;
    Vec2 size{0, 0};
};

/// The widget an arrow moves to from `from`: the nearest one in that direction, a step
/// straight ahead counting for less than one aside (a wide widget lying across the way is
/// not aside at all). -1 when there is none that way. Next and Previous go through the
/// reading order and wrap around.
int neighbour(const std::vector<Box>& widgets, int from, NavigationMove move);

/// Indices in reading order: rows from the top, each from the left.
std::vector<int> readingOrder(const std::vector<Box>& widgets);

/// Where the focus starts on a screen: the widget nearest `middle` (the screen's centre is
/// where a screen's main button sits).
int initial(const std::vector<Box>& widgets, Vec2 middle);

}  // namespace engine::navigation
