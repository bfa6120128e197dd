// The silhouette of each wheel's body, the part of the picture around and behind the band.
#pragma once
#include <vector>

#include "engine/Math.h"
#include "themes/WheelCatalog.h"

/// A closed counter-clockwise polygon in the wheel's local frame; `band` gives the band it
/// must enclose (the outline always reaches past the band's outer edge).
std::vector<engine::Vec2> wheelOutline(WheelShape shape, const WheelDescription& band);
