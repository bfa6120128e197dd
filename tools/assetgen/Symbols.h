// The shape that stands for each ball colour, so that a player who cannot tell the colours
// apart can still match the ball to its segment: red circle, green triangle, yellow square,
// blue plus, white star. Drawn as open outlines so the colour shows through the middle.
#pragma once
#include <string_view>

#include "Canvas.h"

namespace assetgen {

/// Adds the outline path of the tag's symbol centred at (x, y), `size` its radius.
void symbolPath(const Canvas& c, std::string_view tag, double x, double y, double size, double rotationDeg = 0);
/// Strokes the symbol in a dark ink that reads on every ball colour.
void drawSymbol(const Canvas& c, std::string_view tag, double x, double y, double size, double rotationDeg = 0);

}  // namespace assetgen
