/*
 * Builds one table of screens for its callers to walk through. An entry pairs a name with an
 * optional change to the scene's config, a function that drives a built scene to the screen, and
 * the path prefixes of the screen's own texts. The config change has to run before the scene is
 * built, the opener after it. The openers share a few helpers that start a game by script, write
 * score or settings directly and let frames pass until the screen stands. Nothing is opened while
 * the table is built, so one table serves any language.
 */
#include "layout/GameScreens.h"

#include "harness/ScriptedVideoService.h"
#include "l10n/FormatText.h"
#include "online/LeaderBoardsController.h"
#include "progress/Settings.h"
#include "ui/ModalController.h"
#include "ui/WonStarsScreen.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>

namespace {
// Paths below the canvas of what these screens draw themselves.
const char* const BAR = "achievementInfoImage/";
// No slash at the end: the prefix then matches the object itself, whose path ends here, where the
// others match only what lies below them.
const char* const BIG_MESSAGE = "levelUpText";
const char* const PROMPT = "continueTextObject/";
const char* const DIALOG = "ContinueDialog/";

// ASSERT_TRUE needs a function returning void and leaves only this helper: after a failed script
// the failure is recorded, but the caller goes on with its next step.
void startStory(SceneHarness& h) { ASSERT_TRUE(h.script("play story Hearts 3\nwait 1.5\n")); }
void startFreePlay(SceneHarness& h) { ASSERT_TRUE(h.script("play freeplay\nwait 2.5\n")); }

std::string lowered(std::string text) {
    // The cast to unsigned char matters: std::tolower is undefined for a negative char, which
    // bytes above 127 can be.
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// A story game that ended at `score`, its results screen after every animation.
void resultsAt(SceneHarness& h, int score, const std::string& stage = "Hearts") {
    ASSERT_TRUE(h.script("play story " + stage + " 3\nwait 1.5\n"));
    GameControllerScript& g = h.game();
    // Written straight into the controller rather than earned by throws, so the label has to be
    // refreshed by hand before the game ends.
    g.scoreValue = score;
    g.updateScoreText();
    g.GameOver(false, false, true);
    g.onPlayButtonClick(false);
    h.run(7);
}

// A game lost at `score`: the prompt counts down; with a new best score the bar is in.
void lostAt(SceneHarness& h, int score, bool story) {
    if (story)
        startStory(h);
    else
        startFreePlay(h);
    // The score has to stand before the miss, since the loss is played out with whatever score the
    // game holds at that moment.
    h.game().scoreValue = score;
    h.game().updateScoreText();
    h.throwBall(false);
    // Long enough for the prompt to be up, short enough that its countdown is still going; a
    // caller that wants the countdown over runs on from here.
    h.run(2.6);
}

// Opens the dialog over a lost free-play game. Gems, continues and the network state are set
// first, so the dialog comes up with them. RestartGame(true) works as a toggle here: the first
// call opens the dialog, another one closes it.
void continueDialog(SceneHarness& h, int gems, int continues) {
    h.engine().platform().setNetworkReachableOverride(true);
    Settings::gemsValue = gems;
    Settings::bonusContinueCount = continues;
    lostAt(h, 12, false);
    h.game().RestartGame(true);
    h.run(0.8);
}

// Both lambdas capture `ready` by value because they run long after this function has returned.
// The factory makes a new service at each call, so scenes don't share one.
std::function<void(SceneHarness::Config&)> withVideo(bool ready) {
    return [ready](SceneHarness::Config& c) {
        c.videos = [ready](engine::Engine&) {
            auto v = std::make_shared<ScriptedVideoService>();
            v->ready = ready;
            return v;
        };
    };
}

// A dialog as its caller opens it: the id, the layout and the text, looked up and filled in.
GameScreen dialog(const std::string& name, const std::string& id, ModalButtonsType buttons,
                  std::function<std::string(GameControllerScript&)> text) {
    // The empty configure function means the default config; callers have to test it before
    // calling it. Several entries may share a dialog id, so the name alone tells them apart.
    return {"dialog_" + name,
            nullptr,
            [=](SceneHarness& h) {
                // Half a second of frames before the question, so it is asked of a running scene.
                h.step(30);
                GameControllerScript& g = h.game();
                // The text is looked up now, in the open scene's language, not when the table was
                // built. The callback ignores the answer, as the dialog is only looked at.
                g.screens().showDialog(
                    id, buttons, text(g), [](const std::string&, const std::string&, const std::string&) {}, "");
                h.run(0.8);
            },
            {"ModalBackdrop/"}};
}
std::function<std::string(GameControllerScript&)> key(const std::string& k) {
    // Returns a lookup to be done later, because no game exists yet when the table is built.
    return [k](GameControllerScript& g) { return g.tr(k); };
}
std::function<std::string(GameControllerScript&)> keyWith(const std::string& k, std::initializer_list<long long> args) {
    // Copied into a vector because the array behind an initializer_list is gone once the calling
    // expression ends, while the lambda lives on in the table.
    std::vector<long long> a(args);
    return [k, a](GameControllerScript& g) {
        // Takes one or two values: for any size but one, a[0] and a[1] are both read. {2500} fills
        // one placeholder, {1, 100} fills two in that order.
        if (a.size() == 1) return formatText(g.tr(k), {a[0]});
        return formatText(g.tr(k), {a[0], a[1]});
    };
}

std::vector<GameScreen> buildScreens() {
    using B = ModalButtonsType;
    std::vector<GameScreen> s;
    // Scores 14 and 15 lie on either side of the first star. The pair {2, 36} becomes
    // "results_2_stars", opened at score 36. Only the first pair names its type; the rest of the
    // list takes it from there.
    for (auto [stars, score] : {std::pair{0, 14}, {1, 15}, {2, 36}, {3, 50}})
        s.push_back(
            {"results_" + std::to_string(stars) + "_stars", nullptr, [score](SceneHarness& h) { resultsAt(h, score); }, {"HUDWonGame/"}});
    // The birthday stages completed: each greeting (a personal one in Polish) and fireworks.
    for (const std::string stage : {"Birthday", "Boyslife"})
        s.push_back({"results_" + lowered(stage),
                     nullptr,
                     [stage](SceneHarness& h) {
                         // Every colour count from 2 to 5 gets its score before the game is
                         // played, so the stage already counts as completed when the results come
                         // up.
                         for (int colors = 2; colors <= 5; ++colors) Settings::setStarsForStage(stage, colors, 50);
                         resultsAt(h, 50, stage);
                     },
                     {"HUDWonGame/"}});
    // A game without stars shows either of two headlines, at random: the gentler one too.
    s.push_back({"results_0_stars_consolation",
                 nullptr,
                 [](SceneHarness& h) {
                     resultsAt(h, 14);
                     auto* won = h.game().HUDWonGame->getComponent<WonStarsScreen>();
                     auto* headline = h.game().HUDWonGame->transform().find("CongratulationsMsg")->gameObject().getComponent<engine::Text>();
                     const std::string gentle = h.game().tr("CODE.RESULTS.DONTWORRY");
                     // The headline is tested before each redraw, so a lucky first draw costs
                     // nothing. With the one from resultsAt there are up to 17 draws; were both
                     // headlines equally likely, all would miss about once in 131,000 runs. Each
                     // redraw runs its animation out, so the screen is at rest when the loop ends.
                     for (int tries = 0; tries < 16 && headline->text != gentle; ++tries) {
                         won->showWonMessageWithStars(14);
                         h.run(7);
                     }
                     // Fails the entry if the draws ran out, rather than passing off the other
                     // headline under this name.
                     ASSERT_EQ(headline->text, gentle);
                 },
                 {"HUDWonGame/"}});
    // Free play has no results screen: the last score and the play button after the countdown.
    s.push_back({"freeplay_over",
                 nullptr,
                 [](SceneHarness& h) {
                     lostAt(h, 36, false);
                     // Comes on top of the 2.6 lostAt has already run, which takes the prompt past
                     // its last count.
                     h.run(10);
                 },
                 {"lastScoreText", BAR}});
    s.push_back({"continue_prompt_story", nullptr, [](SceneHarness& h) { lostAt(h, 12, true); }, {PROMPT, BAR}});
    s.push_back({"continue_prompt_freeplay", nullptr, [](SceneHarness& h) { lostAt(h, 36, false); }, {PROMPT, BAR}});
    // The prompt's button at its largest, as the countdown starts.
    s.push_back({"continue_prompt_first_count",
                 nullptr,
                 [](SceneHarness& h) {
                     // Does by hand what lostAt does, because its longer wait would run past the
                     // first count.
                     startFreePlay(h);
                     h.throwBall(false);
                     h.run(0.9);
                 },
                 {PROMPT, BAR}});
    s.push_back({"continue_dialog_rich_video", withVideo(true), [](SceneHarness& h) { continueDialog(h, 900, 3); }, {DIALOG}});
    s.push_back({"continue_dialog_poor_novideo", withVideo(false), [](SceneHarness& h) { continueDialog(h, 0, 0); }, {DIALOG}});
    s.push_back({"continue_dialog_hints_offline",
                 nullptr,
                 [](SceneHarness& h) {
                     continueDialog(h, 850, 0);
                     // Has to follow continueDialog, which switches the network on. The dialog is
                     // then closed and opened again so that it is built offline, with a pause
                     // between for the closing to finish.
                     h.engine().platform().setNetworkReachableOverride(false);
                     h.game().RestartGame(true);  // closes it
                     h.run(0.5);
                     h.game().RestartGame(true);
                     h.run(0.8);
                 },
                 {DIALOG}});
    s.push_back({"hud_story",
                 nullptr,
                 [](SceneHarness& h) {
                     startStory(h);
                     h.game().scoreValue = 36;
                     h.game().updateScoreText();
                     h.run(1.5);
                 },
                 {BAR, BIG_MESSAGE}});
    s.push_back({"hud_freeplay_fast",
                 nullptr,
                 [](SceneHarness& h) {
                     startFreePlay(h);
                     h.game().setRotationValue(480, true);
                     h.game().levelValue = 12;
                     h.game().updateLevelText();
                     // Two frames only, so the game hardly moves on from the speed and level just
                     // set.
                     h.step(2);
                 },
                 {BAR, BIG_MESSAGE}});
    s.push_back({"hud_message",
                 nullptr,
                 [](SceneHarness& h) {
                     startFreePlay(h);
                     h.game().showNewLevelInfo(h.game().tr("CODE.GAME.INFO.SPEEDUP"), 2);
                     h.game().showMessageInfo(h.game().tr("CODE.GAME.TUTORIAL3"), 5);
                     h.run(2.3);
                 },
                 {BAR, BIG_MESSAGE}});
    s.push_back({"spinner",
                 nullptr,
                 [](SceneHarness& h) {
                     h.step(30);
                     h.game().ShowLoadingSpinner(true);
                     h.run(21);
                 },
                 {"Spinner/"}});

    s.push_back(dialog("quit", "QUIT_APP", B::YESNO, key("CODE.MODAL.GAME.EXIT")));
    s.push_back(dialog("update", "UPDATEAVAILABLE", B::YESNO, key("CODE.VERSIONCHECK.NEWAVAILABLE")));
    s.push_back(dialog("abandon", "GOTO_LEVELSELECTOR", B::YESNO, key("CODE.MODAL.PLAYMODE.ABANDON")));
    s.push_back(dialog("video_reward", "SHOW_AD", B::YESNO, key("CODE.GAME.MODAL.VIDEOREWARD")));
    s.push_back(dialog("offline", "EARNFROMADS", B::YESNO, key("GAME.MODAL.INTERNETOFF.TRYAGAIN")));
    s.push_back(dialog("no_video", "EARNFROMADS", B::YESNO, key("GAME.MODAL.ADNOTAVAILABLE.TRYAGAIN")));
    s.push_back(dialog("earn_gems", "EARNGEMS", B::EARNNO, [](GameControllerScript& g) {
        // As the home row asks it: the phrase, which starts in lower case, made a sentence.
        std::string t = g.tr("GUI.GEMS.FREE.50.INFO");
        // An empty phrase skips this step and comes back as a lone full stop.
        if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
        return t + ".";
    }));
    s.push_back(dialog("buy_continue", "BUY_CONTINUE", B::YESNO, keyWith("CODE.GAME.MODAL.BUYCONTINUES", {1, 100})));
    s.push_back(dialog("not_enough_gems", "VISIT_STORE", B::YESNO, keyWith("CODE.GAME.MODAL.NOGEMSINFO", {2, 100})));
    s.push_back(dialog("buy_colors", "VISIT_STORE", B::YESNO, key("CODE.STORE.BUYCOLORS.MODAL")));
    s.push_back(dialog("rate_share", "RATE_SHARE", B::RATESHARE, key("CODE.MODAL.RATESHARE")));
    s.push_back(dialog("rate_prompt", "RATE_PROMPT", B::YESNO, keyWith("CODE.MODAL.RATINGREMINDER", {25})));
    s.push_back(dialog("email_feedback", "EMAIL_FEEDBACK", B::YESNO, key("CODE.MODAL.EMAILFEEDBACK")));
    s.push_back(dialog("unlock_level", "UNLOCK_LEVEL", B::YESNO, keyWith("CODE.LEVELUNLOCK.FREEPLAY", {2500})));
    s.push_back(dialog("unlock_colors", "UNLOCK_COLORS", B::YESNO, keyWith("CODE.LEVELUNLOCK.COLOR", {400})));
    s.push_back(dialog("unlock_item", "UNLOCK_ITEM", B::YESNO, keyWith("CODE.MODALINFO.LOCKEDITEM", {1500})));
    s.push_back(dialog("reset_freeplay", "RESET_HIGHSCORES", B::YESNO, key("CODE.SETTINGS.RESET.FREEPLAY")));
    s.push_back(dialog("reset_story", "RESET_HIGHSCORES", B::YESNO, key("CODE.SETTINGS.RESET.STORY")));
    s.push_back(dialog("buy_freeplay", "BUY_FREEPLAYMODE", B::YESNO, keyWith("CODE.STORE.UNLOCK.FREEPLAY.MODAL", {5000})));
    s.push_back(dialog("account_fields", "CREATEACCOUNTDATA_MISSING", B::OK, [](GameControllerScript& g) {
        // Two phrases make up this one message, so it can't go through key(), which looks up a
        // single one.
        return g.tr("CODE.LEADERBOARD.ACCOUNTFIELDS1") + " " + g.tr("CODE.LEADERBOARD.ACCOUNTFIELDS2");
    }));
    // The number comes from the controller's own constant, so the text shown here follows any
    // change to that limit.
    s.push_back(dialog("password_short", "CREATEACCOUNTDATA_MISSING", B::OK,
                       keyWith("CODE.LEADERBOARD.PASSWORDSHORT", {LeaderBoardsController::MIN_PASSWORD_LENGTH})));
    s.push_back(dialog("bad_username", "CREATEACCOUNTDATA_MISSING", B::OK, key("CODE.LEADERBOARD.BADUSERNAME")));
    s.push_back(dialog("account_email", "CREATEACCOUNTDATA_MISSING", B::OK, key("CODE.LEADERBOARD.ACCOUNTEMAIL")));
    // The layouts no dialog uses today, so a new caller finds them laid out too.
    s.push_back(dialog("ok_cancel", "LAYOUT", B::OKCANCEL, key("CODE.MODAL.RATESHARE")));
    s.push_back(dialog("use_cancel", "LAYOUT", B::USECANCEL, key("CODE.MODAL.RATESHARE")));
    return s;
}
}  // namespace

const std::vector<GameScreen>& gameScreens() {
    // Built at the first call and kept until the program ends, so references to its entries stay
    // valid between calls.
    static const std::vector<GameScreen> screens = buildScreens();
    return screens;
}
