/*
 * Draws the engine's scene into a surface in memory and lets callers save or inspect the result.
 * render() has resize() match the surface to the engine's screen, hands the drawing switches to
 * the scene renderer and draws. The surface, the renderer drawing on it and the scene using that
 * renderer are made in this order and released in reverse. The reading methods work on the surface
 * or scene as the last render() left it.
 */
#include "render/OffscreenRenderer.h"

#include "engine/Engine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unordered_set>

namespace render {

OffscreenRenderer::OffscreenRenderer() = default;

OffscreenRenderer::~OffscreenRenderer() {
    scene_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// An unchanged size keeps the scene, and with it the pictures it has loaded; a new size builds all
// three objects again.
bool OffscreenRenderer::resize(int w, int h, std::string& error) {
    if (surface_ && surface_->w == w && surface_->h == h) return true;
    scene_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // Cleared so that the check below also catches a surface that could not be made, in which case
    // no new renderer is assigned.
    renderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        error = std::string("could not make an offscreen picture: ") + SDL_GetError();
        return false;
    }
    scene_ = std::make_unique<SceneRenderer>(renderer_, true);
    scene_->setSoftwareTarget(surface_);
    return true;
}

bool OffscreenRenderer::render(engine::Engine& engine, std::string& error) {
    const auto& screen = engine.screen();
    // Accepts 1 to 16384 pixels a side, checked before any surface is asked for.
    if (screen.width <= 0 || screen.height <= 0 || screen.width > 16384 || screen.height > 16384) {
        error = "the screen has no usable size";
        return false;
    }
    if (!resize(screen.width, screen.height, error)) return false;
    // Set again for each frame, because resize() may just have made a new scene that knows nothing
    // of the switches stored here.
    scene_->recordLayout(recordLayout_);
    scene_->turnOnePixelAtATime(onePixelAtATime_);
    scene_->drawEveryPixel(drawEveryPixel_);
    scene_->blendThroughSdl(sdlBlits_);
    scene_->draw(engine, Viewport{0, 0, screen.width, screen.height});
    SDL_RenderFlush(renderer_);  // drawing is batched; the surface is complete only now
    return true;
}

bool OffscreenRenderer::savePng(const std::string& file, std::string& error) const {
    if (!surface_) {
        error = "nothing was drawn yet";
        return false;
    }
    if (IMG_SavePNG(surface_, file.c_str()) != 0) {
        error = "could not write " + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

int OffscreenRenderer::width() const { return surface_ ? surface_->w : 0; }
int OffscreenRenderer::height() const { return surface_ ? surface_->h : 0; }

Rgba OffscreenRenderer::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 255};
    // Rows are found through pitch, in bytes, since a row may be longer than its pixels.
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
    Uint8 r, g, b, a;
    SDL_GetRGBA(row[x], surface_->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Looks at every step-th pixel both ways: with step 4, a row 10 wide is read at x = 0, 4 and 8.
// Colours that fall between the samples are not counted.
int OffscreenRenderer::distinctColours(int step) const {
    if (!surface_ || step <= 0) return 0;
    std::unordered_set<Uint32> seen;
    for (int y = 0; y < surface_->h; y += step) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
        // Alpha is forced to 255, so pixels that differ only in alpha count as one colour.
        for (int x = 0; x < surface_->w; x += step) seen.insert(row[x] | 0xFF000000u);
    }
    return static_cast<int>(seen.size());
}

// The result refers into the scene when there is one, so it does not outlive a render() at another
// size.
const SceneRenderer::Stats& OffscreenRenderer::stats() const { return scene_ ? scene_->stats() : noStats_; }

const std::vector<SceneRenderer::DrawnText>& OffscreenRenderer::drawnTexts() const {
    // Static, so the returned reference stays valid when there is no scene to ask.
    static const std::vector<SceneRenderer::DrawnText> none;
    return scene_ ? scene_->drawnTexts() : none;
}

const std::vector<SceneRenderer::DrawnButton>& OffscreenRenderer::drawnButtons() const {
    static const std::vector<SceneRenderer::DrawnButton> none;
    return scene_ ? scene_->drawnButtons() : none;
}

const std::vector<SceneRenderer::DrawnCover>& OffscreenRenderer::drawnCovers() const {
    static const std::vector<SceneRenderer::DrawnCover> none;
    return scene_ ? scene_->drawnCovers() : none;
}

}  // namespace render
