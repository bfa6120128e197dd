// The screens that pause a running game, each opened and closed as its buttons do it.
#pragma once
#include "game/GameControllerScript.h"
#include "harness/SceneHarness.h"
#include "ui/ScreensOfGame.h"
#include "ui/StoreController.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// A named pair of steps. Both get the game and harness as arguments, so one entry serves any
// number of scenes.
struct PausingScreen {
    using Step = std::function<void(GameControllerScript&, SceneHarness&)>;
    std::string name;
    Step open, close;
    // GoogleTest finds this by argument-dependent lookup and prints the name for a parameter
    // instead of its raw bytes.
    friend void PrintTo(const PausingScreen& s, std::ostream* os) { *os << s.name; }
};

inline const PausingScreen& theStore() {
    // Built on the first call, which avoids depending on the order in which globals of different
    // files are initialised.
    static const PausingScreen store{"Store", [](GameControllerScript& g, SceneHarness&) { g.showStore(0); },
                                     [](GameControllerScript& g, SceneHarness&) { gameStore(&g)->hideStore(true); }};
    return store;
}

/// The store, the free-play menu and the info panel.
inline const std::vector<PausingScreen>& pausingScreens() {
    // The list holds a copy of the store entry, so compare entries by name, not by address.
    static const std::vector<PausingScreen> screens = {
        theStore(),
        {"FreePlayMenu", [](GameControllerScript& g, SceneHarness&) { g.showFreePlayMenu(); },
         [](GameControllerScript& g, SceneHarness&) { g.hideFreePlayMenu(); }},
        {"InfoPanel", [](GameControllerScript& g, SceneHarness&) { g.screens().showInfoCreditsPanel(1); },
         [](GameControllerScript& g, SceneHarness&) { g.screens().hideInfoCreditsPanel(true); }},
    };
    return screens;
}
