// Frames drawn into memory with SDL's software renderer: no window or display needed, the
// same drawing code as the window. Used for --screenshot, tests and the draw benchmark.
#pragma once
#include "render/SceneRenderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {
class Engine;
}

namespace render {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(Rgba, Rgba) = default;
};

class OffscreenRenderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    /// Draws the engine's current scene at the size of its screen. False (with a message)
    /// when no picture could be made.
    bool render(engine::Engine& engine, std::string& error);
    /// Writes the last frame as a PNG file.
    bool savePng(const std::string& file, std::string& error) const;

    int width() const;
    int height() const;
    /// A pixel of the last frame; black outside it.
    Rgba pixel(int x, int y) const;
    /// How many different colours the frame has, counted on a sampling grid.
    int distinctColours(int step = 4) const;
    const SceneRenderer::Stats& stats() const;
    /// The pictures loaded so far; null before the first frame.
    TextureCache* textures() { return scene_ ? &scene_->textures() : nullptr; }
    const VideoOverlay* video() const { return scene_ ? &scene_->video() : nullptr; }
    /// Keeps where texts and buttons land, for the layout checks.
    void recordLayout(bool on) { recordLayout_ = on; }
    /// Turned pictures one pixel at a time (the same picture, slower): for comparing.
    void turnOnePixelAtATime(bool on) { onePixelAtATime_ = on; }
    /// See SceneRenderer::drawEveryPixel.
    void drawEveryPixel(bool on) { drawEveryPixel_ = on; }
    /// See SceneRenderer::blendThroughSdl.
    void blendThroughSdl(bool on) { sdlBlits_ = on; }
    const std::vector<SceneRenderer::DrawnText>& drawnTexts() const;
    const std::vector<SceneRenderer::DrawnButton>& drawnButtons() const;
    const std::vector<SceneRenderer::DrawnCover>& drawnCovers() const;

private:
    bool resize(int w, int h, std::string& error);
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    SceneRenderer::Stats noStats_;
    bool recordLayout_ = false;
    bool onePixelAtATime_ = false, drawEveryPixel_ = false, sdlBlits_ = false;
};

}  // namespace render
