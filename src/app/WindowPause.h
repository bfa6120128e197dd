// When the windowed game stops and starts again: losing the focus (or a gamepad's Start)
// asks for a pause; a ball already thrown lands first, so a pause never cuts a throw; a
// press once the window has the focus again resumes, and that press does nothing else.
#pragma once

class WindowPause {
public:
    /// The longest a pause waits for a throw to land (real seconds).
    static constexpr double LONGEST_THROW_WAIT = 2.0;

    void request(double now) {
        if (!requested_ && !frozen_) requestedAt_ = now;
        requested_ = true;
    }
    /// Called each frame before the game's frame; true while the game must not advance.
    bool update(double now, bool throwInFlight) {
        if (requested_ && !frozen_ && (!throwInFlight || now - requestedAt_ >= LONGEST_THROW_WAIT)) frozen_ = true;
        return frozen_;
    }
    /// A press in the focused window; true when it resumed the game.
    bool press() {
        if (!frozen_) return false;
        frozen_ = requested_ = false;
        return true;
    }
    bool frozen() const { return frozen_; }
    bool pending() const { return requested_ && !frozen_; }

private:
    bool requested_ = false, frozen_ = false;
    double requestedAt_ = 0;
};
