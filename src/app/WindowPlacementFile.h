// The window's place, size and full-screen state between runs: a small JSON file beside the
// player's stored state. A missing or damaged file gives the default window.
#pragma once
#include "render/GameWindow.h"

#include <string>

namespace windowfile {

/// "window.json" in that folder.
std::string pathIn(const std::string& folder);
render::WindowPlacement load(const std::string& file);
/// Written through a temporary file, so a crash never leaves half of it.
bool save(const std::string& file, const render::WindowPlacement& p);

}  // namespace windowfile
