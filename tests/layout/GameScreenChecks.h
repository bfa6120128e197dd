// The checks every game-side screen goes through in each language and on each day type.
#pragma once
#include "layout/GameScreens.h"
#include "render/OffscreenRenderer.h"

#include <string>
#include <vector>

/// One line per text of the screen's own (`screen.ownTexts`) below a WCAG AA contrast ratio in
/// the frame `drawn` holds (it is drawn over), naming `where`; `measured` counts the screen's
/// texts that could be measured.
std::vector<std::string> ownTextContrastFaults(SceneHarness& h, const GameScreen& screen, const std::string& where, int& measured,
                                               render::OffscreenRenderer& drawn);
