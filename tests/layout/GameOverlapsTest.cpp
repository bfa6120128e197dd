// What once lay on top of what on the game's own screens, drawn offscreen and measured: the
// results' buttons and stars, the HUD behind the results and the continue dialog, the
// continue dialog's way out, the big message at its largest.
#include "harness/LayoutCheck.h"
#include "harness/ScreenCases.h"
#include "layout/GameScreens.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "game/ContinueController.h"
#include "game/ModalButtonsType.h"
#include "progress/Settings.h"
#include "render/OffscreenRenderer.h"
#include "ui/WonStarsScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {
using Box = render::SceneRenderer::Box;

// Each test gets its own renderer and works in the order draw, then look up: the lookups read what
// the last draw recorded, so a test has to draw again after the scene changes.
struct Drawn : ::testing::Test {
    static void SetUpTestSuite() {
        // Set before any scene is built, because SDL reads these variables when it picks its
        // drivers.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    render::OffscreenRenderer r;
    void draw(SceneHarness& h) {
        // Recording is switched on ahead of the render, since the texts and buttons looked up
        // later come from that frame's record.
        r.recordLayout(true);
        std::string error;
        ASSERT_TRUE(r.render(h.engine(), error)) << error;
    }
    // The texts drawn below `root`, by object name.
    std::vector<std::string> textsUnder(const engine::GameObject* root) const {
        std::vector<std::string> names;
        // Climbs from the text's own object through its parents, so a text counts as under root
        // even when root is the object that carries it. The break keeps it from being listed
        // twice.
        for (const auto& t : r.drawnTexts())
            for (const engine::Transform* p = &t.text->transform(); p; p = p->parent())
                if (&p->gameObject() == root) {
                    names.push_back(t.text->gameObject().name() + " \"" + t.text->text + "\"");
                    break;
                }
        return names;
    }
    // Gives the first match, or null when no text of that name was drawn, which is how tests check
    // that something is hidden.
    const render::SceneRenderer::DrawnText* drawnText(const std::string& name) const {
        for (const auto& t : r.drawnTexts())
            if (t.text->gameObject().name() == name) return &t;
        return nullptr;
    }
    // Where `o`'s rect lands on the screen, in pixels.
    Box screenBox(SceneHarness& h, const engine::GameObject& o) const {
        const engine::GameObject* camObj = h.scene().find("Main Camera");
        // orthographicSize is half the visible height in world units. With a height of 960 and a
        // size of 5, a unit is 96 px, so an object one unit right of the camera lands 96 px right
        // of the middle.
        const float ppu = static_cast<float>(r.height()) / (2 * camObj->getComponent<engine::Camera>()->orthographicSize);
        const engine::Vec3 cam = camObj->transform().position();
        engine::Vec2 centre, size;
        o.getComponent<engine::RectTransform>()->worldRect(centre, size);
        // The box is given by its centre and size, and y is flipped because world y grows upward
        // while pixel rows grow downward. The rect is read from the scene as it is now, not from
        // the recorded frame, so call this before stepping on.
        return {(centre.x - cam.x) * ppu + r.width() / 2.0f, r.height() / 2.0f - (centre.y - cam.y) * ppu, size.x * ppu, size.y * ppu};
    }
    const render::SceneRenderer::DrawnButton* drawnButton(const std::string& name) const {
        for (const auto& b : r.drawnButtons())
            if (b.object->name() == name) return &b;
        return nullptr;
    }
};

// Boxes are centre and size, and clearance on one axis is enough. Widths 100 and 60 with centres
// 80 px apart give 160 >= 160, so boxes that just touch count as apart.
bool apart(const Box& a, const Box& b) { return std::fabs(a.x - b.x) * 2 >= a.w + b.w || std::fabs(a.y - b.y) * 2 >= a.h + b.h; }

const GameScreen& screenNamed(const std::string& name) {
    for (const GameScreen& s : gameScreens())
        if (s.name == name) return s;
    // Throwing makes a renamed or misspelt screen fail the test by name.
    throw std::runtime_error("no screen " + name);
}
}  // namespace

