#include "MenuScreens.h"

#include "CannedServer.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "harness/SettleNetwork.h"
#include "progress/Settings.h"
#include "progress/StageProgress.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
constexpr const char* SALT = "s4ltS4ltS4ltS4ltS4ltS4ltS4ltS4lt";
constexpr int RANKING_ROWS = 12;

// The longest names and numbers a row can hold: a full-length name without blanks, scores
// in the millions and proven, a long country.
std::string longRanking() {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (int i = 1; i <= RANKING_ROWS; ++i) {
        const std::string place = std::to_string(i);
        data[place] = {{"userid", "player" + place},
                       {"usr", i % 2 ? "Wolfeschlegelsteinhausenberger" + place : "Ana " + place},
                       {"scr", std::to_string(98765432 - i * 1111)},
                       {"gem", std::to_string(4567890 - i)},
                       {"ply", std::to_string(123456 - i)},
                       {"tme", "987654"},
                       {"os", i % 3 == 0 ? "ios" : (i % 3 == 1 ? "and" : "win")},
                       {"country", i % 2 ? "Bosnia and Herzegovina" : "PL"},
                       {"prv", i % 3 == 1 ? "1" : "0"}};  // a check mark after some scores
    }
    nlohmann::ordered_json reply;
    reply["count"] = 99999;
    reply["playerpos"] = 4321;
    reply["data"] = data;
    return reply.dump();
}

void settle(SceneHarness& h) {
    if (!settleNetwork(h)) ADD_FAILURE() << "requests still in flight";
}

// Free play started, its menu opened from the free-play buttons once the greeting message
// has gone (the game's messages are measured with the game's screens).
const std::string FREEPLAY_MENU = "play freeplay\nwait 5\nclick FreePlayMenuBTN\nwait 1.2\n";
const std::string FREEPLAY_MENU_OWN = "FreePlaySelector/FreePlayMenuContainer";
// The captions that sit in rows of their kind: every text of the store and of the free-play
// menu with the HUD buttons under it; the leaderboards' buttons (the rows' figures are data).
const std::vector<std::string> STORE{"StoreController/"}, FREEPLAY{"FreePlaySelector/"};
const std::vector<std::string> BOARDS{"_Button/",    "/LoginBtn/", "/FiltersBTN/",    "/RefreshBTN/",
                                      "/InviteBTN/", "/ShareBTN/", "/WatchReplayBTN/"};

// A menu opened by a script; each step's "wait" lets its slide end.
std::function<void(SceneHarness&)> by(const std::string& script) {
    return [script](SceneHarness& h) { ASSERT_TRUE(h.script(script)) << script; };
}

// The stage menu of the first stage after `stars` on its two-colour level.
std::function<void(SceneHarness&)> stageMenu(int stars, bool allDone = false) {
    return [stars, allDone](SceneHarness& h) {
        StageProgress* p = Settings::getStageProgressForName("Vantro");
        ASSERT_NE(p, nullptr);
        p->stars2Colors = stars;
        if (allDone)
            for (int n = 3; n <= 5; ++n) {
                *p->unlockedFor(n) = true;
                *p->starsFor(n) = 3;
            }
        ASSERT_TRUE(h.script("click playButton\nwait 1.2\nclick Vantro\nwait 1.2\n"));
    };
}

// The leaderboards with rows in, then `then` (a script) and the slides after it.
std::function<void(SceneHarness&)> boards(const std::string& then = "") {
    return [then](SceneHarness& h) {
        h.game().gameMenuClick("leaderBoards");
        for (int i = 0; i < 2; ++i) {
            h.run(i == 0 ? 0.2 : 1.2);
            settle(h);
        }
        if (then.empty()) return;
        ASSERT_TRUE(h.script(then)) << then;
        h.run(0.2);
        settle(h);
        h.run(1.2);
    };
}
// The login panel with its registration part slid in.
void registration(SceneHarness& h) {
    boards("click LoginBtn\n")(h);
    engine::GameObject* o = h.scene().find("RegisterToggle");
    auto* toggle = o ? o->getComponent<engine::Toggle>() : nullptr;
    ASSERT_NE(toggle, nullptr);
    toggle->setIsOn(true);
    h.run(1.2);
}
}  // namespace

const std::vector<MenuScreen>& menuScreens() {
    static const std::vector<MenuScreen> screens = {
        {"home", [](SceneHarness& h) { h.step(60); }},
        {"levelmenu_page1", by("click playButton\nwait 1.2\n")},
        {"levelmenu_freeplay_locked",
         [](SceneHarness& h) {
             Settings::freePlayProgress.isFreePlayUnlocked = false;
             ASSERT_TRUE(h.script("click playButton\nwait 1.2\n"));
         }},
        {"levelmenu_page2", by("click playButton\nwait 1.2\nclick NextPageBTN\nwait 2\n")},
        {"stagemenu_fresh", stageMenu(0)},
        {"stagemenu_free_unlock", stageMenu(2)},
        {"stagemenu_complete", stageMenu(3, true)},
        {"freeplaymenu_wheels", by(FREEPLAY_MENU), false, FREEPLAY_MENU_OWN, FREEPLAY},
        {"freeplaymenu_colors", by(FREEPLAY_MENU + "click ColorsBTN\nwait 1\n"), false, FREEPLAY_MENU_OWN, FREEPLAY},
        {"freeplaymenu_themes", by(FREEPLAY_MENU + "click ThemesBTN\nwait 1\n"), false, FREEPLAY_MENU_OWN, FREEPLAY},
        {"store_gems", by("click storeBTN\nwait 1.2\n"), false, "", STORE},
        {"store_stages", by("click storeBTN\nwait 1.2\nclick StagesBTN\nwait 1\n"), false, "", STORE},
        {"store_freeplay", by("click storeBTN\nwait 1.2\nclick ItemsBTN\nwait 1\n"), false, "", STORE},
        {"settings", by("click settingsBTN\nwait 1.2\n"), false, "", {"/LanguageButtons/"}},
        {"info", by("click infoBTN\nwait 1.2\n")},
        {"credits", by("click infoBTN\nwait 1.2\nclick CreditsBTN\nwait 1\n")},
        // The dialogs the menus open: the main answer in the chosen look.
        {"dialog_rate_share", by("click sharerateBTN\nwait 1\n"), false, "ModalBackdrop"},
        {"dialog_yes_no", by("click settingsBTN\nwait 1.2\nclick ResetFreePlayBTN\nwait 1\n"), false, "ModalBackdrop"},
        {"leaderboards_topscores", boards(), true, "", BOARDS},
        {"leaderboards_richest", boards("click Richest_Button\n"), true, "", BOARDS},
        {"leaderboards_topplayers", boards("click TopPlayers_Button\n"), true, "", BOARDS},
        {"leaderboards_filters", boards("click FiltersBTN\n"), true},
        {"leaderboards_login", boards("click LoginBtn\n"), true},
        {"leaderboards_register", registration, true},
    };
    return screens;
}

struct OpenMenu::Server {
    testing_support::CannedServer canned;
};

OpenMenu::OpenMenu(const MenuScreen& screen, const std::string& lang, const std::string& date) {
    SceneHarness::Config c;
    c.lang = lang;
    c.date = date;
    if (screen.needsServer) {
        server_ = std::make_unique<Server>();
        server_->canned.setRankingAnswer({200, longRanking()});
        c.server = server_->canned.baseUrl();
        c.salt = SALT;
    }
    harness_ = std::make_unique<SceneHarness>(c);
    screen.open(*harness_);
}

OpenMenu::~OpenMenu() {
    harness_.reset();  // before the server its requests went to
    server_.reset();
}
