// The rewarded-video player on screen: the clip's current picture over the whole game
// (letterboxed), the seconds left in a badge at the top left and the close button at the top
// right. The picture is uploaded only when the player has moved to a new one.
#pragma once
#include "render/Viewport.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Engine;
}

namespace render {

class TextRenderer;

class VideoOverlay {
public:
    explicit VideoOverlay(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~VideoOverlay();
    VideoOverlay(const VideoOverlay&) = delete;
    VideoOverlay& operator=(const VideoOverlay&) = delete;

    /// Draws the player if one is showing; the renderer's viewport is the game's rectangle.
    void draw(engine::Engine& engine, const Viewport& viewport, TextRenderer& texts);
    /// True while a player covers the whole game: nothing under it needs drawing.
    static bool covers(engine::Engine& engine);
    /// Pictures uploaded so far.
    long uploads() const { return uploads_; }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    long serial_ = -1;
    long uploads_ = 0;
};

}  // namespace render