TEST_F(Drawn, ResultsShowOneOfReplayAndBackAndNothingOfTheGameBehind) {
    struct Row {
        const char* screen;
        const char* shownCaption;
        const char* hiddenCaption;
    };
    // With no stars the results offer Back, with two stars Replay; the row names the other caption
    // as well, so showing both fails.
    for (Row row :
         {Row{"results_0_stars", "BackBTNCaption", "ReplayBTNCaption"}, Row{"results_2_stars", "ReplayBTNCaption", "BackBTNCaption"}}) {
        SCOPED_TRACE(row.screen);
        SceneHarness h;
        screenNamed(row.screen).open(h);
        draw(h);
        EXPECT_NE(drawnText(row.shownCaption), nullptr);
        EXPECT_EQ(drawnText(row.hiddenCaption), nullptr) << "the hidden button's caption is drawn";
        GameControllerScript& g = h.game();
        // These belong to the running game. The check looks for texts drawn anywhere below them,
        // so one child left active is enough to fail, and the message lists it.
        for (const engine::GameObject* behind :
             {g.HUDStoryMode, &g.scoreText->gameObject(), &g.lastScoreText->gameObject(), g.levelUpText, g.achievementInfoImage})
            EXPECT_TRUE(textsUnder(behind).empty())
                << behind->name() << " shows through the results: " << testing::PrintToString(textsUnder(behind));
        EXPECT_EQ(drawnButton("playButton"), nullptr) << "the play button shows through the results";
    }
}

TEST_F(Drawn, ResultsStarsAreGoldWhenEarnedAndADimOutlineWhenNot) {
    SceneHarness h;
    screenNamed("results_2_stars").open(h);
    draw(h);
    const auto* score = drawnText("ResultsScore");
    ASSERT_NE(score, nullptr);
    // Pins the score the screen was opened with, as the star checks below count on two earned
    // stars.
    EXPECT_EQ(score->text->text, "Score 36/50");
    WonStarsScreen& won = *h.game().HUDWonGame->getComponent<WonStarsScreen>();
    const engine::GameObject* stars[] = {won.star1, won.star2, won.star3};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        // A star's box comes from its rect in the scene, so it can be worked out for a star that
        // is not earned too.
        const Box box = screenBox(h, *stars[i]);
        EXPECT_TRUE(apart(box, score->box)) << "the star covers the score";
        // Box coordinates are centres, so this reads the middle of the star, where an earned one
        // is filled.
        const render::Rgba centre = r.pixel(static_cast<int>(box.x), static_cast<int>(box.y));
        // Just inside the star's top point: the outline of a star not earned.
        const render::Rgba tip = r.pixel(static_cast<int>(box.x), static_cast<int>(box.y - box.h * 0.40f));
        // Two stars are earned, so indexes 0 and 1 have to be gold: strong red and green with
        // weaker blue.
        if (i < 2) {
            EXPECT_GT(centre.r, 200);
            EXPECT_GT(centre.g, 140);
            EXPECT_LT(centre.b, 140) << "an earned star is gold";
        } else {
            // The three channels together stay below 210, an average under 70 each.
            EXPECT_LT(centre.r + centre.g + centre.b, 3 * 70) << "a star not earned is dark";
            // The outline is judged against the star's own centre: the sum has to be more than 75
            // higher, so a centre of 120 needs a tip above 195.
            EXPECT_GT(tip.r + tip.g + tip.b, centre.r + centre.g + centre.b + 3 * 25) << "and outlined";
        }
    }
}

