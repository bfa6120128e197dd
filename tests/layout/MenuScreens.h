// Every menu screen and tab a player can open, each as a way to open it in a fresh scene.
// The leaderboards' cases need a game server: a stand-in that answers with full rows of long
// names and big numbers.
#pragma once
#include "harness/SceneHarness.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct MenuScreen {
    std::string name;
    /// Opens the screen in `h`, built with the config that withServer gave.
    std::function<void(SceneHarness&)> open;
    bool needsServer = false;
    /// Where the menu's own elements start ("" the whole screen): a menu opened over the game
    /// leaves the game's own texts to the game's checks.
    std::string own = "";
    /// The texts that must read at three quarters of their size or more, by a part of their
    /// path ("/ShareBTN/", "/ItemCaption"): captions a player reads beside others of their kind.
    std::vector<std::string> fullSizeTexts = {};
};
/// How tests name a screen in their output.
inline void PrintTo(const MenuScreen& screen, std::ostream* os) { *os << screen.name; }

/// Home, the level menu's pages, the stage menu (fresh, a free unlock waiting, finished), the
/// free-play menu, store and info panel with each tab, settings, the leaderboards' tabs,
/// filters, login and registration.
const std::vector<MenuScreen>& menuScreens();

/// A scene for `screen` in `lang` on `date`, with the stand-in server when the screen needs
/// one, and the screen opened. The server lives as long as the scene.
class OpenMenu {
public:
    OpenMenu(const MenuScreen& screen, const std::string& lang, const std::string& date);
    ~OpenMenu();
    SceneHarness& harness() { return *harness_; }

private:
    struct Server;
    std::unique_ptr<Server> server_;
    std::unique_ptr<SceneHarness> harness_;
};
