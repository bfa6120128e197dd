// The game's own icon: the desktop menu, the window and the package show it at every size
// of the hicolor theme.
#pragma once
#include <span>
#include <string>

#include "Canvas.h"

namespace assetgen {

/// Square pixel sizes of the icon theme's apps folders.
std::span<const int> appIconSizes();
/// "Icons/hicolor/48x48/apps/vantro-wheel" for 48.
std::string appIconPath(int size);
void drawAppIcon(const Canvas& c);

}  // namespace assetgen
