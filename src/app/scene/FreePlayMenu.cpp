#include "app/scene/FreePlayMenu.h"

#include "app/scene/MenuBuild.h"
#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "game/HudPlaces.h"
#include "game/scene/ButtonLook.h"
#include "progress/Settings.h"
#include "themes/Constants.h"
#include "ui/FreePlayController.h"
#include "ui/FreePlayLockedItems.h"

#include <functional>
#include <string>
#include <vector>

using namespace uibuild;
using namespace menubuild;

namespace {
constexpr float ITEM = 100, ITEM_STEP = 112, ROW_STEP = 115, FIRST_ROW_Y = 125;
constexpr int PER_ROW = 6;
const char* const THEMED_BACKGROUNDS[] = {"Pizza",   "Hearts",     "Lollipop", "Leaves",     "Birthday",  "Animals",
                                          "Planets", "Summertime", "Boyslife", "Backschool", "Halloween", "Christmas"};

struct Builder {
    engine::Scene& s;
    GameControllerScript& c;
    FreePlayController& fp;

    // An item of a tab's list: its highlight frame (the button's own image), "Icon" and,
    // for an item bought with gems, the "Locked" cover.
    engine::GameObject& item(engine::GameObject& list, const std::string& name, int index, const std::string& icon,
                             std::function<void()> onChoose) {
        const float x = ITEM_STEP * (static_cast<float>(index % PER_ROW) - (PER_ROW - 1) * 0.5f);
        const float y = FIRST_ROW_Y - ROW_STEP * static_cast<float>(index / PER_ROW);
        return item(list, name, {x, y}, ITEM, icon, std::move(onChoose));
    }
    engine::GameObject& item(engine::GameObject& list, const std::string& name, engine::Vec2 at, float size, const std::string& icon,
                             std::function<void()> onChoose) {
        engine::Button& b = button(s, name, list, at, {size + 4, size + 4}, "Sprites/white_panel");
        engine::Image& frame = *b.gameObject().getComponent<engine::Image>();
        frame.color = Constants::colorForActiveTab;
        frame.color.a = 0;
        image(s, "Icon", b.gameObject(), {0, 0}, {size - 10, size - 10}, icon).raycastTarget = false;
        b.addListener(std::move(onChoose));
        return b.gameObject();
    }

    void lockable(engine::GameObject& itemObj, bool isBackground) {
        engine::Button& lock = button(s, "Locked", itemObj, {0, 0}, {ITEM, ITEM}, "Sprites/lock");
        lock.gameObject().getComponent<engine::Image>()->color = engine::Color::rgba8(255, 255, 255, 220);
        auto& items = itemObj.addComponent<FreePlayLockedItems>();
        items.gameController = &c;
        items.isBackground = isBackground;
        items.bindParts();
        engine::GameObject* obj = &itemObj;
        lock.addListener([&items, obj] { items.unlockItem(obj); });
    }

    engine::GameObject& tab(engine::GameObject& panel, const char* name) {
        engine::GameObject& t = rect(s, name, panel, {0, 90}, {700, 400});
        rect(s, "List", t, {0, 0}, {700, 400});
        return t;
    }
};

engine::GameObject& list(engine::GameObject& tab) { return tab.transform().find("List")->gameObject(); }
}  // namespace

