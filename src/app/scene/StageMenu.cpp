/*
 * Builds the panel of colour levels: a title, a back button, a two by two grid of levels for 2 to
 * 5 colours, and two messages that share one place below the grid. Each level is a button with a
 * pressable cover on top; both report to the StageMenuController on the panel, which keeps
 * pointers to the pieces it has to change later. The panel is left inactive and its address is
 * stored in the game controller.
 */
#include "app/scene/StageMenu.h"

#include "app/scene/MenuBuild.h"
#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "themes/Constants.h"
#include "ui/StageMenuController.h"

using namespace uibuild;
using namespace menubuild;

namespace {
constexpr engine::Vec2 MENU_REST{0, -7};
// Used for the level button and for its cover alike, so that the cover hides the whole button.
constexpr engine::Vec2 LEVEL_BUTTON{300, 330};

// A colour level: background, "Icon", caption, "stars" with "1" to "3", and the pressable
// "Locked" cover holding its "FreeUnlock" text. The caption is drawn over the cover (a
// locked level still says what it is); the free-unlock hint sits above it, under the lock.
engine::GameObject& colorLevel(engine::Scene& s, GameControllerScript& c, StageMenuController& menu, engine::GameObject& panel, int colors,
                               engine::Vec2 at) {
    // The count gives both the object's name and its caption key: 3 makes "3 colors" and
    // "GUI.COLORS.3".
    const std::string n = std::to_string(colors);
    engine::Button& b = button(s, n + " colors", panel, at, LEVEL_BUTTON, "Sprites/StageMenuBTNBG");
    engine::GameObject& obj = b.gameObject();
    image(s, "Icon", obj, {0, 40}, {190, 190}).raycastTarget = false;
    engine::GameObject& stars = rect(s, "stars", obj, {0, -128}, {200, 46});
    for (int i = 1; i <= 3; ++i) {
        // Names run from "1" to "3" and places from -60 over 0 to 60; all three start grey.
        engine::Image& star = image(s, std::to_string(i), stars, {-60.0f + 60.0f * static_cast<float>(i - 1), 0}, {46, 46}, "Sprites/star");
        star.color = Constants::greyStars;
        star.raycastTarget = false;
    }
    // Made after the icon and the stars but before the caption: this order is what puts the cover
    // over the first two and leaves the caption on top.
    engine::Button& lock = button(s, "Locked", obj, {0, 0}, LEVEL_BUTTON, "Sprites/white_panel");
    lock.gameObject().getComponent<engine::Image>()->color = engine::Color::rgba8(10, 12, 24, 170);
    image(s, "LockIcon", lock.gameObject(), {0, 62}, {100, 100}, "Sprites/lock").raycastTarget = false;
    engine::Text& free = label(s, c, lock.gameObject(), "FreeUnlock", {0, -22}, 26, "GUI.STAGEMENU.FREEUNLOCK", {280, 56});
    free.color = Constants::colorForActiveTab;
    free.bold = true;
    label(s, c, obj, "Caption", {0, -84}, 32, "GUI.COLORS." + n, {280, 44}).bold = true;
    // The count is copied because the parameter is gone by the time of the press; the menu
    // component stays with the panel.
    b.addListener([&menu, colors] { menu.playStage(colors); });
    // Passes the level's object, not the cover that was pressed.
    lock.addListener([&menu, &obj] { menu.unlockColors(&obj); });
    // The first level is always open; the menu never touches its lock.
    if (colors == 2) lock.gameObject().setActive(false);
    return obj;
}
}  // namespace

void buildStageMenu(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c) {
    engine::GameObject& panel = screenPanel(s, canvas, "StageMenuSelector", engine::Color::rgba8(24, 28, 48, 255), MENU_REST);
    auto& menu = panel.addComponent<StageMenuController>();
    menu.gameController = &c;
    menu.stageTitle = &text(s, "StageTitle", panel, {0, 560}, 56, "", {520, 80});
    menu.stageTitle->bold = true;
    button(s, "StageMenuBackBTN", panel, {-300, 560}, {90, 90}, "Sprites/icon_back").addListener([&c] {
        // As the back key does.
        c.hideStageMenu(false);
        c.showLevelMenu(true);
    });

    // Columns 330 apart and rows 360 apart leave 30 units between buttons of 300 by 330.
    const engine::Vec2 places[] = {{-165, 230}, {165, 230}, {-165, -130}, {165, -130}};
    // colorButtons is filled in ascending order, so index 0 is the 2 colour level and index 3 the
    // 5 colour one. The loop's bounds and the four places have to change together.
    for (int colors = 2; colors <= 5; ++colors) menu.colorButtons.push_back(&colorLevel(s, c, menu, panel, colors, places[colors - 2]));

    engine::GameObject& hint = rect(s, "TapToPlayInfoPanel", panel, {0, -410}, {640, 140});
    label(s, c, hint, "TapToPlayText", {0, 30}, 34, "GUI.STAGEMENU.TAPTOPLAY", {620, 50});
    label(s, c, hint, "UnlockHintText", {0, -25}, 26, "GUI.STAGEMENU.UNLOCKHINT", {620, 44});
    menu.TapToPlayInfoPanel = &hint;

    // Same place and size as the hint above, so the two would overlap if both were active; the
    // hint is the one that starts visible.
    engine::GameObject& done = rect(s, "StageCompletePanel", panel, {0, -410}, {640, 140});
    label(s, c, done, "StageCompleteText", {0, 30}, 40, "GUI.STAGEMENU.COMPLETE", {620, 56}).color = Constants::colorForActiveTab;
    label(s, c, done, "StageCompleteInfo", {0, -25}, 26, "GUI.STAGEMENU.COMPLETE.INFO", {620, 44});
    menu.StageCompletePanel = &done;
    done.setActive(false);

    panel.setActive(false);
    c.StageMenuSelector = &panel;
}
