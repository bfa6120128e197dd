// Draws the scene offscreen and finds what a player would see as a broken layout: a text
// outside its element or the screen, a word broken inside, two texts or a text and another
// element's button on top of each other. Measures the text as laid out and drawn.
#pragma once
#include "harness/SceneHarness.h"

#include <string>
#include <vector>

/// One line per fault, each naming `screen`, the language and the element.
std::vector<std::string> layoutFaults(SceneHarness& h, const std::string& screen, const std::string& lang);
