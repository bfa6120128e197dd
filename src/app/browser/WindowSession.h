// The game in the browser's canvas, one frame at a time: the window and its renderer, the
// sound device, focus as pause and resume, the frame counter. The browser drives it from
// its animation callback (the desktop's own loop, app/WindowLoop.cpp, adds the window's
// placement and the pause screen, which a page does not need).
#pragma once
#include "render/GameWindow.h"
#include "render/MixerDevice.h"
#include "render/Screenshots.h"

#include <string>

class Application;

class WindowSession {
public:
    /// A frame longer than this (a stall, a breakpoint, a hidden tab) counts as this long,
    /// so the game never jumps ahead by seconds at once.
    static constexpr double LONGEST_FRAME = 0.25;  // seconds

    explicit WindowSession(Application& app);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    /// Opens the window and the sound device; false with `error` when no window opened.
    bool open(std::string& error);
    /// Events in, one frame of `seconds`, drawn and shown. False when the run should end
    /// (the window closed, the game quit, or --frames/--seconds ran out).
    bool frame(double seconds);
    /// The game asks to pause (the player switched away) or to resume.
    void setPaused(bool paused);
    /// Ends an opened run: the application quits and the sound device is let go. The exit status.
    int finish();
    /// Frames per second the run wants held by waiting, 0 for as fast as presenting allows.
    int targetFrameRate() const;

private:
    Application& app_;
    render::GameWindow window_;
    render::MixerDevice mixer_;
    render::Screenshots shots_;
    long frames_ = 0;
    bool paused_ = false;
    bool homeShown_ = false;
    bool opened_ = false;
    bool finished_ = false;
};
