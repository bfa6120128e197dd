// The whole game without a mouse: arrows and Tab move a visible focus over whatever screen is
// in front, Enter and Space press it, and with nothing focused Space is the game's tap.
#include "WindowFixture.h"
#include "engine/Physics2D.h"
#include "engine/Widgets.h"
#include "ui/ListScroller.h"
#include "ui/ModalController.h"
#include "ui/ScreensOfGame.h"

#include <set>

namespace {
struct KeyboardOnGame : WindowOnGame {
    engine::Selectable* focused() { return h.engine().events().focused(); }
    // Gives an empty string when nothing is focused, so tabTo() and the failure messages can call
    // it without a check.
    std::string focusedName() {
        engine::Selectable* s = focused();
        return s ? s->gameObject().name() : "";
    }
    // The walk starts at the object itself, so an object counts as lying under itself, and it ends
    // with false once a transform has no parent.
    bool isUnder(engine::GameObject& o, const engine::GameObject* ancestor) {
        for (const engine::Transform* t = &o.transform(); t; t = t->parent())
            if (&t->gameObject() == ancestor) return true;
        return false;
    }
    // Needs a focus: the pointer is dereferenced unchecked, so a test must have brought the focus
    // up first.
    engine::Vec2 focusedCentre() { return screenCentreOf(focused()->gameObject()); }
    /// Tabs until the focus is on `name`; false when a whole round never got there.
    bool tabTo(const std::string& name) {
        // The name is compared before Tab is pressed, so a widget that already has the focus is
        // found without moving it. The limit of 80 keeps a missing name from looping forever.
        for (int i = 0; i < 80; ++i) {
            if (focusedName() == name) return true;
            keyAndStep(SDLK_TAB);
        }
        return false;
    }
};
}  // namespace

TEST_F(KeyboardOnGame, TheFirstArrowShowsTheFocusOnTheScreensMainButtonAndEnterPressesIt) {
    h.step(5);
    EXPECT_EQ(focused(), nullptr) << "nothing shows before the keyboard is used";
    // With no focus yet, the arrow does not move anything; it brings the focus up on the play
    // button.
    keyAndStep(SDLK_DOWN);
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(&focused()->gameObject(), h.game().playButton);
    auto* play = h.game().playButton->getComponent<engine::Button>();
    keyAndStep(SDLK_RETURN);
    EXPECT_EQ(play->clickCount(), 1);
    EXPECT_FALSE(h.engine().input().spaceDown()) << "the press that pressed a button is not also a tap";
    ASSERT_TRUE(h.runUntil([&] { return h.game().LevelSelector->activeInHierarchy(); }, 2));
}

TEST_F(KeyboardOnGame, ArrowsGoToTheNearestWidgetThatWayAndStopAtTheEdge) {
    h.step(5);
    keyAndStep(SDLK_DOWN);
    // The first Down only showed the focus on play; this second one moves it.
    keyAndStep(SDLK_DOWN);
    const engine::Vec2 row = focusedCentre();
    // Screen y grows downwards, so a lower widget has the larger y.
    EXPECT_GT(row.y, screenCentreOf(*h.game().playButton).y + 100) << "down from play is the home row below it";
    keyAndStep(SDLK_RIGHT);
    const engine::Vec2 right = focusedCentre();
    EXPECT_GT(right.x, row.x);
    EXPECT_NEAR(right.y, row.y, 2) << "right stays in the row";
    keyAndStep(SDLK_LEFT);
    EXPECT_FLOAT_EQ(focusedCentre().x, row.x);
    // More presses than the home row has buttons, so the focus is at the right end whatever the
    // row's exact length; the press after the loop then has nowhere to go.
    for (int i = 0; i < 12; ++i) keyAndStep(SDLK_RIGHT);
    const engine::Vec2 last = focusedCentre();
    keyAndStep(SDLK_RIGHT);
    EXPECT_FLOAT_EQ(focusedCentre().x, last.x) << "at the row's end the focus stays";
    keyAndStep(SDLK_UP);
    EXPECT_LT(focusedCentre().y, last.y - 100);
}

