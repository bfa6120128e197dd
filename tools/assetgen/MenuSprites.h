// The table of "Sprites/..." images: name, pixel size and how to draw each.
#pragma once
#include <span>
#include <string_view>

#include "Canvas.h"

namespace assetgen {

struct MenuSprite {
    std::string_view path;  ///< resource path, e.g. "Sprites/music_on"
    int width, height;      ///< pixels, at 100 per unit
    void (*draw)(const Canvas&);
};

std::span<const MenuSprite> menuSprites();

}  // namespace assetgen
