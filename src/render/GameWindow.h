// The game's window: opens it (portrait 540x960 by default, resizable, full screen on
// request or with F11), turns SDL events into the engine's input, keeps the engine's screen
// equal to the game's rectangle inside the window, and draws and presents frames.
//
// Input: the left mouse button (and touch, which SDL turns into the mouse) is the primary
// pointer; Space and Enter press the focused widget (or tap the game); arrows and Tab move
// the focus; Page Up and Down and the wheel scroll lists; Pause or P pauses; Escape and Backspace are the back key; typing goes into the
// focused input field (Backspace erases there, Enter ends typing, Tab goes on to the next widget). Gamepads: see Gamepads.h.
#pragma once
#include "render/Gamepads.h"
#include "render/SceneRenderer.h"
#include "render/Viewport.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {
class Engine;
}

namespace render {

/// Where the window is on the desktop, in window coordinates.
struct WindowPlacement {
    bool placed = false;  // false: centred on the first display
    int x = 0, y = 0;
    int width = 540, height = 960;
    bool fullscreen = false;
};

struct WindowOptions {
    std::string title = "Vantro Wheel";
    /// The window class desktops group windows by and match to vantro-wheel.desktop.
    std::string windowClass = "vantro-wheel";
    WindowPlacement placement;
    std::string iconFile;  // PNG; "" keeps the desktop's default
};

/// What the application must hear about after a batch of events.
struct WindowEvents {
    bool quit = false;            // the window was closed
    bool focusLost = false;       // the player switched away or minimised
    bool focusGained = false;     // and came back
    bool pauseRequested = false;  // a gamepad's Start, the Pause or P key
    bool pressed = false;         // a key, mouse button or gamepad button went down
};

class GameWindow {
public:
    static constexpr int MIN_WIDTH = 180, MIN_HEIGHT = 320;  // window coordinates
    static constexpr float WHEEL_PAGES = 0.25f;              // list pages per notch of the mouse wheel
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    /// Opens the window and its renderer (a GPU one when there is one, else our software path).
    bool open(const WindowOptions& options, std::string& error);
    /// Handles every pending event; updates the engine's input and screen size.
    WindowEvents pollEvents(engine::Engine& engine);
    /// Draws the engine's scene and shows it.
    void drawAndPresent(engine::Engine& engine);
    /// Frames drawAndPresent has presented so far (it skips those that would show the same).
    long presents() const { return presents_; }
    /// Waits for the display's refresh when presenting, or not.
    void setVSync(bool on);
    void toggleFullscreen();
    bool fullscreen() const;
    const Viewport& viewport() const { return viewport_; }
    /// Where the window is now; its windowed place and size while it is full screen.
    WindowPlacement placement() const;
    /// While paused, presses only resume (they reach neither the game nor the widgets) and
    /// each frame is shown under a pause veil.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    size_t gamepadsConnected() const { return gamepads_ ? gamepads_->connected() : 0; }
    /// The renderer's name ("opengl", "software", ...).
    std::string rendererName() const;
    /// What draws the frames and why, for the log.
    const std::string& rendererDescription() const { return rendererDescription_; }
    /// Frames are drawn by our software path onto the window's surface.
    bool softwarePath() const { return softwarePath_; }
    SDL_Window* sdlWindow() const { return window_; }

private:
    void handle(const SDL_Event& e, engine::Engine& engine, WindowEvents& out);
    void handleKey(const SDL_Event& e, engine::Engine& engine, WindowEvents& out);
    void applyClassHints(const WindowOptions& o);
    void applyIcon(const std::string& file);
    WindowPlacement visiblePlacement(WindowPlacement wanted) const;
    void rememberWindowedPlacement();
    void drawPauseVeil();
    void updateViewport(engine::Engine& engine);
    engine::Vec2 toScreen(int windowX, int windowY) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    Viewport viewport_;
    float pixelsPerPoint_ = 1;  // output pixels per window coordinate (high-DPI screens)
    bool videoStarted_ = false;
    bool vsync_ = true;
    bool paused_ = false;
    bool presentedPaused_ = false;  // whether the last frame presented had the pause veil
    bool mustPresent_ = false;      // the window was uncovered: draw the next frame whatever it shows
    long presents_ = 0;
    WindowPlacement windowed_;
    std::unique_ptr<Gamepads> gamepads_;
    bool softwarePath_ = false;
    std::string rendererDescription_;
};

}  // namespace render
