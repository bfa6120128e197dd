// Gamepads through SDL's game controller API, whatever their make: the south button is the
// press (a tap in the game), the east button the back key, Start pauses, the pad and the
// left stick move the focus, the right stick pages through lists. Pads may come and go
// while the game runs; one going away pauses the game.
#pragma once
#include <cstddef>
#include <map>

typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace engine {
class Input;
}

namespace render {

struct WindowEvents;

class Gamepads {
public:
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// Handles a game controller event; false for any other event.
    bool handle(const SDL_Event& e, engine::Input& input, WindowEvents& out);
    size_t connected() const { return pads_.size(); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        int stickX = 0, stickY = 0, rightStickY = 0;  // -1, 0, 1: where each stick last pointed
    };
    void stick(Pad& pad, int axis, int value, engine::Input& input);

    std::map<int, Pad> pads_;  // by joystick instance id
    bool started_ = false;
};

}  // namespace render
