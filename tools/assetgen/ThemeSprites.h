// The small per-wheel sprites: ball dots, play buttons and stage-menu icons.
#pragma once
#include <string_view>

#include "Canvas.h"
#include "themes/WheelCatalog.h"

namespace assetgen {

constexpr int DOT_IMAGE_SIZE = 64;  ///< a ball of radius 0.3 units
constexpr int PLAY_BUTTON_IMAGE_SIZE = 256;
constexpr int STAGE_ICON_IMAGE_SIZE = 256;

/// The ball of one colour in the wheel's style, with the colour's symbol.
void drawDot(const Canvas& c, WheelShape shape, std::string_view tag);
/// The wheel's play button: its silhouette in small with a play arrow.
void drawPlayButton(const Canvas& c, const WheelDescription& wheel);

}  // namespace assetgen