TEST_F(Drawn, TheContinueDialogHidesTheMessagesBehindIt) {
    SceneHarness h;
    Settings::gemsValue = 0;
    ASSERT_TRUE(h.script("play freeplay\nwait 2.5\n"));
    GameControllerScript& g = h.game();
    g.scoreValue = 30;
    g.updateScoreText();
    h.throwBall(false);
    h.run(1.6);  // "NEW RECORD!" and the gift on the bar are both shown
    // Both messages must be up before the dialog opens, or finding none of their texts afterwards
    // would prove nothing.
    ASSERT_TRUE(g.levelUpText->activeInHierarchy());
    ASSERT_TRUE(g.achievementInfoImage->activeInHierarchy());
    // Opens the continue dialog over the messages; the run after it gives the dialog time to
    // appear before the frame is drawn.
    g.RestartGame(true);
    h.run(0.6);
    draw(h);
    for (const engine::GameObject* behind : {g.levelUpText, g.achievementInfoImage, g.continueTextObject})
        EXPECT_TRUE(textsUnder(behind).empty()) << behind->name() << " shows through: " << testing::PrintToString(textsUnder(behind));
    for (const std::string& fault : layoutFaults(h, "continue dialog over the new record", "en")) ADD_FAILURE() << fault;
}

TEST_F(Drawn, TheContinueDialogHasAVisibleCloseThatDeclinesAndLetsTheCountdownRun) {
    SceneHarness h;
    // Gems and bonus continues are both in stock, so a close that wrongly took a continue would
    // show in one of the two totals checked below.
    Settings::gemsValue = 500;
    Settings::bonusContinueCount = 2;
    Settings::highScoreValue = 100;  // no gift at the loss
    ASSERT_TRUE(h.script("play freeplay\nwait 2.5\n"));
    GameControllerScript& g = h.game();
    g.scoreValue = 7;
    h.throwBall(false);
    h.run(1);
    g.RestartGame(true);
    h.run(0.6);
    auto* dialog = g.continueDialog->getComponent<ContinueController>();
    ASSERT_TRUE(dialog->isContinueVisible());
    draw(h);
    const auto* close = drawnButton("continueCloseBTN");
    ASSERT_NE(close, nullptr) << "no close control drawn";
    EXPECT_GE(close->box.w, 40);
    // The string is copied before the press, since the same text object is read again at the end.
    const std::string countdownBefore = g.continueTextObject->transform().child(0)->gameObject().getComponent<engine::Text>()->text;
    ASSERT_TRUE(h.script("press continueCloseBTN\nwait 0.5\n"));
    EXPECT_FALSE(dialog->isContinueVisible());
    EXPECT_FALSE(g.continueDialog->activeSelf());
    EXPECT_TRUE(g.isGameOver) << "closing takes no continue";
    EXPECT_EQ(Settings::gemsValue, 500);
    EXPECT_EQ(Settings::bonusContinueCount, 2);
    EXPECT_FALSE(g.isContinuePaused) << "the countdown goes on";
    // A little over a second, so that a running countdown has moved on by at least one count.
    h.run(1.1);
    EXPECT_NE(g.continueTextObject->transform().child(0)->gameObject().getComponent<engine::Text>()->text, countdownBefore);
}

// The big message punches to twice its size: at its largest it stays on the screen.
TEST_F(Drawn, TheBigMessageStaysOnScreenAtItsLargestPunch) {
    // A fresh scene for each language and message, so that one punch cannot carry over into the
    // next.
    for (const std::string lang : screencases::LANGUAGES)
        for (const char* key : {"CODE.GAME.INFO.NEWHIGHSCORE", "CODE.GAME.INFO.SPEEDUP", "GUI.LEVELUP", "CODE.GAME.INFO.GOODLUCK",
                                "CODE.GAME.INFO.PLAY", "CODE.GAME.TUTORIAL1", "CODE.GAME.TUTORIAL2"}) {
            SCOPED_TRACE(lang + " " + key);
            SceneHarness::Config c;
            c.lang = lang;
            SceneHarness h(c);
            ASSERT_TRUE(h.script("play freeplay\nwait 5\n"));  // past the first game's tutorial
            GameControllerScript& g = h.game();
            g.showNewLevelInfo(g.tr(key), 2);
            float largest = 0;
            for (int frame = 0; frame < 60; ++frame) {
                h.step();
                const float scale = g.levelUpText->transform().localScale().x;
                // Draws only when the message is larger than in any frame before it. Scales of
                // 1.0, 1.5, 2.0 and 1.6 would give three draws and skip the last, which spares
                // rendering the way back down.
                if (!g.levelUpText->activeInHierarchy() || scale <= largest) continue;
                largest = scale;
                draw(h);
                const auto* drawn = drawnText("levelUpText");
                ASSERT_NE(drawn, nullptr);
                // x is the box's centre, so half the width is taken off for the left edge and
                // added for the right one.
                EXPECT_GE(drawn->box.x - drawn->box.w / 2, 0) << "at scale " << scale;
                EXPECT_LE(drawn->box.x + drawn->box.w / 2, r.width()) << "at scale " << scale;
            }
            // Shows that the frames drawn reached the large end of the punch; stepping in whole
            // frames can miss the exact peak of 2, hence the lower bound.
            EXPECT_GT(largest, 1.8f) << "the punch did not reach its largest";
        }
}

