/*
 * Turns SDL game controller events into focus moves, submit and back presses, scrolling and pause
 * requests. handle() keeps pads_ in step with the device events: an added pad is opened and filed
 * under its joystick instance id, a removed one is closed and erased. Stick motion goes on to
 * stick(), which compares it with the direction remembered in that pad's entry, so that one push
 * gives one move.
 */
#include "render/Gamepads.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "render/GameWindow.h"

#include <SDL.h>

#include <string>

namespace render {

namespace {
// How far the stick must lean to count as a push, and how far back to let go (of 32767).
constexpr int STICK_PUSH = 20000, STICK_REST = 12000;
}  // namespace

Gamepads::Gamepads() {
    // Pads already plugged in arrive as device-added events like the ones plugged in later.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) engine::Log::line(std::string("No gamepads: ") + SDL_GetError());
}

Gamepads::~Gamepads() {
    // Controllers are closed while their subsystem is still running, and the quit below balances
    // only an init that succeeded.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Acts on a change of direction, not on the value itself, so a stick held over sends nothing more.
// handle() passes in three axes only, which is why the last else can stand for the right stick's
// vertical one.
void Gamepads::stick(Pad& pad, int axis, int value, engine::Input& input) {
    int& side = axis == SDL_CONTROLLER_AXIS_LEFTX ? pad.stickX : axis == SDL_CONTROLLER_AXIS_LEFTY ? pad.stickY : pad.rightStickY;
    // Between the two thresholds the old side stays, so a stick trembling near one of them does
    // not repeat its move. From rest, 21000 gives 1 and a move, 15000 keeps 1, 11000 gives 0, and
    // after that 21000 counts again.
    const int now = value > STICK_PUSH ? 1 : value < -STICK_PUSH ? -1 : (value > -STICK_REST && value < STICK_REST) ? 0 : side;
    if (now == side) return;
    side = now;
    if (now == 0) return;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        input.navigate(now > 0 ? engine::NavigationMove::Right : engine::NavigationMove::Left);
    else if (axis == SDL_CONTROLLER_AXIS_LEFTY)
        input.navigate(now > 0 ? engine::NavigationMove::Down : engine::NavigationMove::Up);
    else
        input.scroll(static_cast<float>(now));
}

bool Gamepads::handle(const SDL_Event& e, engine::Input& input, WindowEvents& out) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // In this event `which` is a device index, good for opening the pad. Motion and
            // removal events carry the instance id instead, so that is the key in pads_.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) return true;
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads_.count(id)) {
                // Opening an open controller again raises SDL's reference count; this gives the
                // extra one back and the stored pointer stays valid.
                SDL_GameControllerClose(c);  // the same pad announced twice
                return true;
            }
            pads_[id].controller = c;
            const char* name = SDL_GameControllerName(c);
            engine::Log::line(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end()) return true;
            SDL_GameControllerClose(it->second.controller);
            pads_.erase(it);
            engine::Log::line("Gamepad disconnected");
            // A pad pulled out (or out of battery) mid-game leaves the player without controls.
            out.pauseRequested = true;
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            // Set for every button, also those without an action below.
            out.pressed = true;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A: input.pressSubmit(); break;
                case SDL_CONTROLLER_BUTTON_B: input.pressBack(); break;
                case SDL_CONTROLLER_BUTTON_START: out.pauseRequested = true; break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: input.navigate(engine::NavigationMove::Up); break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: input.navigate(engine::NavigationMove::Down); break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: input.navigate(engine::NavigationMove::Left); break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: input.navigate(engine::NavigationMove::Right); break;
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: input.navigate(engine::NavigationMove::Previous); break;
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: input.navigate(engine::NavigationMove::Next); break;
                default: break;
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ||
                e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY)
                if (auto it = pads_.find(e.caxis.which); it != pads_.end()) stick(it->second, e.caxis.axis, e.caxis.value, input);
            return true;
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEREMAPPED: return true;
        default: return false;
    }
}

}  // namespace render
