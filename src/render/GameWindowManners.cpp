// How the game's window behaves on a desktop: its class and icon, the place and size it
// comes back to, and the veil over a paused game.
#include "render/GameWindow.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

namespace render {

namespace {
// How much of the window must lie on a display for its remembered place to be kept.
constexpr int VISIBLE_PART = 64;  // window coordinates
}  // namespace

void GameWindow::applyClassHints(const WindowOptions& o) {
    // SDL reads the class for X11 and the app id for Wayland from these; a value the
    // person set themselves wins.
    setenv("SDL_VIDEO_X11_WMCLASS", o.windowClass.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.windowClass.c_str(), 0);
    SDL_SetHint(SDL_HINT_APP_NAME, o.title.c_str());
}

void GameWindow::applyIcon(const std::string& file) {
    if (file.empty()) return;
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) {
        engine::Log::line("No window icon: " + file + ": " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

WindowPlacement GameWindow::visiblePlacement(WindowPlacement p) const {
    p.width = std::max(p.width, MIN_WIDTH);
    p.height = std::max(p.height, MIN_HEIGHT);
    if (!p.placed) return p;
    // A display unplugged since, or a changed layout, must not leave the window out of reach.
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(d, &b) != 0) continue;
        const int overlapW = std::min(p.x + p.width, b.x + b.w) - std::max(p.x, b.x);
        const int overlapH = std::min(p.y + p.height, b.y + b.h) - std::max(p.y, b.y);
        if (overlapW >= VISIBLE_PART && overlapH >= VISIBLE_PART) {
            // Too tall for that display (the title bar off the top): shrink to fit.
            p.height = std::min(p.height, b.h);
            p.width = std::min(p.width, b.w);
            p.y = std::max(p.y, b.y);
            return p;
        }
    }
    p.placed = false;
    return p;
}

void GameWindow::rememberWindowedPlacement() {
    if (!window_ || fullscreen()) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    windowed_.placed = true;
}

WindowPlacement GameWindow::placement() const {
    WindowPlacement p = windowed_;
    if (window_ && !fullscreen() && !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) {
        SDL_GetWindowPosition(window_, &p.x, &p.y);
        SDL_GetWindowSize(window_, &p.width, &p.height);
        p.placed = true;
    }
    p.fullscreen = fullscreen();
    return p;
}

void GameWindow::drawPauseVeil() {
    // A dimmed frame and the pause sign: no words, so every language reads it.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 8, 10, 24, 150);
    SDL_RenderFillRect(renderer_, nullptr);
    const Viewport& v = viewport_;
    const int unit = std::max(4, std::min(v.width, v.height) / 16);
    const int cx = v.x + v.width / 2, cy = v.y + v.height / 2;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 120);
    const SDL_Rect disc{cx - unit * 3, cy - unit * 3, unit * 6, unit * 6};
    SDL_RenderFillRect(renderer_, &disc);
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 235);
    const SDL_Rect bars[2] = {{cx - unit * 3 / 2, cy - unit * 2, unit, unit * 4}, {cx + unit / 2, cy - unit * 2, unit, unit * 4}};
    SDL_RenderFillRects(renderer_, bars, 2);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
}

}  // namespace render