TEST_F(Drawn, ALoneAnswerStandsInTheMiddleOfTheDialogAndAPairSideBySide) {
    SceneHarness h;
    h.step(30);
    // The dialog wants a callback for its answer; this test presses nothing, so an empty one will
    // do.
    auto none = [](const std::string&, const std::string&, const std::string&) {};
    struct Row {
        ModalButtonsType layout;
        bool pair;
    };
    // All four dialogs open in one scene, and the lone answer comes again after a pair, so a
    // button left hidden or at its former place is caught.
    for (Row row : {Row{ModalButtonsType::OK, false}, Row{ModalButtonsType::YESNO, true}, Row{ModalButtonsType::OK, false},
                    Row{ModalButtonsType::RATESHARE, true}}) {
        SCOPED_TRACE(static_cast<int>(row.layout));
        h.game().screens().showDialog("LAYOUT", row.layout, "?", none, "");
        h.run(0.8);
        draw(h);
        const auto* yes = drawnButton("YesBTN");
        const auto* no = drawnButton("NoBTN");
        // The lone answer is NoBTN, so it has to be drawn in both layouts, while YesBTN belongs to
        // the pair.
        ASSERT_NE(no, nullptr);
        const float middle = static_cast<float>(r.width()) / 2;
        if (row.pair) {
            ASSERT_NE(yes, nullptr);
            // The two distances from the middle must agree within 2 px: at a width of 540, a Yes
            // centred at 150 needs a No at about 390.
            EXPECT_NEAR(middle - yes->box.x, no->box.x - middle, 2) << "the pair stands evenly about the middle";
            EXPECT_TRUE(apart(yes->box, no->box));
        } else {
            EXPECT_EQ(yes, nullptr);
            EXPECT_NEAR(no->box.x, middle, 2);
        }
    }
}

// The prompt's button grows to 1.4 times at the first count and shrinks to 0.4 at the last:
// at every count its caption stays on it, and neither comes near the countdown or the bar.
TEST_F(Drawn, TheContinuePromptHoldsItsCaptionClearOfTheBarAtEveryCount) {
    SceneHarness h;
    ASSERT_TRUE(h.script("play freeplay\nwait 2.5\n"));
    GameControllerScript& g = h.game();
    g.scoreValue = 20;  // a new best score: the bar slides in under the prompt
    g.updateScoreText();
    h.throwBall(false);
    bool barSeen = false;
    // Samples the prompt once a second for up to ten counts and stops when it leaves the screen.
    for (int count = 0; count < 10; ++count) {
        h.run(1);
        if (!g.continueTextObject->activeInHierarchy()) break;
        SCOPED_TRACE(count);
        draw(h);
        const auto* button = drawnButton("continueTextButton");
        const auto* caption = drawnText("continueTextButtonText");
        const auto* countdown = drawnText("continueCountdown");
        ASSERT_TRUE(button && caption && countdown);
        // Twice the centres' offset plus the caption's width is the width a button needs to hold
        // it. A caption of 100 px sitting 10 px off needs 120, and the 2 px of slack lets a button
        // of 118 pass.
        EXPECT_LE(std::fabs(caption->box.x - button->box.x) * 2 + caption->box.w, button->box.w + 2) << "the caption leaves its button";
        EXPECT_LE(std::fabs(caption->box.y - button->box.y) * 2 + caption->box.h, button->box.h + 2) << "the caption leaves its button";
        EXPECT_TRUE(apart(countdown->box, button->box)) << "the countdown touches the button";
        // The bar is not up at every count, so it is checked when shown and remembered.
        if (g.achievementInfoImage->activeInHierarchy()) {
            barSeen = true;
            const Box bar = screenBox(h, *g.achievementInfoImage);
            EXPECT_TRUE(apart(bar, button->box)) << "the bar lies on the prompt's button";
            EXPECT_TRUE(apart(bar, countdown->box)) << "the bar lies on the countdown";
        }
    }
    // If the bar had not appeared at all, the checks against it would have been skipped without a
    // word.
    EXPECT_TRUE(barSeen);
}

