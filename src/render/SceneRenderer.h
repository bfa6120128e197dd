// Draws one engine frame with an SDL renderer: the camera's clear colour, the world's
// sprites and particle effects by sorting order (then depth), every canvas by its sorting
// order in hierarchy order (images, texts, widgets, fade groups), then the immediate-mode
// overlays. The window and the offscreen screenshots share this code.
#pragma once
#include "engine/ImmediateGui.h"
#include "render/RowBands.h"
#include "render/TextRenderer.h"
#include "render/TextureCache.h"
#include "render/VideoOverlay.h"
#include "render/Viewport.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Vertex;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_FRect;

namespace engine {
class Canvas;
class Engine;
class Graphic;
class Image;
class ParticleSystem;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace engine

namespace render {

class SceneRenderer {
public:
    /// With `softwarePath`, turned and resized pictures are drawn by our own code straight
    /// into the target surface given with setSoftwareTarget (SDL's software renderer is slow
    /// at both).
    explicit SceneRenderer(SDL_Renderer* renderer, bool softwarePath = false);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws the current scene into `viewport` of the renderer's output; the rest of the
    /// output is black. Does not present.
    void draw(engine::Engine& engine, const Viewport& viewport);

    struct Stats {
        int sprites = 0, particles = 0, graphics = 0, texts = 0;
        long turnedPixels = 0;  // drawn by our own turned drawing
        int uprightBlends = 0;  // upright copies blended by our own code, not SDL's
        int backgroundRows = 0;  // filled with the camera's colour: the first picture leaves room
        int backgroundPartRows = 0;  // of those, filled only beside what the first picture covers
        long barPixels = 0;      // of a one-colour bar, left undrawn by the world under it
    };
    /// What the last draw() drew.
    const Stats& stats() const { return stats_; }
    /// Where texts and buttons landed in the last draw(), in output pixels, kept when asked
    /// for: what the layout checks measure.
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;  // centre and size
    };
    /// `order` counts what was recorded in this draw: a larger one was drawn later, on top.
    struct DrawnText {
        const engine::Text* text;
        Box box, element;
        bool wordBroken;
        int order = 0;
        /// The size the letters were drawn at, of the text's own font size (1: not shrunk).
        float sizeShare = 1;
    };
    struct DrawnButton {
        const engine::GameObject* object;
        Box box;
        int order = 0;
    };
    /// A picture at least half opaque: what was drawn before it inside `box` is dimmed by
    /// `alpha`, and from 0.95 cannot be seen.
    struct DrawnCover {
        Box box;
        int order = 0;
        float alpha = 1;
    };
    void recordLayout(bool on) { recordLayout_ = on; }
    void turnOnePixelAtATime(bool on) { onePixelAtATime_ = on; }
    /// Every pixel of a turned picture drawn, none skipped where a picture is clear or a
    /// later one covers it, and the camera's colour under a turned background (the same
    /// picture, slower): to compare.
    void drawEveryPixel(bool on) { drawEveryPixel_ = on; }
    /// Upright pictures and texts blended by SDL's own blits (the same bytes, slower): to compare.
    void blendThroughSdl(bool on) { sdlBlits_ = on; }
    const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }
    const std::vector<DrawnButton>& drawnButtons() const { return drawnButtons_; }
    const std::vector<DrawnCover>& drawnCovers() const { return drawnCovers_; }
    /// The 32-bit surface the software renderer draws into; null turns the path off.
    void setSoftwareTarget(SDL_Surface* surface) { target_ = surface; }
    TextureCache& textures() { return textures_; }
    const VideoOverlay& video() const { return video_; }
    TextRenderer& texts() { return texts_; }
    /// A text outline's colour: black or white, the one with the larger contrast ratio to `text`.
    static engine::Color outlineColourFor(engine::Color text);

private:
    // World to viewport pixels for the frame being drawn.
    struct Projection {
        float cx = 0, cy = 0, ppu = 100, halfW = 0, halfH = 0;
        engine::Vec2 toScreen(float wx, float wy) const { return {(wx - cx) * ppu + halfW, halfH - (wy - cy) * ppu}; }
    };
    // A textured quad: centre and size in pixels, turned counter-clockwise by degrees, the
    // source fraction [u0,u1]x[v0,v1] of the texture.
    struct Quad {
        float x, y, w, h, degrees = 0;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    struct WorldItem {
        int order;
        float z;
        std::size_t seq;
        const engine::SpriteRenderer* sprite;
        const engine::ParticleSystem* particles;
    };

