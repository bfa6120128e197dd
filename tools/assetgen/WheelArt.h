// Wheel pictures drawn from the wheel catalog: the body, the coloured band with its symbols,
// and the theme's decoration.
#pragma once
#include "Canvas.h"
#include "themes/WheelCatalog.h"

namespace assetgen {

/// Side of a wheel picture in pixels at 100 pixels per unit (the pivot is its centre).
constexpr int WHEEL_IMAGE_SIZE = 700;

/// Draws the whole wheel around the canvas origin.
void drawWheel(const Canvas& c, const WheelDescription& wheel);

// Decoration per shape (WheelDecor.cpp). Behind: things that peek out past the body (ears,
// a planet's ring). Centre: inside the band's inner edge. Rim: on the body outside the band.
void drawDecorBehind(const Canvas& c, const WheelDescription& wheel);
void drawDecorCentre(const Canvas& c, const WheelDescription& wheel);
void drawDecorRim(const Canvas& c, const WheelDescription& wheel);

/// Body fill and line colours of a wheel (also used by its play button).
struct WheelPalette {
    engine::Color body, line, accent;
};
WheelPalette paletteFor(WheelShape shape);

/// Closed path of the band between two angles (degrees), following its true edges.
void bandPath(const Canvas& c, const WheelDescription& wheel, double fromDeg, double toDeg, double tInner = 0, double tOuter = 1);

}  // namespace assetgen