// A covered option is not there to press or to reach with the keys; it is back the frame
// its price can be paid.
TEST_F(Drawn, ACoveredContinueOptionTakesNoPressUntilItCanBePaid) {
    SceneHarness h;
    // With no gems and no bonus continues there is nothing to pay with, so the options start out
    // covered.
    Settings::gemsValue = 0;
    Settings::bonusContinueCount = 0;
    Settings::highScoreValue = 100;
    ASSERT_TRUE(h.script("play freeplay\nwait 2.5\n"));
    GameControllerScript& g = h.game();
    h.throwBall(false);
    h.run(1);
    g.RestartGame(true);
    h.run(0.6);
    auto* dialog = g.continueDialog->getComponent<ContinueController>();
    ASSERT_TRUE(dialog->isContinueVisible());
    draw(h);
    for (const char* option : {"creditsContinue", "gemsContinue", "videoAdContinue"}) {
        SCOPED_TRACE(option);
        EXPECT_EQ(drawnButton(option), nullptr) << "a covered option is drawn as a button";
        // Being absent from the drawn buttons is not enough: the component itself has to be
        // disabled, or the option could still be reached.
        EXPECT_FALSE(h.scene().find(option)->getComponent<engine::Button>()->enabled());
    }
    // Exactly the price, the smallest sum that must open the option; the zero at the end shows
    // that the whole price was taken.
    Settings::gemsValue = ContinueController::GEMS_PRICE;
    // A single frame, so the option has to react at once. Credits are still at zero, which is why
    // that option stays disabled below.
    h.step();
    EXPECT_FALSE(dialog->gemsContinueDisabled->activeSelf());
    EXPECT_TRUE(dialog->gemsContinue->getComponent<engine::Button>()->enabled());
    EXPECT_FALSE(dialog->creditsContinue->getComponent<engine::Button>()->enabled());
    ASSERT_TRUE(h.script("press gemsContinue\nwait 0.5\n"));
    EXPECT_FALSE(g.isGameOver) << "the gems paid for the continue";
    EXPECT_EQ(Settings::gemsValue, 0);
}

