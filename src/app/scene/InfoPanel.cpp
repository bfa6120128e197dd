/*
 * Builds the hidden screen that holds the settings, information and credits pages and wires it to
 * its controller. buildInfoPanel makes the root object, puts the InfoCreditsSettingsController on
 * it and lends both to a Builder, whose methods create the tab buttons and fill the pages.
 * Pointers to the made objects go into the controller's fields, and clicks come back through
 * listeners that hold plain pointers to the controller, so it must live as long as the buttons do.
 * The buttons, captions and pages have to be stored before applyTabLook runs.
 */
#include "app/scene/InfoPanel.h"

#include "app/scene/MenuBuild.h"
#include "app/scene/SceneScreens.h"
#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "game/scene/ButtonLook.h"
#include "ui/InfoCreditsSettingsController.h"
#include "ui/StoreController.h"
#include "ui/SwipeDetector.h"

#include <array>

using namespace uibuild;
using menubuild::label;

namespace {
using Panel = InfoCreditsSettingsController;

struct Language {
    const char* code;  // also the button's name
    const char* key;
};
// The order here is the order in the grid, three to a row. Nine entries fill three rows; a tenth
// would land at y = -160, below the 240 high box that holds the buttons.
constexpr std::array<Language, 9> LANGUAGES{{{"en", "GUI.LANGUAGE.EN"},
                                             {"pl", "GUI.LANGUAGE.PL"},
                                             {"de", "GUI.LANGUAGE.DE"},
                                             {"fr", "GUI.LANGUAGE.FR"},
                                             {"es", "GUI.LANGUAGE.ES"},
                                             {"it", "GUI.LANGUAGE.IT"},
                                             {"pt", "GUI.LANGUAGE.PT"},
                                             {"zh-CN", "GUI.LANGUAGE.ZH-CN"},
                                             {"SYS", "GUI.LANGUAGE.SYS"}}};
struct Link {
    const char* name;  // what creditsButtons reads
    const char* key;
};
// Listed from top to bottom on the page. A sixth entry would be centred at y = -360 and run into
// the version line at -400.
constexpr std::array<Link, 5> LINKS{{{"Rate", "GUI.INFO.BTN.RATE"},
                                     {"Share", "GUI.INFO.BTN.SHARE"},
                                     {"HomePage", "GUI.INFO.BTN.HOMEPAGE"},
                                     {"Privacy", "GUI.INFO.BTN.PRIVACY"},
                                     {"Feedback", "GUI.INFO.BTN.FEEDBACK"}}};
const engine::Color ROW_COLOR = engine::Color::rgba8(58, 62, 96, 255);
// CONTENT_Y is the centre of the 900 high pages, so their top lies at -140 + 450 = 310, clear of
// the tab buttons, whose lower edge is at 400 - 40 = 360.
constexpr float TAB_TOP = 400, CONTENT_Y = -140;

// Holds references only and lives on the stack of buildInfoPanel. Listeners made in its methods
// must therefore never capture this, only what outlasts the build.
struct Builder {
    engine::Scene& s;
    GameControllerScript& c;
    Panel& panel;

    // The button and caption come in as references to the controller's own pointers, so this call
    // fills those fields. The tab number is what changeTab receives on a click.
    engine::GameObject& tabButton(engine::GameObject& parent, const std::string& name, float x, const std::string& key,
                                  engine::Button*& button, engine::Text*& caption, int tab) {
        engine::Button& b = uibuild::button(s, name, parent, {x, TAB_TOP}, {220, 80}, buttonlook::BRIGHT_SPRITE);
        caption = &label(s, c, b.gameObject(), name + "Caption", {0, 0}, 32, key, {210, 70});
        caption->bold = true;
        button = &b;
        // Copied to a local so that the listener captures the pointer itself and not the Builder,
        // which is gone by the time of a click.
        Panel* p = &panel;
        b.addListener([p, tab] { p->changeTab(tab); });
        return b.gameObject();
    }

