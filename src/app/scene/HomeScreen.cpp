#include "app/scene/HomeScreen.h"

#include "app/scene/MenuBuild.h"
#include "game/scene/UiBuild.h"
#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "ui/HomeScreenButtons.h"
#include "ui/MusicSwitchIcon.h"

using namespace menubuild;

namespace {
struct HomeButton {
    const char* command;  // also the button's name
    const char* sprite;
    const char* key;
};
// Two rows of four, so every caption has a quarter of the width and reads at its size in
// every language: what the player does first, then the switches.
constexpr HomeButton BUTTONS[] = {
    {"storeBTN", "Sprites/icon_store", "GUI.HOME.STORE"},
    {GameControllerScript::EARN_GEMS_COMMAND, "Sprites/earnonads", "GUI.HOME.FREEGEMS"},
    {"leaderBoards", "Sprites/icon_leaderboard", "GUI.HOME.LEADERBOARDS"},
    {"sharerateBTN", "Sprites/icon_rate", "GUI.HOME.RATESHARE"},
    {"settingsBTN", "Sprites/icon_settings", "GUI.HOME.SETTINGS"},
    {"infoBTN", "Sprites/icon_info", "GUI.HOME.INFO"},
    {"musiconoffBTN", MusicSwitchIcon::ON_SPRITE, "GUI.HOME.MUSIC"},
    {"allSoundsMusicOnOff", "Sprites/music_on", "GUI.HOME.SOUNDS"},
};
constexpr size_t PER_ROW = 4;
// Reference pixels; the rows' icon centres, the lower one just above the bottom edge.
constexpr float SIZE = 72, STEP = 176, LABEL_GAP = 10, TOP_ROW_Y = -398, BOTTOM_ROW_Y = -540;
constexpr int LABEL_SIZE = 20;
}  // namespace

void buildHomeScreen(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c) {
    engine::GameObject* row = c.HUDHomeScreenButtons;
    if (!row) return;
    const float first = -STEP * (static_cast<float>(PER_ROW) - 1) * 0.5f;
    for (size_t i = 0; i < std::size(BUTTONS); ++i) {
        const std::string command = BUTTONS[i].command;
        const engine::Vec2 at{first + STEP * static_cast<float>(i % PER_ROW), i < PER_ROW ? TOP_ROW_Y : BOTTOM_ROW_Y};
        engine::Button& b = iconButton(
            s, c, *row, command, at, SIZE, BUTTONS[i].sprite, BUTTONS[i].key, [&c, command] { c.gameMenuClick(command); },
            STEP - LABEL_GAP, LABEL_SIZE);
        if (command == "musiconoffBTN") b.gameObject().addComponent<MusicSwitchIcon>();
        // The sounds switch shows its state (the controller's music image).
        if (command == "allSoundsMusicOnOff") {
            b.gameObject().setTag("MusicImage");
            b.addListener([&c] { c.setMusicImage(); });
        }
    }
    // The captions and icons lie on the background.
    uibuild::outlineTexts(*row);
    uibuild::outlineIcons(*row);
    // Keeps the row to the home screen; on an object that is always active.
    auto& home = s.create("HomeScreen", &canvas);
    auto& watcher = home.addComponent<HomeScreenButtons>();
    watcher.gameController = &c;
    watcher.buttons = row;
}
