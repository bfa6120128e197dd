// SDL events into the game: the mouse on the real home screen, keys, typing, window events.
// The dummy video driver gives a real window with no display.
#include "WindowFixture.h"
#include "engine/UI.h"
#include "engine/Widgets.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

// Drives the game through SDL's own event queue. The fixture pushes events, poll() lets the window
// translate them into the engine's input state or into a focused field, and h.step() runs the game
// on what arrived. Button clicks therefore need both calls, while typing and focus changes are
// already visible after poll() alone.
TEST_F(WindowOnGame, TheGamesScreenIsTheWindowsPicture) {
    EXPECT_EQ(h.engine().screen().width, 540);
    EXPECT_EQ(h.engine().screen().height, 960);
    // With no bar at the side, window x and game x are the same number, which lets the tests use
    // game positions as mouse positions.
    EXPECT_EQ(window.viewport().x, 0);
}

TEST_F(WindowOnGame, AClickOnThePlayButtonPressesIt) {
    auto* play = h.game().playButton->getComponent<engine::Button>();
    ASSERT_NE(play, nullptr);
    const engine::Vec2 at = screenCentreOf(*h.game().playButton);
    mouse(SDL_MOUSEBUTTONDOWN, at);
    poll();
    EXPECT_TRUE(h.engine().input().pointerDown());
    // SDL carries whole pixels, so the fraction of the button's centre is lost on the way and the
    // expected value is cut the same way.
    EXPECT_FLOAT_EQ(h.engine().input().pointerPosition().x, static_cast<float>(static_cast<int>(at.x)));
    // The press gets a frame of its own before the release is sent; the click is counted only once
    // both have been stepped through.
    h.step();
    mouse(SDL_MOUSEBUTTONUP, at);
    poll();
    EXPECT_TRUE(h.engine().input().pointerUp());
    h.step();
    EXPECT_EQ(play->clickCount(), 1);
}

TEST_F(WindowOnGame, SpaceEscapeAndBackspaceAreTheGamesKeys) {
    key(SDLK_SPACE);
    poll();
    EXPECT_TRUE(h.engine().input().spaceDown());
    EXPECT_FALSE(h.engine().input().backDown());
    h.engine().input().endFrame();
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
        key(k);
        poll();
        EXPECT_TRUE(h.engine().input().backDown()) << SDL_GetKeyName(k);
        // Ends the frame's input without running the game. A backDown left over from Escape would
        // let the Backspace check pass by itself.
        h.engine().input().endFrame();
    }
}

TEST_F(WindowOnGame, TypingGoesIntoTheFocusedFieldAndNotToTheGame) {
    auto& canvas = *h.scene().find("Canvas");
    auto& o = h.scene().create("passwordField", &canvas);
    o.addComponent<engine::RectTransform>().setSizeDelta({400, 80});
    o.addComponent<engine::Image>();
    auto& field = o.addComponent<engine::InputField>();
    field.contentType = engine::InputField::ContentType::Password;
    std::string ended;
    field.addEndEditListener([&](const std::string& t) { ended = t; });
    field.isFocused = true;

    type("zaż");
    type(" ół");
    key(SDLK_BACKSPACE);
    key(SDLK_SPACE);  // arrives as typing; the key itself is the field's
    // One poll handles all four events in the order they were pushed: "zaż" and " ół" join up,
    // Backspace takes the whole "ł", and the bare Space key adds nothing.
    poll();
    EXPECT_EQ(field.text(), "zaż ó");
    // One star for each letter, the space included, though the text is seven bytes long.
    EXPECT_EQ(field.displayText(), "*****");
    EXPECT_FALSE(h.engine().input().backDown());
    EXPECT_FALSE(h.engine().input().spaceDown());
    key(SDLK_RETURN);
    // Return both drops the focus and hands the final text to the end-edit listener.
    poll();
    EXPECT_FALSE(field.isFocused);
    EXPECT_EQ(ended, "zaż ó");
}

TEST_F(WindowOnGame, APressElsewhereEndsTyping) {
    auto& field = addField("nameField", {0, 300});
    engine::GameObject& o = field.gameObject();
    field.isFocused = true;
    h.step();
    mouse(SDL_MOUSEBUTTONDOWN, screenCentreOf(o));
    poll();
    EXPECT_TRUE(field.isFocused) << "a press on the field keeps it";
    mouse(SDL_MOUSEBUTTONUP, screenCentreOf(o));
    poll();
    h.step();
    mouse(SDL_MOUSEBUTTONDOWN, {5, 900});
    // No step follows this press: the focus is already gone when the events have been polled.
    poll();
    EXPECT_FALSE(field.isFocused);
}

TEST_F(WindowOnGame, FocusAndClosingAreReported) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    auto ev = poll();
    EXPECT_TRUE(ev.focusLost);
    EXPECT_FALSE(ev.quit);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    EXPECT_TRUE(poll().focusGained);
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    EXPECT_TRUE(poll().quit);
}
