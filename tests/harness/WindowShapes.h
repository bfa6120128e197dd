// The shapes a player's window may take, from the tallest phone to a landscape monitor, and
// what goes wrong on one: a button or a text leaving the game's picture, or a page that hides
// the game on a phone's shape letting it show at an edge.
#pragma once
#include "harness/SceneHarness.h"

#include <array>
#include <string>
#include <vector>

namespace windowshapes {

struct Shape {
    const char* name;
    int width, height;  // window pixels
};
/// 1:2.2 and the narrowest the game fills (9:21), the phone's 9:16, a tablet's 3:4, 16:9.
inline constexpr std::array<Shape, 5> SHAPES{{{"tall_1x2.2", 450, 990},
                                              {"narrowest_9x21", 450, 1050},
                                              {"phone_9x16", 540, 960},
                                              {"tablet_3x4", 720, 960},
                                              {"landscape_16x9", 1280, 720}}};

/// The scene drawn in a window of each shape (the game's picture placed in it as the window
/// places it), one line per fault naming `where` and the shape. The screen's size is put back.
/// `own` limits the checks to elements whose path starts with it ("" the whole screen).
/// `keepPictures` names a folder for a picture of each shape ("" none).
std::vector<std::string> windowShapeFaults(SceneHarness& h, const std::string& where, const std::string& own = "",
                                           const std::string& keepPictures = "");

}  // namespace windowshapes