    // A switch row: the toggle first (the panel finds it there), its caption on it.
    void switchRow(engine::GameObject& tab, const std::string& name, float y, const std::string& key, void (Panel::*onChange)()) {
        auto& row = rect(s, name + "Row", tab, {0, y}, {600, 80});
        engine::Image& back = image(s, name + "Toggle", row, {0, 0}, {600, 80});
        back.color = ROW_COLOR;
        auto& toggle = back.gameObject().addComponent<engine::Toggle>();
        label(s, c, back.gameObject(), name + "Caption", {40, 0}, 32, key, {480, 60}).alignment = engine::TextAlign::Left;
        Panel* p = &panel;
        // The new state is dropped because the panel's methods take no argument; onChange is a
        // member pointer, so one row builder serves all three switches.
        toggle.addListener([p, onChange](bool) { (p->*onChange)(); });
    }

    void settingsTab(engine::GameObject& tab) {
        switchRow(tab, "Music", 400, "GUI.SETTINGS.MUSIC", &Panel::BackgroundMusicOnOff);
        switchRow(tab, "Voices", 310, "GUI.SETTINGS.VOICES", &Panel::VoiceMessagesOnOff);
        switchRow(tab, "Sounds", 220, "GUI.SETTINGS.SOUNDS", &Panel::AllSoundsOnOff);
        label(s, c, tab, "LanguageTitle", {0, 130}, 34, "GUI.SETTINGS.LANGUAGE", {600, 50}).bold = true;
        auto& languages = rect(s, "LanguageButtons", tab, {0, -20}, {660, 240});
        Panel* p = &panel;
        for (size_t i = 0; i < LANGUAGES.size(); ++i) {
            // The column is turned into a float before 1 is taken off, as an unsigned 0 - 1 would
            // wrap round. The row uses whole division: entry 5 ("it") has column 2 and row 1,
            // which gives x = 215, y = 0.
            const float x = (static_cast<float>(i % 3) - 1) * 215, y = 80 - static_cast<float>(i / 3) * 80;
            // No handler is passed here because it needs the button's own object, which exists
            // only once this call returns. The listener is added just below.
            engine::Button& b = menubuild::captionButton(s, c, languages, LANGUAGES[i].code, {x, y}, {205, 70}, LANGUAGES[i].key, nullptr);
            engine::GameObject* self = &b.gameObject();
            b.addListener([p, self] { p->SwitchLang(self); });
        }
        menubuild::captionButton(s, c, tab, "ResetFreePlayBTN", {0, -240}, {560, 80}, "GUI.SETTINGS.RESET.FREEPLAY",
                                 [p] { p->resetFreeplayHighScores(); });
        menubuild::captionButton(s, c, tab, "ResetStoryBTN", {0, -340}, {560, 80}, "GUI.SETTINGS.RESET.STORY",
                                 [p] { p->resetStoryModeHighScores(); });
    }

    void infoTab(engine::GameObject& tab) {
        label(s, c, tab, "InfoText", {0, 300}, 30, "GUI.INFO.TEXT", {620, 300});
        Panel* p = &panel;
        for (size_t i = 0; i < LINKS.size(); ++i) {
            // Each link sits 90 below the last: the first at y = 90, the fifth at 90 - 360 = -270.
            // As with the languages, the handler is added after the button exists.
            engine::Button& b =
                menubuild::captionButton(s, c, tab, LINKS[i].name, {0, 90 - static_cast<float>(i) * 90}, {460, 76}, LINKS[i].key, nullptr);
            engine::GameObject* self = &b.gameObject();
            b.addListener([p, self] { p->creditsButtons(self); });
        }
        // The word and the number meet at the middle of the screen.
        label(s, c, tab, "VersionCaption", {-105, -400}, 28, "GUI.INFO.VERSION", {200, 40}).alignment = engine::TextAlign::Right;
        // Plain text without a key, left empty here and handed to the panel to fill. Its box
        // starts at x = 5, while the caption's ends at -5.
        engine::Text& version = text(s, "LBLVersion", tab, {105, -400}, 28, "", {200, 40});
        version.alignment = engine::TextAlign::Left;
        panel.LBLVersion = &version;
    }