void buildFreePlayMenu(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c) {
    engine::GameObject& selector = stretched(s, "FreePlaySelector", canvas);
    auto& fp = selector.addComponent<FreePlayController>();
    fp.gameController = &c;
    Builder b{s, c, fp};

    // The free-play HUD: children 0 to 2, each an image with a text as its first child.
    // The way home on the left, the settings and the leaderboards on the right, each glyph on
    // a dark badge of its own (the button's image, tinted with the HUD's colour) so it reads
    // on every background.
    using namespace HudPlaces;
    struct Side {
        const char* name;
        engine::Vec2 at;
        const char* glyph;
        const char* key;
        std::function<void()> onClick;
    };
    const Side sides[] = {
        {"FreePlayMenuBTN",
         {SIDE_BUTTON_X, SIDE_BUTTON_TOP_Y},
         "Sprites/icon_settings",
         "GUI.FREEPLAY.TITLE",
         [&fp] { fp.showFreePlayMenu(); }},
        {"FreePlayExitBTN", {-SIDE_BUTTON_X, SIDE_BUTTON_TOP_Y}, "Sprites/icon_home", "GUI.FREEPLAY.EXIT", [&fp] { fp.exitFreePlay(); }},
        {"LeaderBoardFreeplayBTN",
         {SIDE_BUTTON_X, SIDE_BUTTON_TOP_Y - SIDE_BUTTON_STEP},
         "Sprites/icon_leaderboard",
         "GUI.FREEPLAY.LEADERBOARDS",
         [&c] { c.screens().showLeaderBoards(); }},
    };
    for (const Side& side : sides) {
        engine::Button& b = iconButton(s, c, selector, side.name, side.at, SIDE_BUTTON_SIZE, SIDE_BADGE_SPRITE, side.key, side.onClick,
                                       SIDE_BUTTON_LABEL_WIDTH);
        image(s, "Icon", b.gameObject(), {0, 0}, {SIDE_BUTTON_SIZE * 0.8f, SIDE_BUTTON_SIZE * 0.8f}, side.glyph).raycastTarget = false;
        // The caption and the badge lie on the game's picture, like the rest of the HUD.
        outlineTexts(b.gameObject());
        outlineIcons(b.gameObject());
    }
    engine::GameObject& board = selector.transform().child(2)->gameObject();
    fp.LeaderBoardFreeplayBTN = &board;
    board.setActive(false);

    // Dims the screen and takes the presses behind the menu while it is open.
    engine::GameObject& container = screenPanel(s, selector, "FreePlayMenuContainer", engine::Color::rgba8(0, 0, 0, 90));
    fp.FreePlayMenuContainer = &container;
    engine::GameObject& menu = rect(s, "FreePlayMenu", container, {0, FreePlayController::PANEL_CLOSED_Y}, {720, 700});
    fp.FreePlayMenu = &menu;
    // Its rounded lower corners reach below the screen: nothing of the game shows under them.
    engine::Image& panelImage = image(s, "FreePlayPanel", menu, {0, -230}, {720, 800}, "Sprites/white_panel");
    panelImage.color = engine::Color::rgba8(40, 44, 70, 255);
    engine::GameObject& panel = panelImage.gameObject();

    const char* tabButtons[] = {"WheelsBTN", "ColorsBTN", "ThemesBTN"};
    const char* tabKeys[] = {"GUI.FREEPLAY.TAB.WHEELS", "GUI.FREEPLAY.TAB.COLORS", "GUI.FREEPLAY.TAB.THEMES"};
    for (int i = 0; i < 3; ++i) {
        auto& t = captionButton(
            s, c, panel, tabButtons[i], {-240.0f + 210.0f * static_cast<float>(i), 350}, {200, 70}, tabKeys[i],
            [&fp, i] { fp.changeTab(i); }, buttonlook::BRIGHT_SPRITE);
        t.gameObject().getComponent<engine::Image>()->color = i == 0 ? Constants::colorForActiveTab : Constants::colorForInActiveTab;
        t.gameObject().transform().find("Text")->gameObject().getComponent<engine::Text>()->color =
            i == 0 ? Constants::colorForLightBG : Constants::colorForDarkBG;
    }
    button(s, "FreePlayMenuCloseBTN", panel, {315, 350}, {66, 66}, "Sprites/icon_close").addListener([&fp] { fp.hideFreePlayMenu(); });

    engine::GameObject& wheels = b.tab(panel, "WheelsTab");
    for (int m = static_cast<int>(GameMode::STAGEMENU_VANTRO), i = 0; m <= static_cast<int>(GameMode::STAGEMENU_CHRISTMAS); ++m, ++i) {
        const std::string wheel = Settings::getWheelNameForGameMode(static_cast<GameMode>(m));
        engine::GameObject& it =
            b.item(list(wheels), wheel, i, "PlayerThemes/PlayButtons/" + wheel, [&fp, wheel] { fp.setFreePlayModeWheelName(wheel); });
        if (wheel != "Vantro") b.lockable(it, false);
    }

    engine::GameObject& colors = b.tab(panel, "ColorsTab");
    // Only four to choose from: large, filling the tab.
    constexpr float COLOR_ITEM = 140, COLOR_STEP = 165, COLOR_Y = 20;  // the row and its captions midway down the tab
    for (int n = 2; n <= 5; ++n) {
        const engine::Vec2 at{COLOR_STEP * (static_cast<float>(n) - 3.5f), COLOR_Y};
        engine::GameObject& it = b.item(list(colors), std::to_string(n) + " colors", at, COLOR_ITEM,
                                        "PlayerThemes/Colors/Vantro/" + std::to_string(n), [&fp, n] { fp.setFreePlayModeWheelColor(n); });
        label(s, c, it, "Caption", {0, -COLOR_ITEM / 2 - 26}, 26, "GUI.COLORS." + std::to_string(n), {COLOR_STEP - 8, 36}).bold = true;
    }

    engine::GameObject& themes = b.tab(panel, "ThemesTab");
    auto theme = [&](const std::string& name, int index, const std::string& icon) -> engine::GameObject& {
        return b.item(list(themes), name, index, icon, [&fp, name] { fp.setFreePlayModeWheelTheme(name); });
    };
    engine::GameObject& geometric = theme("Geometric", 0, "Backgrounds/Icons/1");
    fp.GeometricMenuDisplay = geometric.transform().find("Icon")->gameObject().getComponent<engine::Image>();
    engine::GameObject& solid = theme("Solid", 1, "Sprites/white_panel");
    fp.SolidColorMenuDisplay = solid.transform().find("Icon")->gameObject().getComponent<engine::Image>();
    int index = 2;
    for (const char* bg : THEMED_BACKGROUNDS) b.lockable(theme(bg, index++, std::string("Backgrounds/") + bg), true);
    // A new random colour for the solid theme; not an item of the list, so never locked.
    // In the free places of the last row of themes, the width of three; the two lines on the
    // chosen background under the rows, across the panel.
    const float lastRowY = FIRST_ROW_Y - ROW_STEP * static_cast<float>((index - 1) / PER_ROW);
    primary(captionButton(s, c, themes, "RandomizeSolid", {ITEM_STEP * 1.5f, lastRowY}, {ITEM_STEP * 3 - 12, 64},
                          "GUI.FREEPLAY.THEME.RANDOMSOLID", [&fp] { fp.setFreePlayModeWheelTheme("RandomizeSolid"); }));
    fp.GeometricMenuTextInfo = &text(s, "GeometricMenuTextInfo", themes, {0, -176}, 24, "", {680, 30});
    fp.GeometricMenuUnlockedTextInfo = &text(s, "GeometricMenuUnlockedTextInfo", themes, {0, -206}, 20, "", {680, 26});
    colors.setActive(false);
    themes.setActive(false);

    primary(captionButton(s, c, panel, "FreePlayPlayBTN", {0, -180}, {320, 90}, "GUI.FREEPLAY.PLAY", [&fp] { fp.playFreePlay(); }));

    container.setActive(false);
    selector.setActive(false);
    c.freePlaySelector = &selector;
}
