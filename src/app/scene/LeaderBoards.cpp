/*
 * Builds the leaderboards screen as a tree of scene objects and ties it to LeaderBoardsController.
 * buildLeaderBoards puts the controller and a ReplayOutbox on a carrier object, then fills a
 * screen under it with the help of the functions above it, which write pointers to the made parts
 * into the controller's fields. Buttons, toggles and swipes call back into the controller through
 * captured references, so it must outlive them. Children are created in a fixed order because the
 * controller finds several of them by position, and what must cover the rest is made last. The
 * screen ends up switched off while the carrier stays active.
 */
#include "app/scene/LeaderBoards.h"

#include "app/scene/MenuBuild.h"
#include "app/scene/SceneScreens.h"
#include "engine/Engine.h"
#include "engine/Lookup.h"
#include "engine/PlayerPrefs.h"
#include "game/GameControllerScript.h"
#include "game/scene/ButtonLook.h"
#include "online/LeaderBoardsController.h"
#include "online/ReplayOutbox.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "themes/Constants.h"
#include "ui/ListScroller.h"
#include "ui/ShadeBehind.h"
#include "ui/SwipeDetector.h"
#include "ui/WonStarsScreen.h"

#include <array>

using namespace uibuild;
using namespace menubuild;

namespace {
constexpr engine::Color PANEL_COLOR = engine::Color::rgba8(28, 30, 52, 255);
constexpr engine::Color BOX_COLOR = engine::Color::rgba8(58, 62, 96, 255);
constexpr engine::Color SHADE_COLOR = engine::Color::rgba8(14, 15, 28, 255);
constexpr float TAB_Y = 490, STRIP_Y = 385, PODIUM_Y = 205, FILTERS_LABEL_Y = 72, LIST_Y = -235;
constexpr engine::Vec2 LIST_SIZE{700, 540};
// The actions in two rows of two, so a long word ("Compartilhar") has the room to read at
// its size; the list ends above them.
constexpr engine::Vec2 ACTION_SIZE{340, 60};
// The first row of actions reaches up to -544 + 30 = -514, just under the list's end at -505 - a
// gap of 9. The step of 64 leaves 4 between the two rows of 60.
constexpr float ACTIONS_TOP_Y = -544, ACTION_STEP_Y = 64;
constexpr float ROW_WIDTH = 680;

// Three platform marks, in the order SetOSActive reads them; the names are what the
// user-info strip looks for.
void osMarks(engine::Scene& s, GameControllerScript& c, engine::GameObject& parent, engine::Vec2 at, int fontSize) {
    // The three marks lie on the same spot and all start hidden, so no more than one may be
    // switched on at a time or the words would print over each other.
    auto& holder = rect(s, "OS", parent, at, {140, 30});
    const std::array<std::pair<const char*, const char*>, 3> marks{
        {{"Android", "GUI.LEADERBOARD.OS.ANDROID"}, {"iOS", "GUI.LEADERBOARD.OS.IOS"}, {"Windows", "GUI.LEADERBOARD.OS.WINDOWS"}}};
    for (auto& [name, key] : marks) {
        engine::Text& t = label(s, c, holder, name, {0, 0}, fontSize, key, {140, 30});
        t.color = Constants::colorForActiveTab;
        t.gameObject().setActive(false);
    }
}

// One podium slot: score, name, country, platform (children 0 to 3 as the controller reads
// them), the place it stands for, and the button that plays a proven score's game (child 5).
void podiumSlot(engine::Scene& s, GameControllerScript& c, LeaderBoardsController& boards, engine::GameObject& podium, int place,
                engine::Vec2 at) {
    // The creation order below is a contract: score 0, name 1, country 2, platform 3, medal 4,
    // watch button 5. Anything new belongs after the button, or the positions the controller reads
    // would shift.
    auto& slot = image(s, "Place" + std::to_string(place), podium, at, {220, 200}, "Sprites/white_panel");
    slot.color = Constants::colorForHighlightenBTN;
    slot.color.a = 0.35f;
    slot.raycastTarget = false;
    // Only the picture is switched off, not the object, so the texts in the slot still show. The
    // frame seen behind it is a separate image made in buildLeaderBoards.
    slot.setEnabled(false);
    engine::GameObject& o = slot.gameObject();
    // The place's medal stands above the score, in the top left corner.
    text(s, "Score", o, {0, 40}, 30, "0", {200, 40}).bold = true;
    // Names and countries come from the network: one line each, however long.
    text(s, "Name", o, {0, 5}, 24, "", {210, 34}).oneLine = true;
    text(s, "Country", o, {0, -30}, 18, "", {210, 26}).oneLine = true;
    osMarks(s, c, o, {0, -60}, 18);
    text(s, "Medal", o, {-88, 80}, 22, std::to_string(place), {36, 30}).color = Constants::colorForActiveTab;
    // The place, 1 to 3, is captured by value and is the same number the medal shows; the
    // controller is captured by reference.
    auto& watch = captionButton(s, c, o, "WatchReplayBTN", {58, 81}, {100, 30}, "GUI.LEADERBOARD.WATCH",
                                [&boards, place] { boards.watchPodiumReplay(place); });
    // captionButton is given no font size, so the caption, its child 0, is made smaller afterwards
    // to suit a button only 30 high.
    if (auto* caption = engine::childAt(&watch.gameObject(), 0))
        if (auto* t = caption->getComponent<engine::Text>()) t->fontSize = 18;
    // Hidden at first, since an empty slot has no game to play.
    watch.gameObject().setActive(false);
}

// A list row: place box (its child is the number), name, platform, totals, country.
engine::Prefab rowTemplate(GameControllerScript& c) {
    // Returns a recipe and not a row: the lambda makes a new row in the scene it is given. It
    // holds the game controller by reference, so that must still be alive whenever a row is made.
    return {"LeaderBoardItemPrefab", [&c](engine::Scene& s) -> engine::GameObject& {
                auto& row = s.create("LeaderBoardItem");
                auto& r = row.addComponent<engine::RectTransform>();
                // Both anchors sit at the middle of the parent's top edge, so a row's position is
                // measured down from the top of the list, whatever the list's height.
                r.anchorMin = r.anchorMax = {0.5f, 1};
                // Seven units short of ROW_HEIGHT, which leaves a thin gap between rows placed one
                // ROW_HEIGHT apart.
                r.setSizeDelta({ROW_WIDTH, LeaderBoardsController::ROW_HEIGHT - 7});
                auto& back = row.addComponent<engine::Image>();
                back.sprite = s.engine().resources().loadSprite("Sprites/white_panel");
                back.color = BOX_COLOR;
                back.raycastTarget = false;
                // As on the podium, the picture alone is off and the row's texts stay visible.
                back.setEnabled(false);
                // Made first so that it is child 0 of the row; name, platform marks, totals and
                // country follow as children 1 to 4. The box spans x = -330 to -250, inside the
                // row's half width of 340.
                auto& box = image(s, "PlaceBox", row, {-290, 0}, {80, 80}, "Sprites/white_panel");
                box.color = engine::Color::rgba8(40, 44, 72, 255);
                box.raycastTarget = false;
                text(s, "Place", box.gameObject(), {0, 0}, 30, "", {80, 60}).bold = true;
                // The box runs from x = -240 to 120, between the place box and the platform marks,
                // which begin at 180. One line keeps a long name from growing into the totals
                // below.
                engine::Text& name = text(s, "Name", row, {-60, 20}, 28, "", {360, 40});
                name.alignment = engine::TextAlign::Left;
                name.oneLine = true;
                osMarks(s, c, row, {250, 20}, 18);
                text(s, "Score", row, {-40, -22}, 22, "", {400, 32}).alignment = engine::TextAlign::Left;
                text(s, "Country", row, {255, -22}, 18, "", {140, 28}).oneLine = true;
                return row;
            }};
}

// Writes the caption's address into the controller's field passed as caption and returns the
// button for the caller to store. The number given as tab goes to changeTab unchanged.
engine::Button& tabButton(engine::Scene& s, GameControllerScript& c, engine::GameObject& screen, const char* name, float x, const char* key,
                          engine::Text*& caption, LeaderBoardsController& boards, int tab) {
    engine::Button& b = button(s, name, screen, {x, TAB_Y}, {220, 70}, buttonlook::BRIGHT_SPRITE);
    caption = &label(s, c, b.gameObject(), std::string(name) + "Caption", {0, 0}, 28, key, {210, 60});
    caption->bold = true;
    b.addListener([&boards, tab] { boards.changeTab(tab); });
    return b;
}

// The children are made in the order place box, name, score line, platform marks, login button.
// The place box has to stay first, because the player's place is reached through it by position.
void userInfoStrip(engine::Scene& s, GameControllerScript& c, engine::GameObject& screen, LeaderBoardsController& boards) {
    auto& strip = image(s, "UserInfoAcrossTabs", screen, {0, STRIP_Y}, {680, 110}, "Sprites/white_panel");
    strip.color = BOX_COLOR;
    engine::GameObject& o = strip.gameObject();
    // Child 0's child 0 is the player's place.
    auto& placeBox = image(s, "PlaceBox", o, {-285, 0}, {90, 90}, "Sprites/white_panel");
    placeBox.color = engine::Color::rgba8(40, 44, 72, 255);
    text(s, "Place", placeBox.gameObject(), {0, 0}, 32, "0", {78, 60}).bold = true;  // a margin inside its box
    engine::Text& name = text(s, "PlayerName", o, {-40, 24}, 26, "", {380, 40});
    name.alignment = engine::TextAlign::Left;
    name.oneLine = true;
    name.shrinkToFit = true;  // the line also says when scores are not sent
    text(s, "ScoreLabel", o, {-40, -22}, 22, "", {380, 36}).alignment = engine::TextAlign::Left;
    osMarks(s, c, o, {250, 30}, 20);
    captionButton(s, c, o, "LoginBtn", {250, -22}, {150, 50}, "GUI.LEADERBOARD.BTN.LOGIN", [&boards] { boards.OnLoginBtnClick(); });
    boards.UserInfoAcrossTabs = &o;
}

// Four toggles of one filter, in enumeration order; exactly one stays on.
engine::GameObject& filterGroup(engine::Scene& s, GameControllerScript& c, engine::GameObject& panel, const char* name, float y,
                                const std::array<const char*, 4>& keys) {
    auto& group = rect(s, name, panel, {0, y}, {600, 120});
    std::vector<engine::Toggle*> toggles;
    for (size_t i = 0; i < keys.size(); ++i) {
        // Centres the four toggles on the group: x = -225, -75, 75 and 225. Each is 145 wide, so
        // neighbours are 5 apart and the outer edges stay within the 600 wide group.
        const float x = -225.0f + 150.0f * static_cast<float>(i);
        auto& o = rect(s, "Toggle" + std::to_string(i), group, {x, 0}, {145, 60});
        o.addComponent<engine::Image>().color = engine::Color::clear();  // what the pointer hits
        auto& t = o.addComponent<engine::Toggle>();
        label(s, c, t.gameObject(), "Label", {24, 0}, 20, keys[i], {96, 50});  // clear of the box
        checkBox(s, t, {-50, 0}, 36);
        toggles.push_back(&t);
    }
    // Listeners are added only now that the list is full, because each one copies it. Added inside
    // the loop above, the first toggle's copy would hold no other toggle and could not clear the
    // rest. The copy is also needed because the local list ends with this function.
    for (engine::Toggle* t : toggles)
        t->addListener([t, toggles](bool on) {
            // Choosing toggle 2 while 0 is on runs this with on = true for 2 and switches 0, 1 and
            // 3 off. Tapping 2 again turns it off, no toggle is left on, and the branch below
            // turns it back on.
            if (on) {
                for (engine::Toggle* other : toggles)
                    if (other != t) other->setIsOn(false, false);
            } else if (std::none_of(toggles.begin(), toggles.end(), [](engine::Toggle* x) { return x->isOn(); })) {
                t->setIsOn(true, false);  // a filter always has a value
            }
        });
    return group;
}

// Makes the card hidden and stores it in boards.FiltersPanel. The screen's ShadeBehind takes its
// panel from that field, so this has to run before the shading is set up.
void filtersPanel(engine::Scene& s, GameControllerScript& c, engine::GameObject& screen, LeaderBoardsController& boards) {
    auto& panel = image(s, "FiltersPanel", screen, {0, LeaderBoardsController::FILTERS_REST_Y}, {640, 560}, "Sprites/white_panel");
    panel.color = engine::Color::rgba8(44, 48, 80, 255);
    engine::GameObject& o = panel.gameObject();
    // Children 0 and 1 are the two groups; the controller reads them by position.
    filterGroup(
        s, c, o, "PeriodToggles", 110,
        {"CODE.LEADERBOARD.PERIOD.TODAY", "CODE.LEADERBOARD.PERIOD.WEEK", "CODE.LEADERBOARD.PERIOD.MONTH", "CODE.LEADERBOARD.PERIOD.ALL"});
    // The order of the keys gives each toggle its meaning, as the toggles themselves are named
    // only by number. Reordering them would change what a position stands for.
    filterGroup(s, c, o, "PlatformToggles", -90,
                {"GUI.LEADERBOARD.OS.ANDROID", "GUI.LEADERBOARD.OS.IOS", "GUI.LEADERBOARD.OS.WINDOWS", "GUI.LEADERBOARD.OS.ALL"});
    // Named over the card, on the page that hides the list.
    label(s, c, o, "FiltersTitle", {0, 350}, 52, "GUI.LEADERBOARD.BTN.FILTERS", {520, 80}).bold = true;
    // The headings are made after the groups although they appear above them, which keeps the
    // groups at positions 0 and 1.
    label(s, c, o, "PeriodLabel", {0, 190}, 30, "GUI.LEADERBOARD.FILTERS.PERIOD", {600, 44}).bold = true;
    label(s, c, o, "PlatformLabel", {0, -10}, 30, "GUI.LEADERBOARD.FILTERS.PLATFORM", {600, 44}).bold = true;
    primary(captionButton(s, c, o, "FiltersApplyBTN", {0, -210}, {260, 70}, "GUI.LEADERBOARD.FILTERS.APPLY",
                          [&boards] { boards.OnFiltersApplyButton(); }));
    o.setActive(false);
    boards.FiltersPanel = &o;
}
}  // namespace