    void creditsTab(engine::GameObject& tab) {
        label(s, c, tab, "CreditsTitle", {0, 300}, 36, "GUI.CREDITS.TITLE", {620, 60});
        label(s, c, tab, "CreditsTeam", {0, 200}, 46, "GUI.CREDITS.TEAM", {620, 70}).bold = true;
        label(s, c, tab, "CreditsRoles", {0, 110}, 30, "GUI.CREDITS.ROLES", {620, 90});
        label(s, c, tab, "CreditsThanks", {0, -60}, 36, "GUI.CREDITS.THANKS", {620, 60});
    }
};
}  // namespace

// The controller and the canvas must outlive the panel, which keeps their addresses.
void buildInfoPanel(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c) {
    auto& root = backdrop(s, "InfoCreditsSettings", canvas, engine::Color::rgba8(28, 30, 52, 255));
    auto& panel = root.addComponent<Panel>();
    panel.gameController = &c;
    panel.guiContainer = &canvas;
    Builder b{s, c, panel};

    // Title, close button, tabs and pages all hang under this one object, apart from the root that
    // carries the backdrop, the controller and the swipe detector.
    auto& list = rect(s, "WholeHudList", root, {0, 0}, {720, 1280});
    panel.WholeHudList = &list;
    // Titled as the store and the leaderboards are, with the close button beside the title.
    label(s, c, list, "InfoTitle", {0, 560}, 56, "GUI.INFO.TITLE", {500, 80}).bold = true;
    auto& close = button(s, "InfoCloseBTN", list, {290, 560}, {90, 90}, "Sprites/icon_close");
    Panel* p = &panel;
    close.addListener([p] { p->hideInfoCreditsPanel(true); });

    // The three buttons are 220 wide and 230 apart, which leaves a gap of 10. Each call also sets
    // two of the panel's pointers.
    b.tabButton(list, "SettingsBTN", -230, "GUI.INFO.TAB.SETTINGS", panel.SettingsBTN, panel.SettingsBTNCaption, Panel::TAB_SETTINGS);
    b.tabButton(list, "InfoBTN", 0, "GUI.INFO.TAB.INFO", panel.InfoBTN, panel.InfoBTNCaption, Panel::TAB_INFO);
    b.tabButton(list, "CreditsBTN", 230, "GUI.INFO.TAB.CREDITS", panel.CreditsBTN, panel.CreditsBTNCaption, Panel::TAB_CREDITS);

    panel.SettingsTab = &rect(s, "SettingsTab", list, {0, CONTENT_Y}, {720, 900});
    b.settingsTab(*panel.SettingsTab);
    panel.InfoTab = &rect(s, "InfoTab", list, {0, CONTENT_Y}, {720, 900});
    b.infoTab(*panel.InfoTab);
    panel.CreditsTab = &rect(s, "CreditsTab", list, {0, CONTENT_Y}, {720, 900});
    b.creditsTab(*panel.CreditsTab);
    // Gives the starting tab its look. It comes after the buttons, captions and pages are stored,
    // as it has only the panel's fields to reach them by.
    panel.applyTabLook(panel.tabIndex);

    // Swiping left moves on to the next tab and swiping right goes back, the same directions as on
    // the leaderboards.
    auto& swipe = root.addComponent<SwipeDetector>();
    swipe.swipeController = &root;
    swipe.m_OnSwipeLeft.addListener([p] { p->nextTab(); });
    swipe.m_OnSwipeRight.addListener([p] { p->previousTab(); });

    // Switched off only when everything is in place; the panel stays hidden until something
    // activates the root.
    root.setActive(false);
    c.infoCreditsSetting = &root;
    // SceneScreens gets the component, while the game controller above gets the object that
    // carries it. The store hook below is set only if the store object and its component already
    // exist, so the store has to be built before this panel for the link to be made.
    SceneScreens::of(c).infoPanel = p;
    // The store opens over the home screen in the panel's place.
    if (auto* store = c.StoreController ? c.StoreController->getComponent<StoreController>() : nullptr)
        store->hideInfoCreditsPanelHook = [p](bool playSound) { p->hideInfoCreditsPanel(playSound); };
}