    /// Pictures that become visible together are decoded together, in parallel; those not
    /// shown yet, in the background.
    void prefetchPictures(engine::Engine& engine);
    /// A world point within `worldReach` of it lies in the viewport.
    bool onScreen(engine::Vec2 worldCentre, float worldReach) const;
    /// Fills the viewport with `background` where the first picture leaves room, then draws
    /// the world's sprites and particles.
    void drawWorld(engine::Engine& engine, engine::Color background);
    /// Where a sprite lands in the viewport; none when wholly outside it.
    std::optional<Quad> spriteQuad(const engine::SpriteRenderer& r) const;
    /// Per viewport row, the pixels [from, to) the item certainly hides: an opaque picture,
    /// upright (every pixel or none) or turned by our own drawing.
    void coveredSpans(const WorldItem& item);
    /// The camera's colour where coveredSpans left room.
    void fillUncovered(engine::Color background);
    void drawSprite(const engine::SpriteRenderer& r);
    void drawParticles(const engine::ParticleSystem& ps);
    void drawCanvas(engine::Canvas& canvas, double realTime);
    void drawGraphic(const engine::Graphic& g, float canvasScale, double realTime);
    /// Draws a text in the rect (centre and size in pixels); returns the text's drawn width.
    /// With `halo`, also the text's halo for its outline (null without one).
    const CachedTexture* textTexture(const engine::Text& t, const std::string& value, float canvasScale,
                                     const CachedTexture** halo = nullptr);
    static int haloPx(const engine::Text& t, float pxPerRef);
    /// The outline under a shape: its halo texture in the outline colour.
    void drawHalo(const CachedTexture& halo, const CachedTexture& shape, Quad q, engine::Color colour);
    /// An icon's halo, made once from its pixels; null where they are not kept (then the
    /// outline is drawn from shifted copies).
    const CachedTexture* iconHalo(const engine::Sprite& sprite, const CachedTexture& tex, float drawnWidthPx, float widthPx);
    float drawText(const engine::Text& t, const std::string& value, engine::Color colour, float canvasScale);
    void drawWidgetExtras(const engine::Transform& t, float canvasScale, double realTime);
    /// The text's glyphs (or the picture's shape) in the outline colour around where it is drawn, `widthPx` out.
    void drawOutline(const CachedTexture& tex, Quad q, engine::Color text, float widthPx);
    void drawOverlays(engine::Engine& engine);
    void drawFocusFrame(engine::Engine& engine);
    bool drawDirect(const CachedTexture& tex, const Quad& q, engine::Color colour);
    /// An upright blended copy of `src` at `dst` (viewport pixels) by our own blend, with the
    /// bytes SDL would write; false leaves it to SDL. With `clipAfterStretch`, the bytes of
    /// stretching the whole of `src` and then blending the part inside the viewport.
    bool blendUprightHere(const CachedTexture& tex, const SDL_Rect& src, const SDL_FRect& dst, engine::Color colour,
                          bool clipAfterStretch = false);
    /// Where an upright opaque one-texel picture (a bar, a panel) is filled by our own code,
    /// in target pixels (maybe empty); none where SDL draws it.
    std::optional<SDL_Rect> filledRect(const CachedTexture& tex, const Quad& q, engine::Color colour, bool snap) const;
    /// Fills `rect` with the one texel of `tex` times `colour`: the bytes SDL would write.
    void fill(const SDL_Rect& rect, const CachedTexture& tex, engine::Color colour);
    /// Of the one-colour bars the canvases will draw, the largest: the world leaves it undrawn.
    void findBar();
    /// Where an image lands (and its texture); none when it is not drawn.
    std::optional<Quad> imageQuad(const engine::Image& image, const CachedTexture*& tex);
    /// The pixels of each row a turned opaque picture drawn untinted by our own turned drawing hides.
    void turnedCoveredSpans(const Quad& q, engine::Color colour);
    /// How drawDirect turns the quad.
    TransformedDraw turnedDraw(const Quad& q, engine::Color colour) const;
    /// Of the world's sprites, the one whose turned opaque ring covers the most: the items
    /// before it leave that ring undrawn.
    void findCover();
    bool outside(const Quad& q) const;
    void drawQuad(const CachedTexture& tex, const Quad& q, engine::Color colour, bool snap = false);
    /// A turned picture with an opaque middle: `vertex(u, v)` places a texture point on screen.
    template <typename Vertex>
    void drawAroundCore(const CachedTexture& tex, const Vertex& vertex);

    SDL_Renderer* renderer_;
    TextureCache textures_;
    std::map<std::pair<const engine::Sprite*, int>, CachedTexture> iconHalos_;
    TextRenderer texts_;
    VideoOverlay video_;
    Projection proj_;
    Viewport viewport_;
    Stats stats_;
    bool recordLayout_ = false, lastWordBroken_ = false, onePixelAtATime_ = false, drawEveryPixel_ = false, sdlBlits_ = false;
    float lastSizeShare_ = 1;  // of the text textTexture set last
    std::vector<DrawnText> drawnTexts_;
    std::vector<DrawnButton> drawnButtons_;
    std::vector<DrawnCover> drawnCovers_;
    int drawnOrder_ = 0;
    std::vector<WorldItem> items_;
    std::vector<std::pair<int, int>> coveredSpans_;  // per viewport row, what the first item hides
    std::vector<engine::Canvas*> canvases_;
    std::vector<const engine::Transform*> walk_;
    std::vector<const engine::Sprite*> unloaded_, unseen_;
    std::vector<SDL_Vertex> pieceVertices_;  // a picture drawn in parts
    std::vector<int> pieceIndices_;
    std::unique_ptr<RowBands> bands_;                          // software targets only
    TurnedCopy turned_;                                        // the last whole-screen opaque turned picture
    TransformedDraw lastTurn_;                                 // how it was drawn last
    std::shared_ptr<const PremultipliedPixels> turnedSource_;  // its pixels, held while kept
    HiddenRing cover_;                                         // the ring a later world item paints over
    std::size_t coverAt_ = 0;                                  // that item's place in items_
    HiddenRing hidden_;                                        // what the item being drawn may leave
    HiddenRect bar_, hiddenBar_;                               // a bar drawn over the world; while the world is drawn
    bool snap_ = false;                                        // the canvas being drawn is pixel-perfect
    bool softwarePath_ = false;
    SDL_Surface* target_ = nullptr;
    bool direct_ = false;  // this frame draws turned pictures into target_
};

}  // namespace render
