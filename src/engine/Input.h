// Input state of one frame: the primary pointer (mouse or first touch) and the keys the game
// reads. Set by the window or the script driver before the frame, edges cleared after it.
#pragma once
#include "engine/Math.h"

namespace engine {

class Input {
public:
    bool pointerDown() const { return down_; }          // went down this frame
    bool pointerHeld() const { return held_; }          // is down ("Fire1")
    bool pointerUp() const { return up_; }              // went up this frame
    Vec2 pointerPosition() const { return position_; }  // screen pixels, origin top-left
    bool spaceDown() const { return space_; }
    bool backDown() const { return back_; }  // Escape or Backspace
    bool anyPointerActivity() const { return down_ || held_ || up_; }

    void pressPointer(Vec2 at) {
        position_ = at;
        if (!held_) down_ = true;
        held_ = true;
    }
    void releasePointer(Vec2 at) {
        position_ = at;
        if (held_) up_ = true;
        held_ = false;
    }
    void movePointer(Vec2 at) { position_ = at; }
    void pressSpace() { space_ = true; }
    void pressBack() { back_ = true; }

    /// Clears the this-frame edges; called after every frame.
    void endFrame() { down_ = up_ = space_ = back_ = false; }
    void reset() { *this = Input{}; }

private:
    Vec2 position_{};
    bool down_ = false, held_ = false, up_ = false, space_ = false, back_ = false;
};

}  // namespace engine
