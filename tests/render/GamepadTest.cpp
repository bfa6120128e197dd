// A gamepad plugged into the running game: SDL's virtual pad stands in for a real one, so its
// buttons travel SDL's own way from the joystick to the game controller events.
#include "WindowFixture.h"
#include "engine/Widgets.h"

namespace {
struct GamepadOnGame : WindowOnGame {
    int device = -1;
    SDL_Joystick* stick = nullptr;
    void plugIn() {
        // The dummy driver's window never has the keyboard focus, without which SDL drops
        // pad input as meant for another application.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        poll();  // the pad is announced and opened
        stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        ASSERT_NE(stick, nullptr);
    }
    render::WindowEvents unplug() {
        SDL_JoystickDetachVirtual(device);
        stick = nullptr;
        return poll();
    }
    render::WindowEvents button(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(stick, b, SDL_PRESSED);
        render::WindowEvents ev = poll();
        SDL_JoystickSetVirtualButton(stick, b, SDL_RELEASED);
        return ev;
    }
    void TearDown() override {
        if (stick) SDL_JoystickDetachVirtual(device);
    }
};
}  // namespace

TEST_F(GamepadOnGame, PadsComeAndGoWhileTheGameRuns) {
    EXPECT_EQ(window.gamepadsConnected(), 0u);
    plugIn();
    EXPECT_EQ(window.gamepadsConnected(), 1u);
    EXPECT_TRUE(unplug().pauseRequested) << "a pad gone mid-game pauses it";
    EXPECT_EQ(window.gamepadsConnected(), 0u);
    plugIn();
    EXPECT_EQ(window.gamepadsConnected(), 1u) << "plugged in again";
}

TEST_F(GamepadOnGame, SouthTapsEastIsBackStartPauses) {
    plugIn();
    h.step(5);
    button(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(h.engine().input().spaceDown()) << "nothing focused: the south button taps the game";
    h.engine().input().endFrame();
    button(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(h.engine().input().backDown());
    h.engine().input().endFrame();
    EXPECT_TRUE(button(SDL_CONTROLLER_BUTTON_START).pauseRequested);
}

TEST_F(GamepadOnGame, ThePadMovesTheFocusAndSouthPressesIt) {
    plugIn();
    h.step(5);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    h.step();
    ASSERT_NE(h.engine().events().focused(), nullptr);
    EXPECT_EQ(&h.engine().events().focused()->gameObject(), h.game().playButton);
    auto* play = h.game().playButton->getComponent<engine::Button>();
    button(SDL_CONTROLLER_BUTTON_A);
    h.step();
    EXPECT_EQ(play->clickCount(), 1);
    // The stick moves the focus once per push, not once per frame it is held.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 32000);
    poll();
    EXPECT_EQ(h.engine().input().navigation(), engine::NavigationMove::Down);
    h.step();
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 31000);
    poll();
    EXPECT_EQ(h.engine().input().navigation(), engine::NavigationMove::None);
}
