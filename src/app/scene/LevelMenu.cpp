#include "app/scene/LevelMenu.h"

#include "app/scene/MenuBuild.h"
#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "progress/Settings.h"
#include "themes/Constants.h"
#include "ui/LevelActivity.h"
#include "ui/MainMenuController.h"

#include <cctype>
#include <functional>
#include <vector>

using namespace uibuild;
using namespace menubuild;

namespace {
constexpr engine::Vec2 MENU_REST{0, -7};
constexpr float BUTTON = 200, COLUMN = 225, FIRST_ROW_Y = 330, ROW_STEP = 245;
constexpr int PER_ROW = 3, ROWS = 3;

std::string stageKey(std::string_view stage) {
    std::string key = "GUI.STAGE.";
    for (char ch : stage) key += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return key;
}

// A level-menu button: background, "Icon", the label with its under-label, and "Locked".
// A stage is a light card under a dark label (the look its controller keeps up); free play
// stays a dark button under a light one.
LevelActivity& levelButton(engine::Scene& s, GameControllerScript& c, engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                           engine::Vec2 size, const std::string& icon, const std::string& labelKey, const std::string& underKey) {
    const bool stage = name != LevelActivity::FREEPLAY;
    engine::Button& b = button(s, name, parent, at, size, stage ? "Sprites/level_button" : "Sprites/menu_button");
    engine::GameObject& obj = b.gameObject();
    const engine::Vec2 iconAt{0, size.y * 0.12f}, iconSize{size.y * 0.55f, size.y * 0.55f};
    image(s, "Icon", obj, iconAt, iconSize, icon).raycastTarget = false;
    // The pressable cover of a locked level dims it and holds a lock in the icon's place; the
    // label stays on top, so a locked level still says what it is.
    engine::Button& lock = button(s, "Locked", obj, {0, 0}, size, "Sprites/white_panel");
    lock.gameObject().getComponent<engine::Image>()->color = engine::Color::rgba8(10, 12, 24, 170);
    engine::Image& lockIcon = image(s, "LockIcon", lock.gameObject(), iconAt, iconSize, "Sprites/lock");
    lockIcon.preserveAspect = true;
    lockIcon.raycastTarget = false;
    // A stage's name may take two lines under its icon ("Monde des garçons") rather than shrink.
    const float labelY = stage ? -size.y * 0.34f : -size.y * 0.3f, labelHeight = stage ? 66 : 40;
    engine::Text& labelText = label(s, c, obj, "Label", {0, labelY}, 30, labelKey, {size.x - 10, labelHeight});
    labelText.bold = true;
    engine::Text& under = label(s, c, labelText.gameObject(), "UnderLabel", {0, -30}, 20, underKey, {size.x - 10, 28});
    if (stage) labelText.color = under.color = engine::Color{0, 0, 0, 1};
    auto& level = obj.addComponent<LevelActivity>();
    level.gameController = &c;
    level.bindParts();
    b.addListener([&level] { level.onPressed(); });
    lock.addListener([&level, &obj] { level.unlockLevel(&obj); });
    return level;
}

// A page turn under the grid, on the side it turns to: its chevrons stand at that outer
// end, the caption beside them (the back arrow is an arrow with a shaft, top left).
void pageButton(engine::Scene& s, GameControllerScript& c, engine::GameObject& panel, const std::string& name, int side,
                const std::string& key, std::function<void()> onClick) {
    constexpr engine::Vec2 SIZE{280, 70};
    constexpr float ICON = 44, X = 200, Y = -322;
    const float dir = static_cast<float>(side);
    engine::Button& b = button(s, name, panel, {dir * X, Y}, SIZE, "Sprites/menu_button");
    label(s, c, b.gameObject(), "Text", {-dir * ICON * 0.5f, 0}, 28, key, {SIZE.x - ICON - 24, SIZE.y - 8}).bold = true;
    image(s, "PageIcon", b.gameObject(), {dir * (SIZE.x * 0.5f - ICON * 0.5f - 10), 0}, {ICON, ICON},
          side > 0 ? "Sprites/icon_page_next" : "Sprites/icon_page_previous")
        .raycastTarget = false;
    b.addListener(std::move(onClick));
}

engine::GameObject& page(engine::Scene& s, GameControllerScript& c, engine::GameObject& panel, const char* name, size_t firstStage) {
    engine::GameObject& p = rect(s, name, panel, {0, 0}, {720, 1000});
    // In the order of the stage modes: Vantro, Circle, ... Christmas.
    std::vector<std::string> stages;
    for (int m = static_cast<int>(GameMode::STAGEMENU_VANTRO); m <= static_cast<int>(GameMode::STAGEMENU_CHRISTMAS); ++m)
        stages.push_back(Settings::getWheelNameForGameMode(static_cast<GameMode>(m)));
    size_t next = firstStage;
    for (int r = 0; r < ROWS; ++r) {
        engine::GameObject& row = rect(s, "Row" + std::to_string(r), p, {0, FIRST_ROW_Y - ROW_STEP * static_cast<float>(r)}, {720, BUTTON});
        for (int col = 0; col < PER_ROW && next < stages.size() && next < firstStage + ROWS * PER_ROW; ++col, ++next) {
            const std::string stage(stages[next]);
            levelButton(s, c, row, stage, {COLUMN * static_cast<float>(col - 1), 0}, {BUTTON, BUTTON}, "PlayerThemes/PlayButtons/" + stage,
                        stageKey(stage), "");
        }
    }
    return p;
}
}  // namespace

void buildLevelMenu(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c) {
    engine::GameObject& panel = screenPanel(s, canvas, "LevelSelector", engine::Color::rgba8(24, 28, 48, 255), MENU_REST);
    auto& menu = panel.addComponent<MainMenuController>();
    menu.gameController = &c;
    label(s, c, panel, "LevelMenuTitle", {0, 560}, 56, "GUI.LEVELMENU.TITLE", {520, 80}).bold = true;
    button(s, "LevelMenuBackBTN", panel, {-300, 560}, {90, 90}, "Sprites/icon_back").addListener([&c] { c.hideLevelMenu(true); });

    menu.Page1 = &page(s, c, panel, "Page1", 0);
    menu.Page2 = &page(s, c, panel, "Page2", ROWS * PER_ROW);
    menu.Page2->setActive(false);

    pageButton(s, c, panel, "PreviousPageBTN", -1, "GUI.LEVELMENU.PREVIOUSPAGE", [&menu] { menu.PreviousLevelsPage(); });
    pageButton(s, c, panel, "NextPageBTN", 1, "GUI.LEVELMENU.NEXTPAGE", [&menu] { menu.NextLevelsPage(); });

    levelButton(s, c, panel, LevelActivity::FREEPLAY, {0, -470}, {460, 170}, "Sprites/icon_play", "GUI.LEVELMENU.FREEPLAY",
                "GUI.LEVELMENU.FREEPLAY.INFO");

    panel.setActive(false);
    c.LevelSelector = &panel;
}
