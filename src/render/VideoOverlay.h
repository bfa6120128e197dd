// The rewarded-video player on screen: the clip's current picture over the whole game
// (letterboxed), the seconds left in a badge at the top left and the close button at the top
// right. The picture is uploaded only when the player has moved to a new one, in the layout
// the target takes as it is, so drawing it is a plain copy even on the software path.
#pragma once
#include "render/Viewport.h"

struct SDL_Renderer;
struct SDL_Surface;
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
    /// `softwareTarget` is the surface the software renderer draws into (null on a GPU).
    void draw(engine::Engine& engine, const Viewport& viewport, TextRenderer& texts, const SDL_Surface* softwareTarget = nullptr);
    /// True while a player covers the whole game: nothing under it needs drawing.
    static bool covers(engine::Engine& engine);
    /// True when a player is showing and draw() would draw exactly what it drew last (the
    /// same picture and countdown in the same viewport): that frame need not be drawn again.
    bool wouldDrawTheSame(engine::Engine& engine, const Viewport& viewport) const;
    /// Pictures uploaded so far.
    long uploads() const { return uploads_; }

private:
    void drawControls(engine::Engine& engine, const Viewport& viewport, TextRenderer& texts, int secondsLeft);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    unsigned textureFormat_ = 0;
    int width_ = 0, height_ = 0;
    long serial_ = -1;
    long uploads_ = 0;
    // What the last draw showed; serial -1: nothing.
    long drawnSerial_ = -1;
    int drawnSeconds_ = -1;
    Viewport drawnViewport_{};
};

}  // namespace render
