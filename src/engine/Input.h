// Input state of one frame: the primary pointer (mouse or first touch) and the keys the game
// reads. Set by the window or the script driver before the frame, edges cleared after it.
#pragma once
#include "engine/Math.h"

namespace engine {

/// A move of the keyboard or gamepad focus between widgets.
enum class NavigationMove { None, Up, Down, Left, Right, Next, Previous };

class Input {
public:
    bool pointerDown() const { return down_; }          // went down this frame
    bool pointerHeld() const { return held_; }          // is down ("Fire1")
    bool pointerUp() const { return up_; }              // went up this frame
    Vec2 pointerPosition() const { return position_; }  // screen pixels, origin top-left
    /// The press key (Space, Enter, a gamepad's south button) went down and no focused
    /// widget took it: the game's own tap.
    bool spaceDown() const { return submit_ && !submitTaken_; }
    /// The press key went down this frame, whoever takes it.
    bool submitDown() const { return submit_; }
    bool backDown() const { return back_; }  // Escape, Backspace, a gamepad's east button
    NavigationMove navigation() const { return navigation_; }
    /// Pages to scroll lists by this frame (Page Down, the mouse wheel towards the player,
    /// a gamepad's right stick down: positive).
    float scrollPages() const { return scroll_; }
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
    void pressSubmit() { submit_ = true; }
    void pressSpace() { pressSubmit(); }
    void pressBack() { back_ = true; }
    void navigate(NavigationMove move) { navigation_ = move; }
    void scroll(float pages) { scroll_ += pages; }
    /// A focused widget was pressed by this frame's press key; the game must not also tap.
    void takeSubmit() { submitTaken_ = true; }

    /// Clears the this-frame edges; called after every frame.
    void endFrame() {
        down_ = up_ = submit_ = submitTaken_ = back_ = false;
        navigation_ = NavigationMove::None;
        scroll_ = 0;
    }
    void reset() { *this = Input{}; }

private:
    Vec2 position_{};
    bool down_ = false, held_ = false, up_ = false, submit_ = false, submitTaken_ = false, back_ = false;
    NavigationMove navigation_ = NavigationMove::None;
    float scroll_ = 0;
};

}  // namespace engine