// A card under a question or a choice is solid: with everything behind it taken away, not one
// of its pixels (outside its own texts and buttons) changes.
TEST_F(Drawn, NothingBehindADialogsCardReadsThroughIt) {
    struct Row {
        const char* screen;
        const char* root;  // the screen's own object below the canvas
        const char* card;
    };
    for (Row row : {Row{"dialog_quit", "ModalBackdrop", "ModalDialogYesNo"},
                    Row{"continue_dialog_rich_video", "ContinueDialog", "ContinueCard"}, Row{"spinner", "Spinner", "SpinnerCard"}}) {
        SCOPED_TRACE(row.screen);
        const GameScreen& screen = screenNamed(row.screen);
        SceneHarness::Config c;
        // Runs before the harness is built, because the config is handed to its constructor.
        if (screen.configure) screen.configure(c);
        SceneHarness h(c);
        screen.open(h);
        draw(h);
        const engine::GameObject* card = h.scene().find(row.card);
        ASSERT_NE(card, nullptr);
        // The rounded corners and a margin round what is drawn on the card are left out.
        constexpr float INSET_PX = 20, CORNER_PX = 80;
        // The card's box and the bare points are fixed now, while the scene is whole, and used for
        // both frames.
        const Box box = screenBox(h, *card);
        std::vector<Box> onCard;
        for (const auto& t : r.drawnTexts()) onCard.push_back(t.box);
        for (const auto& b : r.drawnButtons()) onCard.push_back(b.box);
        // Images anywhere in the scene count, not just those on the card, so points below them are
        // given up. The card and images directly under the canvas are left out, or they could rule
        // out the very area to be probed.
        for (auto& o : h.scene().objects())
            if (o->getComponent<engine::Image>() && o->activeInHierarchy() && o->transform().parent() &&
                o->transform().parent()->gameObject().name() != "Canvas" && o.get() != card && o->getComponent<engine::RectTransform>())
                onCard.push_back(screenBox(h, *o));
        auto free = [&](int x, int y) {
            const float fromSide = std::min(x - (box.x - box.w / 2), box.x + box.w / 2 - x);
            const float fromEnd = std::min(y - (box.y - box.h / 2), box.y + box.h / 2 - y);
            // A point is in a corner only when it is near both edges: 30 px from the side and 30
            // from the end is dropped, 30 from the side and 200 from the end is kept.
            if (fromSide < CORNER_PX && fromEnd < CORNER_PX) return false;
            // Each box is widened by 2 px on every side, which keeps soft edges of letters and
            // buttons out of the probe.
            for (const Box& b : onCard)
                if (std::fabs(x - b.x) * 2 <= b.w + 4 && std::fabs(y - b.y) * 2 <= b.h + 4) return false;
            return true;
        };
        std::vector<std::pair<int, int>> probe;
        std::vector<render::Rgba> before;
        // Every third pixel in both directions is tried; probe and before grow together, so one
        // index serves both.
        for (int y = static_cast<int>(box.y - box.h / 2 + INSET_PX); y < static_cast<int>(box.y + box.h / 2 - INSET_PX); y += 3)
            for (int x = static_cast<int>(box.x - box.w / 2 + INSET_PX); x < static_cast<int>(box.x + box.w / 2 - INSET_PX); x += 3)
                if (free(x, y)) {
                    probe.push_back({x, y});
                    before.push_back(r.pixel(x, y));
                }
        // With few or no bare points, a result of no changes would say little.
        ASSERT_GT(probe.size(), 200u) << "too little of the card is bare";
        // Everything but the screen itself: the world, the HUD, the menus.
        const engine::GameObject* root = h.scene().find(row.root);
        ASSERT_NE(root, nullptr);
        for (auto& o : h.scene().objects()) {
            const engine::Transform* parent = o->transform().parent();
            // Objects without a parent are hidden, except the canvas, the camera and
            // GameController, which the frame and the screen still need.
            const bool world =
                !parent && !o->getComponent<engine::Canvas>() && !o->getComponent<engine::Camera>() && o->name() != "GameController";
            // Second-level objects go as well, save the screen's own root, so the card and what
            // hangs below that root stay active.
            const bool besideScreen = parent && !parent->parent() && o.get() != root;
            if (world || besideScreen) o->setActive(false);
        }
        // Drawn without a step in between, so no animation or game logic moves on and a changed
        // pixel can come only from what was hidden.
        draw(h);
        int changed = 0;
        for (size_t i = 0; i < probe.size(); ++i) {
            const render::Rgba a = before[i], b = r.pixel(probe[i].first, probe[i].second);
            // A pixel counts once however many channels differ, and the comparison is exact, so
            // even a faint see-through shows.
            changed += a.r != b.r || a.g != b.g || a.b != b.b;
        }
        EXPECT_EQ(changed, 0) << "of " << probe.size() << " pixels of the card, " << changed << " show what lies behind it";
    }
}
