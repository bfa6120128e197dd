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
};

inline void PrintTo(const GameScreen& s, std::ostream* os) { *os << s.name; }

/// Every game-side screen, each under its own name.
const std::vector<GameScreen>& gameScreens();

/// The languages the game ships.
const std::vector<std::string>& shippedLanguages();
/// A day outside the seasons, then one day of each season.
struct Season {
    const char* name;
    const char* date;
};
const std::vector<Season>& seasonDays();