// Call this once the canvas and the game controller exist; both must outlive the screen. The
// returned controller belongs to the carrier object, so the caller must not delete it.
LeaderBoardsController& buildLeaderBoards(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c,
                                          const LeaderBoardsConfig& config) {
    // The carrier stays active so the controller starts with the scene.
    auto& carrier = stretched(s, "LeaderBoards", canvas);
    auto& boards = carrier.addComponent<LeaderBoardsController>();
    boards.gameController = &c;
    boards.serverHost = config.serverHost;
    boards.hashSalt = config.hashSalt;
    boards.shareLink = VantroUtils::storePageUrl();
    boards.shareSocialHook = [](const std::string& title, const std::string& descr, const std::string& link) {
        VantroUtils::shareSocial(title, descr, link, "", nullptr);
    };
    boards.LeaderBoardItemPrefab = rowTemplate(c);
    // A new best's replay goes to the server from here, beside the account it proves.
    auto& outbox = carrier.addComponent<ReplayOutbox>();
    // The outbox gets the same host and salt as the controller, so both speak to the same server
    // in the same way.
    outbox.serverHost = config.serverHost;
    outbox.hashSalt = config.hashSalt;
    // There may be no preferences object, in which case the folder is left empty instead of
    // reading through a null pointer.
    outbox.folder = Settings::prefs() ? Settings::prefs()->folder() : std::string();
    // The hook sits in the game controller but refers to a component of the carrier, so it must
    // not be called once the carrier is destroyed.
    c.highScoreReplayHook = [&outbox](const online::Replay& replay) { outbox.keep(replay); };

    // A child of the carrier and the part that is shown and hidden; switching off the carrier
    // instead would stop the controller and the outbox with it.
    engine::GameObject& screen = screenPanel(s, carrier, "LeaderBoardsHUD", PANEL_COLOR);
    boards.LeaderBoardsHUD = &screen;
    label(s, c, screen, "LeaderBoardsTitle", {-40, 590}, 52, "GUI.LEADERBOARD.TITLE", {520, 80}).bold = true;
    button(s, "LeaderBoardsCloseBTN", screen, {300, 590}, {90, 90}, "Sprites/icon_close").addListener([&boards] {
        boards.hideLeaderBoards(true);
    });

    // The numbers 0, 1 and 2 follow the tabs from left to right. The button and caption pointers
    // must be set here first, as the colouring below goes through them.
    boards.TopScores_Button =
        &tabButton(s, c, screen, "TopScores_Button", -230, "GUI.LEADERBOARD.TAB.TOPSCORES", boards.TopScores_Caption, boards, 0);
    boards.Richest_Button = &tabButton(s, c, screen, "Richest_Button", 0, "GUI.LEADERBOARD.TAB.RICHEST", boards.Richest_Caption, boards, 1);
    boards.TopPlayers_Button =
        &tabButton(s, c, screen, "TopPlayers_Button", 230, "GUI.LEADERBOARD.TAB.TOPPLAYERS", boards.TopPlayers_Caption, boards, 2);
    // The first tab shows as chosen until the player picks another.
    boards.TopScores_Button->gameObject().getComponent<engine::Image>()->color = Constants::colorForActiveTab;
    // Only the chosen tab's caption is recoloured, to be readable on the active colour; the other
    // two keep what label gave them.
    boards.TopScores_Caption->color = Constants::colorForLightBG;
    for (engine::Button* b : {boards.Richest_Button, boards.TopPlayers_Button})
        b->gameObject().getComponent<engine::Image>()->color = Constants::colorForInActiveTab;

    userInfoStrip(s, c, screen, boards);

    // The slots' frames, under the slots (whose own pictures only show the player's place).
    auto& frames = rect(s, "PodiumFrames", screen, {0, PODIUM_Y}, {700, 220});
    // These positions repeat those passed to podiumSlot below: first in the middle and 20 higher,
    // second on the left, third on the right. Move a slot and its frame together.
    for (engine::Vec2 at : {engine::Vec2{0, 10}, engine::Vec2{-232, -10}, engine::Vec2{232, -10}}) {
        auto& frame = image(s, "PodiumFrame", frames, at, {220, 200}, "Sprites/white_panel");
        frame.color = BOX_COLOR;
        frame.raycastTarget = false;
    }
    // Holds the three slots in order of place and nothing else. The controller gets only this
    // container, so the frames are kept in one of their own, where they cannot shift the slots'
    // positions.
    auto& podium = rect(s, "BestPlayersAcrossTabs", screen, {0, PODIUM_Y}, {700, 220});
    podiumSlot(s, c, boards, podium, 1, {0, 10});
    podiumSlot(s, c, boards, podium, 2, {-232, -10});
    podiumSlot(s, c, boards, podium, 3, {232, -10});
    boards.BestPlayersAcrossTabs = &podium;

    // Left empty for the controller, which gets the pointer, to write the chosen filters into.
    auto& filters = text(s, "FiltersLBL", screen, {0, FILTERS_LABEL_Y}, 24, "", {680, 36});
    filters.color = Constants::colorForActiveTab;
    boards.FiltersLBL = &filters;

    auto& contents = rect(s, "TopScores_Contents", screen, {0, LIST_Y}, LIST_SIZE);
    auto& list = rect(s, "TopScoresList", contents, {0, 0}, {0, 0});
    auto& listRect = *list.getComponent<engine::RectTransform>();
    // Stretched along the top edge and grown downwards, so rows hang from the top.
    listRect.anchorMin = {0, 1};
    // With the anchors running from 0 to 1 across, the zero width given above means as wide as the
    // contents box, 700.
    listRect.anchorMax = {1, 1};
    listRect.pivot = {0.5f, 0};
    listRect.setAnchoredPosition({0, -LeaderBoardsController::LIST_PADDING});
    boards.TopScores_Contents = &contents;
    // The scroller sits on the fixed box and moves the list inside it, so the rows must be
    // children of the list and not of the box.
    contents.addComponent<ListScroller>().content = &list;

    // Lies over the list, 60 above its centre, and starts hidden with the please-wait text. The
    // controller is handed the box, whose text is its child.
    auto& box = image(s, "NotAvailableInfo", screen, {0, LIST_Y + 60}, {620, 220}, "Sprites/white_panel");
    box.color = BOX_COLOR;
    label(s, c, box.gameObject(), "NotAvailableText", {0, 0}, 30, "GUI.SPINNER.PLEASEWAIT", {580, 200});
    box.gameObject().setActive(false);
    boards.NotAvailableInfo = &box.gameObject();

    const std::array<std::pair<const char*, const char*>, 4> actions{{{"FiltersBTN", "GUI.LEADERBOARD.BTN.FILTERS"},
                                                                      {"RefreshBTN", "GUI.LEADERBOARD.BTN.REFRESH"},
                                                                      {"InviteBTN", "GUI.LEADERBOARD.BTN.INVITE"},
                                                                      {"ShareBTN", "GUI.LEADERBOARD.BTN.SHARE"}}};
    // Matched to the names above by index: entry i here is the click of button i there. Add,
    // remove or reorder entries in both arrays together.
    const std::array<std::function<void()>, 4> onClick{[&boards] { boards.OnFiltersButton(); }, [&boards] { boards.OnRefreshBTNClick(); },
                                                       [&boards] { boards.OnInviteFriendsBTNClick(); },
                                                       [&boards] { boards.OnShareBTNClick(); }};
    for (size_t i = 0; i < actions.size(); ++i) {
        // Even entries go left and odd ones right, with a new row after every two. Half of 340
        // plus 3 gives x = -173 or 173, so the columns are 6 apart; entry 3 (share) lands at 173,
        // -544 - 64 = -608.
        const engine::Vec2 at{(i % 2 == 0 ? -1.0f : 1.0f) * (ACTION_SIZE.x / 2 + 3),
                              ACTIONS_TOP_Y - ACTION_STEP_Y * static_cast<float>(i / 2)};
        captionButton(s, c, screen, actions[i].first, at, ACTION_SIZE, actions[i].second, onClick[i]);
    }

    // Sits on the screen object, so it goes inactive along with the screen.
    auto& swipe = screen.addComponent<SwipeDetector>();
    swipe.swipeController = &screen;
    swipe.m_OnSwipeLeft.addListener([&boards] { boards.nextTab(); });
    swipe.m_OnSwipeRight.addListener([&boards] { boards.previousTab(); });

    // Over everything else on the screen, and opaque: a list half seen round the filters'
    // rounded corners and margins looks like a fault, an even dark page does not.
    engine::GameObject& shade = backdrop(s, "FiltersShade", screen, SHADE_COLOR);
    shade.getComponent<engine::Image>()->raycastTarget = false;
    shade.setActive(false);
    // Made after the shade so that the card lies over it, and before the lines below, which read
    // the boards.FiltersPanel pointer that this call sets.
    filtersPanel(s, c, screen, boards);
    auto& shading = screen.addComponent<ShadeBehind>();
    shading.shade = &shade;
    shading.panels = {boards.FiltersPanel};
    // Built after the shade and the filters, so the login page comes above everything else on the
    // screen.
    buildLoginRegisterPanel(s, screen, c, boards);
    screen.setActive(false);

    // The game controller gets the carrier, which stays active. Whether the leaderboards are open
    // has to be read from LeaderBoardsHUD and not from this object.
    c.LeaderBoardsGUI = &carrier;
    SceneScreens::of(c).leaderBoards = &boards;
    return boards;
}
