// Background pictures: the eighteen numbered geometric ones (and their menu previews) and
// one scene per themed wheel.
#pragma once
#include <span>
#include <string_view>

#include "Canvas.h"

namespace assetgen {

constexpr int GEOMETRIC_BACKGROUNDS = 18;
/// Portrait backgrounds cover the 7.2 x 12.8 unit view at 100 pixels per unit.
constexpr int BACKGROUND_WIDTH = 720, BACKGROUND_HEIGHT = 1280;
constexpr int BACKGROUND_ICON_WIDTH = 180, BACKGROUND_ICON_HEIGHT = 320;

/// Geometric background `number` (1..18) filling the canvas; previews call it on a smaller canvas.
void drawGeometricBackground(const Canvas& c, int number);

/// The themes that have a picture of their own ("Hearts", "Halloween", ...).
std::span<const std::string_view> themedBackgroundNames();
/// Pixel size of a themed background: the spinning ones are square so turning never shows a corner.
void themedBackgroundSize(std::string_view theme, int& width, int& height);
void drawThemedBackground(const Canvas& c, std::string_view theme);

}  // namespace assetgen
