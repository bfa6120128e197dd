// The game's window: opens it (portrait 540x960 by default, resizable, full screen on
// request or with F11), turns SDL events into the engine's input, keeps the engine's screen
// equal to the game's rectangle inside the window, and draws and presents frames.
//
// Input: the left mouse button (and touch, which SDL turns into the mouse) is the primary
// pointer; Space; Escape and Backspace are the back key; typing goes into the focused input
// field (Backspace erases there, Enter ends typing).
#pragma once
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

struct WindowOptions {
    std::string title = "Vantro Wheel";
    int width = 540, height = 960;
    bool fullscreen = false;
};

/// What the application must hear about after a batch of events.
struct WindowEvents {
    bool quit = false;         // the window was closed
    bool focusLost = false;    // the player switched away or minimised
    bool focusGained = false;  // and came back
};

class GameWindow {
public:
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
    /// Waits for the display's refresh when presenting, or not.
    void setVSync(bool on);
    void toggleFullscreen();
    bool fullscreen() const;
    const Viewport& viewport() const { return viewport_; }
    /// The renderer's name ("opengl", "software", ...).
    std::string rendererName() const;
    /// What draws the frames and why, for the log.
    const std::string& rendererDescription() const { return rendererDescription_; }
    /// Frames are drawn by our software path onto the window's surface.
    bool softwarePath() const { return softwarePath_; }
    SDL_Window* sdlWindow() const { return window_; }

private:
    void handle(const SDL_Event& e, engine::Engine& engine, WindowEvents& out);
    void updateViewport(engine::Engine& engine);
    engine::Vec2 toScreen(int windowX, int windowY) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    Viewport viewport_;
    float pixelsPerPoint_ = 1;  // output pixels per window coordinate (high-DPI screens)
    bool videoStarted_ = false;
    bool vsync_ = true;
    bool softwarePath_ = false;
    std::string rendererDescription_;
};

}  // namespace render