TEST_F(KeyboardOnGame, TabVisitsEveryWidgetOnceAndShiftTabGoesBack) {
    h.step(5);
    // This Tab only brings the focus up, so the loop below starts with a widget already focused.
    keyAndStep(SDLK_TAB);
    std::vector<engine::Selectable*> reachable;
    h.engine().events().focusableWidgets(reachable);
    ASSERT_GE(reachable.size(), 9u) << "play and the eight home buttons";
    std::set<engine::Selectable*> seen;
    std::vector<engine::Selectable*> order;
    // The focus is recorded before each Tab. With nine widgets that makes nine records and nine
    // presses, the ninth of which leads from the last widget back to the first.
    for (size_t i = 0; i < reachable.size(); ++i) {
        seen.insert(focused());
        order.push_back(focused());
        keyAndStep(SDLK_TAB);
    }
    // The set drops repeats, so equal sizes mean that no widget came up twice in the round.
    EXPECT_EQ(seen.size(), reachable.size());
    EXPECT_EQ(focused(), order.front()) << "Tab wraps around";
    // From the first widget one step back has to wrap the other way, to the last one recorded.
    keyAndStep(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(focused(), order.back());
}

TEST_F(KeyboardOnGame, ADialogTakesTheFocusAndHidesWhatIsBehindIt) {
    h.step(5);
    // Puts the focus on the home screen first, so that the dialog has to take it away from a
    // widget behind it.
    keyAndStep(SDLK_DOWN);
    keyAndStep(SDLK_ESCAPE);  // the quit question
    ASSERT_TRUE(gameDialog(&h.game())->isModalVisible());
    const engine::GameObject* panel = &gameDialog(&h.game())->gameObject();
    // No key is pressed while waiting. The test for a focus comes first because isUnder() is
    // handed the focused object by reference.
    ASSERT_TRUE(h.runUntil([&] { return focused() && isUnder(focused()->gameObject(), panel); }, 2))
        << "the focus moves into the dialog by itself, on " << focusedName();
    for (int i = 0; i < 6; ++i) {
        keyAndStep(SDLK_TAB);
        ASSERT_TRUE(isUnder(focused()->gameObject(), panel)) << focusedName() << " lies behind the dialog";
    }
    // Found by name, so the test does not depend on which button the dialog focuses first.
    ASSERT_TRUE(tabTo("NoBTN"));
    keyAndStep(SDLK_SPACE);
    ASSERT_TRUE(h.runUntil([&] { return !gameDialog(&h.game())->isModalVisible(); }, 1)) << "No answers and closes the question";
    // Closing the dialog alone would not tell No from Yes; the quit request does.
    EXPECT_FALSE(h.engine().platform().quitRequested());
}

TEST_F(KeyboardOnGame, TheMouseHidesTheFocus) {
    h.step(5);
    keyAndStep(SDLK_DOWN);
    ASSERT_NE(focused(), nullptr);
    mouse(SDL_MOUSEBUTTONDOWN, {20, 300});
    // The mouse event waits in SDL's queue until poll() hands it to the engine, and the step then
    // lets the engine act on it.
    poll();
    h.step();
    EXPECT_EQ(focused(), nullptr);
}

TEST_F(KeyboardOnGame, AStoryGameFromTheHomeScreenWithTheKeyboardAlone) {
    h.step(5);
    keyAndStep(SDLK_DOWN);
    keyAndStep(SDLK_RETURN);  // play: the level menu
    ASSERT_TRUE(h.runUntil([&] { return h.game().LevelSelector->activeInHierarchy(); }, 2));
    h.run(1);  // its slide-in
    ASSERT_TRUE(tabTo("Vantro"));
    keyAndStep(SDLK_RETURN);
    ASSERT_TRUE(h.runUntil([&] { return h.game().StageMenuSelector->activeInHierarchy(); }, 2));
    h.run(1);
    ASSERT_TRUE(tabTo("2 colors"));
    keyAndStep(SDLK_RETURN);
    // Both conditions are needed: Space pressed in a started game before a ball waits would have
    // nothing to drop.
    ASSERT_TRUE(h.runUntil([&] { return !h.game().isGameOver && h.ballWaiting(); }, 4)) << "the story game starts";

    // Playing: the press key drops the ball, and the focus does not wander onto the HUD.
    h.run(1);
    EXPECT_EQ(focused(), nullptr);
    std::vector<engine::Selectable*> reachable;
    h.engine().events().focusableWidgets(reachable);
    // The cast gives null for every widget that is not a slider, so other focusable widgets pass.
    for (engine::Selectable* w : reachable)
        EXPECT_EQ(dynamic_cast<engine::Slider*>(w), nullptr) << w->gameObject().name() << ": the story's progress is not a control";
    // The aim is set before the drop because this ball is expected to score: scoreValue has to
    // reach 1 below.
    h.aim(true);
    keyAndStep(SDLK_SPACE);
    h.step(2);
    EXPECT_FALSE(h.ballWaiting()) << "Space dropped the ball";
    ASSERT_TRUE(h.runUntil([&] { return h.game().scoreValue == 1; }, 3));
    // The back key asks to abandon; the dialog takes the focus for its answer.
    keyAndStep(SDLK_ESCAPE);
    ASSERT_TRUE(gameDialog(&h.game())->isModalVisible());
    // tabTo() presses keys at once, so the dialog is first given time to take the focus.
    ASSERT_TRUE(h.runUntil([&] { return focused() != nullptr; }, 2));
    ASSERT_TRUE(tabTo("YesBTN"));
    keyAndStep(SDLK_RETURN);
    ASSERT_TRUE(h.runUntil([&] { return h.game().isGameOver; }, 2)) << "Yes abandons the game";
}

TEST_F(KeyboardOnGame, TabLeavesATextFieldForTheNextWidget) {
    auto& field = addField("nameField", {0, 300});
    h.step(5);
    ASSERT_TRUE(tabTo("nameField"));
    keyAndStep(SDLK_RETURN);
    EXPECT_TRUE(field.isFocused) << "Enter on a field starts typing";
    type("ab");
    keyAndStep(SDLK_TAB);
    EXPECT_FALSE(field.isFocused);
    // The exact match also shows that Tab itself left no character in the text.
    EXPECT_EQ(field.text(), "ab");
    EXPECT_NE(focusedName(), "nameField");
}

TEST_F(KeyboardOnGame, OnAMenuTheFirstPressShowsTheFocusAndTheNextPressesIt) {
    h.step(40);
    auto* play = h.game().playButton->getComponent<engine::Button>();
    keyAndStep(SDLK_RETURN);
    // With no focus showing, Enter does the work of the first arrow: it reveals the focus on play
    // and must not count as a click.
    EXPECT_EQ(play->clickCount(), 0);
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(&focused()->gameObject(), h.game().playButton);
    keyAndStep(SDLK_RETURN);
    EXPECT_EQ(play->clickCount(), 1);
}

TEST_F(KeyboardOnGame, PageKeysAndTheWheelScrollALongList) {
    auto& canvas = *h.scene().find("Canvas");
    auto& view = h.scene().create("listView", &canvas);
    view.addComponent<engine::RectTransform>().setSizeDelta({400, 500});
    auto& list = h.scene().create("list", &view);
    auto& rt = list.addComponent<engine::RectTransform>();
    // Anchored to the view's top edge and pivoted at its own bottom, the 2000 px list has its top
    // level with the view's top at y = -2000. Raising y moves it up and brings later rows into
    // view.
    rt.anchorMin = rt.anchorMax = {0.5f, 1};
    rt.pivot = {0.5f, 0};
    rt.setSizeDelta({400, 2000});
    rt.setAnchoredPosition({0, -2000});
    view.addComponent<ListScroller>().content = &list;
    h.step();
    keyAndStep(SDLK_PAGEDOWN);
    // The step is 400 of the view's 500 px, so the last part of one page stays visible on the
    // next: -2000 becomes -1600.
    EXPECT_FLOAT_EQ(rt.anchoredPosition().y, -2000 + 400) << "a page is most of the viewport";
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;  // away from the player: back up
    SDL_PushEvent(&wheel);
    poll();
    h.step();
    // One wheel notch moves 100 px back, from -1600 to -1700.
    EXPECT_FLOAT_EQ(rt.anchoredPosition().y, -2000 + 300);
    keyAndStep(SDLK_PAGEUP);
    // From -1700 the first page up would reach -2100 and is held at -2000; the second finds the
    // list at its top already.
    keyAndStep(SDLK_PAGEUP);
    EXPECT_FLOAT_EQ(rt.anchoredPosition().y, -2000) << "no further than the top";
}
