#include "app/scene/LevelMenu.h"

#include "app/scene/MenuBuild.h"
#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "progress/Settings.h"
#include "themes/Constants.h"
#include "ui/LevelActivity.h"
#include "ui/MainMenuController.h"

#include <cctype>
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
LevelActivity& levelButton(engine::Scene& s, GameControllerScript& c, engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                           engine::Vec2 size, const std::string& icon, const std::string& labelKey, const std::string& underKey) {
    engine::Button& b = button(s, name, parent, at, size, "Sprites/menu_button");
    engine::GameObject& obj = b.gameObject();
    image(s, "Icon", obj, {0, size.y * 0.12f}, {size.y * 0.55f, size.y * 0.55f}, icon).raycastTarget = false;
    engine::Text& labelText = label(s, c, obj, "Label", {0, -size.y * 0.3f}, 30, labelKey, {size.x - 10, 40});
    labelText.bold = true;
    label(s, c, labelText.gameObject(), "UnderLabel", {0, -30}, 20, underKey, {size.x - 10, 28});
    engine::Button& lock = button(s, "Locked", obj, {0, 0}, size, "Sprites/lock");
    lock.gameObject().getComponent<engine::Image>()->color = engine::Color::rgba8(255, 255, 255, 230);
    auto& level = obj.addComponent<LevelActivity>();
    level.gameController = &c;
    level.bindParts();
    b.addListener([&level] { level.onPressed(); });
    lock.addListener([&level, &obj] { level.unlockLevel(&obj); });
    return level;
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
    engine::GameObject& panel = screenPanel(s, canvas, "LevelSelector", engine::Color::rgba8(24, 28, 48, 250), MENU_REST);
    auto& menu = panel.addComponent<MainMenuController>();
    menu.gameController = &c;
    label(s, c, panel, "LevelMenuTitle", {0, 560}, 56, "GUI.LEVELMENU.TITLE", {520, 80}).bold = true;
    button(s, "LevelMenuBackBTN", panel, {-300, 560}, {90, 90}, "Sprites/icon_back").addListener([&c] { c.hideLevelMenu(true); });

    menu.Page1 = &page(s, c, panel, "Page1", 0);
    menu.Page2 = &page(s, c, panel, "Page2", ROWS * PER_ROW);
    menu.Page2->setActive(false);

    captionButton(s, c, panel, "PreviousPageBTN", {-220, -322}, {240, 70}, "GUI.LEVELMENU.PREVIOUSPAGE",
                  [&menu] { menu.PreviousLevelsPage(); });
    captionButton(s, c, panel, "NextPageBTN", {220, -322}, {240, 70}, "GUI.LEVELMENU.NEXTPAGE", [&menu] { menu.NextLevelsPage(); });

    levelButton(s, c, panel, LevelActivity::FREEPLAY, {0, -470}, {460, 170}, "Sprites/icon_play", "GUI.LEVELMENU.FREEPLAY",
                "GUI.LEVELMENU.FREEPLAY.INFO");

    panel.setActive(false);
    c.LevelSelector = &panel;
}
