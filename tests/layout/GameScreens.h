// The game-side screens as a player reaches them: results by star count, every dialog the
// game asks, the continue prompt and dialog in each state, the HUD of both modes with its
// messages, the spinner. Each entry brings a fresh scene to that screen.
#pragma once
#include "harness/SceneHarness.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct GameScreen {
    std::string name;
    /// Makes the scene's settings before it is built (a video service, ...).
    std::function<void(SceneHarness::Config&)> configure;
    /// Brings the built scene to the screen.
    std::function<void(SceneHarness&)> open;
    /// The screen's own texts, by the start of their path below the canvas ("HUDWonGame/"):
    /// what is dimmed behind the screen is not its text.
    std::vector<std::string> ownTexts;
};

inline void PrintTo(const GameScreen& s, std::ostream* os) { *os << s.name; }

/// Every game-side screen, each under its own name.
const std::vector<GameScreen>& gameScreens();
