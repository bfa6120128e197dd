#include "render/SceneRenderer.h"

#include "render/Halo.h"
#include "render/UprightBlit.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/UI.h"
#include "engine/Widgets.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace render {

namespace {
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Angles within this of a whole turn draw as plain blits, which the software renderer does
// much faster than triangles.
constexpr float STRAIGHT_DEGREES = 0.05f;
constexpr int SHRINK_STEPS = 8;       // 15/16 each: down to about 60% of the size
constexpr int MIN_TEXT_PERCENT = 60;  // the smallest a text is drawn to fit, of its size
constexpr float PI = std::numbers::pi_v<float>;

// A picture covering at least this share of the viewport keeps its turned pixels.
constexpr float KEPT_TURN_COVERAGE = 0.5f;
// Pictures with an opaque middle covering at least this share of the viewport are drawn in
// two parts, the middle without blending.
constexpr float CORE_MIN_SHARE = 0.1f;
// Turns smaller than this since the kept pixels were made are not drawn anew.
constexpr float KEPT_TURN_DEGREES = 0.1f;

// The same draw but for a turn of less than KEPT_TURN_DEGREES.
bool nearlySameTurn(const TransformedDraw& kept, const TransformedDraw& now) {
    return kept.cx == now.cx && kept.cy == now.cy && kept.width == now.width && kept.height == now.height && kept.u0 == now.u0 &&
           kept.u1 == now.u1 && kept.v0 == now.v0 && kept.v1 == now.v1 && kept.tint == now.tint && kept.hidden == now.hidden &&
           kept.hiddenRect == now.hiddenRect &&
           std::fabs(std::remainder(kept.degrees - now.degrees, 360.0f)) < KEPT_TURN_DEGREES;
}

bool straight(float degrees) {
    float d = std::fmod(std::fabs(degrees), 360.0f);
    return d < STRAIGHT_DEGREES || d > 360.0f - STRAIGHT_DEGREES;
}

TextAlignment alignmentOf(const engine::Text& t) {
    return t.alignment == engine::TextAlign::Left    ? TextAlignment::Left
           : t.alignment == engine::TextAlign::Right ? TextAlignment::Right
                                                     : TextAlignment::Center;
}

// How much a turn about x or y flattens the picture, as the orthographic camera sees it.
float tilt(float degrees) { return std::cos(degrees * PI / 180.0f); }

class Painter : public engine::GuiPainter {
public:
    Painter(SDL_Renderer* r, TextRenderer& texts, const Viewport& v) : r_(r), texts_(texts), v_(v) {}
    void label(const engine::ScreenRect& rect, const std::string& text, engine::Color c, int fontSize) override {
        const CachedTexture* t = texts_.get(text, fontSize, false, 0, TextAlignment::Left);
        if (!t) return;
        SDL_SetTextureColorMod(t->texture, byte(c.r), byte(c.g), byte(c.b));
        SDL_SetTextureAlphaMod(t->texture, byte(c.a));
        // Cut at the rect's width; a line may hang below its rect (glyphs reach past the size).
        SDL_Rect src{0, 0, std::min(t->width, static_cast<int>(std::ceil(rect.width))), t->height};
        SDL_Rect dst{static_cast<int>(rect.x), static_cast<int>(rect.y), src.w, src.h};
        if (src.w > 0 && src.h > 0) SDL_RenderCopy(r_, t->texture, &src, &dst);
    }
    int screenWidth() const override { return v_.width; }
    int screenHeight() const override { return v_.height; }

private:
    SDL_Renderer* r_;
    TextRenderer& texts_;
    const Viewport& v_;
};
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, bool softwarePath)
    : renderer_(renderer), textures_(renderer, softwarePath), texts_(renderer, softwarePath), video_(renderer), softwarePath_(softwarePath) {
    if (softwarePath) bands_ = std::make_unique<RowBands>();
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, t] : iconHalos_) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        if (t.surface) SDL_FreeSurface(t.surface);
    }
}

void SceneRenderer::draw(engine::Engine& engine, const Viewport& viewport) {
    stats_ = {};
    drawnTexts_.clear();
    drawnButtons_.clear();
    drawnCovers_.clear();
    drawnOrder_ = 0;
    viewport_ = viewport;
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    direct_ = softwarePath_ && target_ && target_->format->BytesPerPixel == 4 && target_->w == outW && target_->h == outH &&
              (target_->format->format == SDL_PIXELFORMAT_ARGB8888 || target_->format->format == SDL_PIXELFORMAT_RGB888);
    // The bars only: the camera's colour fills the game's rectangle anyway.
    if (viewport.x > 0 || viewport.y > 0 || viewport.width < outW || viewport.height < outH || !engine.mainCamera()) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }

    SDL_Rect vp{viewport.x, viewport.y, viewport.width, viewport.height};
    SDL_RenderSetViewport(renderer_, &vp);
    SDL_Rect clip{0, 0, viewport.width, viewport.height};
    SDL_RenderSetClipRect(renderer_, &clip);

    // A video player hides the whole game: drawing what is under it would be wasted.
    engine::Camera* cam = VideoOverlay::covers(engine) ? nullptr : engine.mainCamera();
    if (cam) {
        engine::Vec3 c = cam->transform().position();
        proj_.cx = c.x;
        proj_.cy = c.y;
        proj_.ppu = static_cast<float>(viewport.height) / (2.0f * std::max(cam->orthographicSize, 0.001f));
        proj_.halfW = static_cast<float>(viewport.width) * 0.5f;
        proj_.halfH = static_cast<float>(viewport.height) * 0.5f;
        prefetchPictures(engine);
        canvases_.clear();
        // Only a root holds a canvas that is drawn: the cheap test first, over every object.
        for (auto& o : engine.scene().objects())
            if (!o->transform().parent())
                if (auto* cv = o->getComponent<engine::Canvas>(); cv && o->activeInHierarchy() && cv->enabled()) canvases_.push_back(cv);
        std::stable_sort(canvases_.begin(), canvases_.end(),
                         [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        findBar();
        drawWorld(engine, cam->backgroundColor);

        const double now = engine.time().realtimePrecise();
        for (engine::Canvas* cv : canvases_) drawCanvas(*cv, now);
        drawFocusFrame(engine);
    }
    if (!VideoOverlay::covers(engine)) drawOverlays(engine);
    video_.draw(engine, viewport, texts_, softwarePath_ ? target_ : nullptr);
    texts_.endFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
}

bool SceneRenderer::outside(const Quad& q) const {
    // Wholly outside the viewport: its bounding circle is enough to tell.
    const float reach = 0.5f * std::hypot(q.w, q.h);
    return q.x + reach < 0 || q.y + reach < 0 || q.x - reach > static_cast<float>(viewport_.width) ||
           q.y - reach > static_cast<float>(viewport_.height);
}

void SceneRenderer::drawQuad(const CachedTexture& tex, const Quad& q, engine::Color colour, bool snap) {
    if (!tex.texture || colour.a <= 0.002f || q.w == 0 || q.h == 0) return;
    const bool flipX = q.w < 0, flipY = q.h < 0;
    const float w = std::fabs(q.w), h = std::fabs(q.h);
    if (outside(q)) return;
    if (direct_ && tex.premultiplied && drawDirect(tex, q, colour)) return;
    const bool blend = !tex.opaque || colour.a < 0.999f;
    SDL_SetTextureBlendMode(tex.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);

    if (straight(q.degrees) && !flipX && !flipY) {
        SDL_SetTextureColorMod(tex.texture, byte(colour.r), byte(colour.g), byte(colour.b));
        SDL_SetTextureAlphaMod(tex.texture, byte(colour.a));
        SDL_FRect dst{q.x - w * 0.5f, q.y - h * 0.5f, w, h};
        if (snap) dst = {std::round(dst.x), std::round(dst.y), std::round(dst.w), std::round(dst.h)};
        const bool whole = q.u0 == 0 && q.v0 == 0 && q.u1 == 1 && q.v1 == 1;
        const SDL_Rect src = whole ? SDL_Rect{0, 0, tex.width, tex.height}
                                   : SDL_Rect{static_cast<int>(q.u0 * static_cast<float>(tex.width)),
                                              static_cast<int>(q.v0 * static_cast<float>(tex.height)),
                                              std::max(1, static_cast<int>((q.u1 - q.u0) * static_cast<float>(tex.width))),
                                              std::max(1, static_cast<int>((q.v1 - q.v0) * static_cast<float>(tex.height)))};
        if (blend && blendUprightHere(tex, src, dst, colour)) return;
        if (!blend) {
            if (const std::optional<SDL_Rect> filled = filledRect(tex, q, colour, snap)) {
                fill(*filled, tex, colour);
                return;
            }
        }
        SDL_RenderCopyF(renderer_, tex.texture, whole ? nullptr : &src, &dst);
        return;
    }

    // Turned or mirrored: two triangles; the colour rides on the vertices.
    SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex.texture, 255);
    const float a = -q.degrees * PI / 180.0f;  // screen y points down
    const float cs = std::cos(a), sn = std::sin(a);
    const SDL_Color c{byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a)};
    const float hx = w * 0.5f, hy = h * 0.5f;
    const float us[2] = {flipX ? q.u1 : q.u0, flipX ? q.u0 : q.u1};
    const float vs[2] = {flipY ? q.v1 : q.v0, flipY ? q.v0 : q.v1};
    // A texture point (u, v) of the picture, where it lands on screen.
    auto vertex = [&](float u, float v) {
        const float px = -hx + (u - us[0]) / (us[1] - us[0]) * w, py = -hy + (v - vs[0]) / (vs[1] - vs[0]) * h;
        return SDL_Vertex{{q.x + px * cs - py * sn, q.y + px * sn + py * cs}, c, {u, v}};
    };
    const bool whole = q.u0 == 0 && q.v0 == 0 && q.u1 == 1 && q.v1 == 1;
    if (blend && colour.a >= 0.999f && !tex.core.empty() && whole && w * h >= CORE_MIN_SHARE * static_cast<float>(viewport_.width * viewport_.height)) {
        drawAroundCore(tex, vertex);
        return;
    }
    const SDL_Vertex v[4] = {vertex(us[0], vs[0]), vertex(us[1], vs[0]), vertex(us[1], vs[1]), vertex(us[0], vs[1])};
    static constexpr int INDICES[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex.texture, v, 4, INDICES, 6);
}

template <typename Vertex>
void SceneRenderer::drawAroundCore(const CachedTexture& tex, const Vertex& vertex) {
    // The opaque middle replaces what is under it; the rest is blended. The parts are cells of
    // one grid, so neighbours share whole edges (no T-junctions to leave cracks) and each
    // pixel is drawn once, as by the whole picture.
    const UvRect o = tex.core.outer, h = tex.core.hole;
    std::vector<float> us{0, o.u0, o.u1, 1}, vs{0, o.v0, o.v1, 1};
    if (!h.empty()) {
        us = {0, o.u0, h.u0, h.u1, o.u1, 1};
        vs = {0, o.v0, h.v0, h.v1, o.v1, 1};
    }
    const std::size_t n = us.size();
    pieceVertices_.clear();
    for (float v : vs)
        for (float u : us) pieceVertices_.push_back(vertex(u, v));
    for (const bool opaque : {false, true}) {
        pieceIndices_.clear();
        for (std::size_t j = 0; j + 1 < n; ++j)
            for (std::size_t i = 0; i + 1 < n; ++i) {
                const bool inOuter = i >= 1 && i + 2 < n && j >= 1 && j + 2 < n;
                const bool inHole = !h.empty() && i == 2 && j == 2;
                if ((inOuter && !inHole) != opaque) continue;
                const int a = static_cast<int>(j * n + i), b = a + 1, c = a + static_cast<int>(n) + 1, d = a + static_cast<int>(n);
                for (int k : {a, b, c, a, c, d}) pieceIndices_.push_back(k);
            }
        SDL_SetTextureBlendMode(tex.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, tex.texture, pieceVertices_.data(), static_cast<int>(pieceVertices_.size()), pieceIndices_.data(),
                           static_cast<int>(pieceIndices_.size()));
    }
}

bool SceneRenderer::drawDirect(const CachedTexture& tex, const Quad& q, engine::Color colour) {
    const bool whole = q.u0 == 0 && q.v0 == 0 && q.u1 == 1 && q.v1 == 1;
    if (straight(q.degrees) && q.w > 0 && q.h > 0 && whole) {
        // Upright: SDL's own blit is fast at the picture's size, so resize once and keep it.
        const int w = static_cast<int>(std::lround(q.w)), h = static_cast<int>(std::lround(q.h));
        const SDL_FRect at{static_cast<float>(std::lround(q.x - q.w * 0.5f)), static_cast<float>(std::lround(q.y - q.h * 0.5f)),
                           static_cast<float>(w), static_cast<float>(h)};
        // Resized by the same stretch as the kept copy below, and then clipped as it is.
        if ((!tex.opaque || colour.a < 0.999f) && blendUprightHere(tex, {0, 0, tex.width, tex.height}, at, colour, true)) return true;
        const CachedTexture* t = (w == tex.width && h == tex.height) ? &tex : textures_.scaledCopy(tex, w, h);
        if (!t) return false;
        SDL_SetTextureBlendMode(t->texture, !t->opaque || colour.a < 0.999f ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(t->texture, byte(colour.r), byte(colour.g), byte(colour.b));
        SDL_SetTextureAlphaMod(t->texture, byte(colour.a));
        SDL_Rect dst{static_cast<int>(at.x), static_cast<int>(at.y), w, h};
        SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
        return true;
    }
    // Turned or mirrored: our own filtered drawing, after everything queued so far.
    SDL_RenderFlush(renderer_);
    const SDL_Rect clip{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    TransformedDraw d = turnedDraw(q, colour);
    d.hidden = hidden_;
    d.hiddenRect = hiddenBar_;
    // A whole-screen opaque picture turning by less than a tenth of a degree since it was last
    // turned (a paused game, a slow spin) is written again as it was, not turned anew.
    TurnedCopy* keep = nullptr;
    const bool untinted = colour.r >= 1 && colour.g >= 1 && colour.b >= 1 && colour.a >= 1;
    if (tex.premultiplied->opaque && untinted && d.width * d.height >= KEPT_TURN_COVERAGE * static_cast<float>(clip.w * clip.h)) {
        if (turnedSource_ == tex.premultiplied && turned_.valid && nearlySameTurn(turned_.draw, d) && redrawKept(*target_, clip, turned_))
            return true;
        // Keeping costs a copy of the screen: only once the picture has come (nearly) to rest.
        if (turnedSource_ == tex.premultiplied && nearlySameTurn(lastTurn_, d))
            keep = &turned_;
        else
            turned_.valid = false;
        turnedSource_ = tex.premultiplied;
        lastTurn_ = d;
    }
    stats_.turnedPixels += drawTransformed(*target_, clip, *tex.premultiplied, d, bands_.get(), keep);
    return true;
}

bool SceneRenderer::blendUprightHere(const CachedTexture& tex, const SDL_Rect& src, const SDL_FRect& dst, engine::Color colour,
                                     bool clipAfterStretch) {
    if (!direct_ || sdlBlits_ || !tex.surface || !tex.stretched) return false;
    const SDL_Rect vp{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_Rect placed{}, from{};
    const SDL_Rect whole{0, 0, tex.surface->w, tex.surface->h};
    const bool exact = uprightPlace(dst.x, dst.y, dst.w, dst.h, vp, target_->w, target_->h, placed);
    if (placed.w <= 0 || placed.h <= 0 || !SDL_IntersectRect(&src, &whole, &from)) return false;
    const Modulation mod{byte(colour.r), byte(colour.g), byte(colour.b), byte(colour.a)};
    if (placed.w == from.w && placed.h == from.h) {
        SDL_RenderFlush(renderer_);  // after what SDL has queued
        blendUpright(*target_, vp, *tex.surface, from, placed.x, placed.y, mod, onePixelAtATime_);
        ++stats_.uprightBlends;
        return true;
    }
    if (!exact && !clipAfterStretch) return false;
    SDL_Surface* stretched = tex.stretched->of(*tex.surface, from, placed.w, placed.h);
    if (!stretched) return false;
    SDL_RenderFlush(renderer_);
    blendUpright(*target_, vp, *stretched, {0, 0, placed.w, placed.h}, placed.x, placed.y, mod, onePixelAtATime_);
    ++stats_.uprightBlends;
    return true;
}

std::optional<SDL_Rect> SceneRenderer::filledRect(const CachedTexture& tex, const Quad& q, engine::Color colour, bool snap) const {
    // A one-texel opaque picture stretched and tinted without blending is one colour.
    if (!direct_ || sdlBlits_ || !tex.texture || tex.premultiplied || !tex.opaque || !tex.surface || tex.surface->w != 1 ||
        tex.surface->h != 1 || colour.a < 0.999f || !straight(q.degrees) || q.w <= 0 || q.h <= 0 || outside(q))
        return std::nullopt;
    SDL_FRect dst{q.x - q.w * 0.5f, q.y - q.h * 0.5f, q.w, q.h};
    if (snap) dst = {std::round(dst.x), std::round(dst.y), std::round(dst.w), std::round(dst.h)};
    const SDL_Rect vp{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_Rect placed{}, inside{};
    uprightPlace(dst.x, dst.y, dst.w, dst.h, vp, target_->w, target_->h, placed);
    if (placed.w <= 0 || placed.h <= 0) return std::nullopt;
    if (!SDL_IntersectRect(&placed, &vp, &inside)) inside = {};
    return inside;
}

void SceneRenderer::fill(const SDL_Rect& rect, const CachedTexture& tex, engine::Color colour) {
    // The texel times the tint, as SDL's copy divides.
    SDL_RenderFlush(renderer_);
    if (rect.w > 0 && rect.h > 0) {
        const Uint32 texel = *static_cast<const Uint32*>(tex.surface->pixels);
        auto channel = [&](int shift, float tint) { return ((texel >> shift) & 0xFF) * byte(tint) / 255; };
        SDL_FillRect(target_, &rect, 0xFF000000u | (channel(16, colour.r) << 16) | (channel(8, colour.g) << 8) | channel(0, colour.b));
    }
    ++stats_.uprightBlends;
}

void SceneRenderer::findBar() {
    bar_ = {};
    if (!direct_ || drawEveryPixel_) return;
    long largest = 0;
    // The canvases' walk, as drawCanvas walks them, for one-colour bars only.
    for (engine::Canvas* cv : canvases_) {
        walk_.clear();
        walk_.push_back(&cv->transform());
        while (!walk_.empty()) {
            const engine::Transform* t = walk_.back();
            walk_.pop_back();
            const engine::GameObject& o = t->gameObject();
            if (!o.activeSelf() || o.isDestroyed()) continue;
            for (auto& comp : o.components()) {
                auto* image = dynamic_cast<const engine::Image*>(comp.get());
                if (!image || !image->enabled() || image->sprite) continue;
                engine::Color colour = image->color;
                colour.a = image->effectiveAlpha();
                const CachedTexture* tex = nullptr;
                const std::optional<Quad> q = imageQuad(*image, tex);
                const std::optional<SDL_Rect> r = q && tex ? filledRect(*tex, *q, colour, cv->pixelPerfect) : std::nullopt;
                if (r && static_cast<long>(r->w) * r->h > largest) {
                    largest = static_cast<long>(r->w) * r->h;
                    bar_ = {r->x, r->y, r->x + r->w, r->y + r->h};
                }
            }
            const auto& kids = t->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) walk_.push_back(*it);
        }
    }
}

TransformedDraw SceneRenderer::turnedDraw(const Quad& q, engine::Color colour) const {
    TransformedDraw d;
    d.cx = q.x + static_cast<float>(viewport_.x);
    d.cy = q.y + static_cast<float>(viewport_.y);
    d.width = std::fabs(q.w);
    d.height = std::fabs(q.h);
    d.degrees = q.degrees;
    d.u0 = q.w < 0 ? q.u1 : q.u0;
    d.u1 = q.w < 0 ? q.u0 : q.u1;
    d.v0 = q.h < 0 ? q.v1 : q.v0;
    d.v1 = q.h < 0 ? q.v0 : q.v1;
    d.tint = colour;
    d.onePixelAtATime = onePixelAtATime_;
    d.useRings = !drawEveryPixel_;
    return d;
}

void SceneRenderer::findCover() {
    cover_ = {};
    coverAt_ = items_.size();
    if (!direct_ || drawEveryPixel_) return;
    auto area = [](const HiddenRing& r) { return r.empty() ? 0.0f : r.outer * r.outer - r.inner * r.inner; };
    bool turnedBefore = false;  // a picture our own turned drawing draws comes earlier
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const engine::SpriteRenderer* sprite = items_[i].sprite;
        if (!sprite) continue;
        const std::optional<Quad> q = spriteQuad(*sprite);
        const CachedTexture* tex = q ? textures_.get(*sprite->sprite) : nullptr;
        if (!tex || !tex->texture || !tex->premultiplied) continue;
        // Upright pictures are drawn by SDL's blit, whose blend may not replace exactly.
        if (straight(q->degrees) && q->w > 0 && q->h > 0) continue;
        const HiddenRing r = coveredBy(*tex->premultiplied, turnedDraw(*q, sprite->color));
        if (turnedBefore && area(r) > area(cover_)) {
            cover_ = r;
            coverAt_ = i;
        }
        turnedBefore = true;
    }
}

bool SceneRenderer::onScreen(engine::Vec2 worldCentre, float worldReach) const {
    const engine::Vec2 at = proj_.toScreen(worldCentre.x, worldCentre.y);
    const float reach = worldReach * proj_.ppu;
    return at.x + reach >= 0 && at.y + reach >= 0 && at.x - reach <= static_cast<float>(viewport_.width) &&
           at.y - reach <= static_cast<float>(viewport_.height);
}

void SceneRenderer::prefetchPictures(engine::Engine& engine) {
    textures_.collectDecoded();
    unloaded_.clear();
    unseen_.clear();
    for (auto& o : engine.scene().objects()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& comp : o->components()) {
            if (!comp->enabled()) continue;
            const engine::Sprite* s = nullptr;
            bool shown = false;
            if (auto* sr = dynamic_cast<const engine::SpriteRenderer*>(comp.get())) {
                s = sr->sprite;
                if (s && sr->color.a > 0.002f) {
                    const engine::Vec3 p = o->transform().position(), scale = o->transform().lossyScale();
                    shown = onScreen({p.x, p.y}, 0.5f * std::hypot(s->worldWidth() * scale.x, s->worldHeight() * scale.y));
                }
            } else if (auto* im = dynamic_cast<const engine::Image*>(comp.get())) {
                s = im->sprite;
                if (s && im->rect() && im->effectiveAlpha() > 0.002f) {
                    engine::Vec2 centre, size;
                    im->rect()->worldRect(centre, size);
                    shown = onScreen(centre, 0.5f * std::hypot(size.x, size.y));
                }
            } else if (auto* ps = dynamic_cast<const engine::ParticleSystem*>(comp.get())) {
                s = ps->sprite;
                shown = !ps->particles().empty();
            }
            if (s && !textures_.cached(*s)) (shown ? unloaded_ : unseen_).push_back(s);
        }
    }
    // What this frame shows is decoded now, side by side; what it does not show yet (other
    // menus, pictures faded out or off screen) is decoded in the background once a frame has
    // gone by that had nothing to decode, so the first frame of a screen waits for its own only.
    if (!unloaded_.empty())
        textures_.prefetch(unloaded_);
    else if (!unseen_.empty())
        textures_.prefetchLater(unseen_);
}

std::optional<SceneRenderer::Quad> SceneRenderer::spriteQuad(const engine::SpriteRenderer& r) const {
    const engine::Transform& t = r.transform();
    const engine::Vec3 p = t.position(), s = t.lossyScale(), e = t.eulerAngles();
    const engine::Vec2 at = proj_.toScreen(p.x, p.y);
    Quad q{at.x, at.y, r.sprite->worldWidth() * s.x * tilt(e.y) * proj_.ppu, r.sprite->worldHeight() * s.y * tilt(e.x) * proj_.ppu, e.z};
    if (r.flipX) q.w = -q.w;
    if (outside(q)) return std::nullopt;
    return q;
}

void SceneRenderer::coveredSpans(const WorldItem& item) {
    coveredSpans_.assign(static_cast<size_t>(std::max(viewport_.height, 0)), {0, 0});
    if (!item.sprite || item.sprite->color.a < 0.999f) return;
    const std::optional<Quad> q = spriteQuad(*item.sprite);
    if (!q || q->w <= 0 || q->h <= 0) return;
    const CachedTexture* tex = textures_.get(*item.sprite->sprite);
    if (!tex || !tex->texture || !tex->opaque) return;
    if (!straight(q->degrees)) {
        if (direct_ && !drawEveryPixel_ && tex->premultiplied) turnedCoveredSpans(*q, item.sprite->color);
        return;
    }
    const float vw = static_cast<float>(viewport_.width), vh = static_cast<float>(viewport_.height);
    const float left = q->x - q->w * 0.5f, up = q->y - q->h * 0.5f;
    if (left > 0 || up > 0 || left + q->w < vw || up + q->h < vh) return;
    if (direct_) {
        // The software path draws it at whole pixels: the rounded rectangle must cover too.
        const long x = std::lround(left), y = std::lround(up);
        if (x > 0 || y > 0 || x + std::lround(q->w) < viewport_.width || y + std::lround(q->h) < viewport_.height) return;
    }
    std::fill(coveredSpans_.begin(), coveredSpans_.end(), std::pair<int, int>{0, viewport_.width});
}

void SceneRenderer::turnedCoveredSpans(const Quad& q, engine::Color colour) {
    // Our own turned drawing replaces every pixel whose centre lies inside the turned picture
    // (or leaves it to what covers it later): here, each row's pixels whose centres lie a
    // pixel or more inside its edges. Tinted, it is blended.
    if (byte(colour.r) != 255 || byte(colour.g) != 255 || byte(colour.b) != 255 || byte(colour.a) != 255) return;
    constexpr double EDGE_PX = 1;
    const double a = -static_cast<double>(q.degrees) * std::numbers::pi / 180.0, cs = std::cos(a), sn = std::sin(a);
    const double halfW = q.w * 0.5 - EDGE_PX, halfH = q.h * 0.5 - EDGE_PX, width = viewport_.width;
    if (halfW <= 0 || halfH <= 0) return;
    for (int y = 0; y < viewport_.height; ++y) {
        const double dy = y + 0.5 - q.y;
        double lo = -width - q.x, hi = 2 * width - q.x;  // dx from the centre, beyond the row either way
        // -half <= k * dx + c <= half narrows [lo, hi].
        auto within = [&](double k, double c, double half) {
            if (std::fabs(k) < 1e-12) {
                if (std::fabs(c) > half) hi = lo - 1;
                return;
            }
            double x1 = (-half - c) / k, x2 = (half - c) / k;
            if (x1 > x2) std::swap(x1, x2);
            lo = std::max(lo, x1);
            hi = std::min(hi, x2);
        };
        within(cs, dy * sn, halfW);
        within(-sn, dy * cs, halfH);
        if (lo > hi) continue;
        // Pixel i's centre lies at i + 0.5 = q.x + dx.
        const int from = static_cast<int>(std::ceil(std::clamp(q.x + lo - 0.5, 0.0, width)));
        const int to = static_cast<int>(std::floor(std::clamp(q.x + hi - 0.5, -1.0, width - 1))) + 1;
        if (from < to) coveredSpans_[static_cast<size_t>(y)] = {from, to};
    }
}

void SceneRenderer::fillUncovered(engine::Color background) {
    SDL_SetRenderDrawColor(renderer_, byte(background.r), byte(background.g), byte(background.b), 255);
    const int w = viewport_.width, h = static_cast<int>(coveredSpans_.size());
    int run = 0;  // uncovered rows ending before the one looked at
    auto fillRun = [&](int end) {
        if (run == 0) return;
        const SDL_Rect rows{0, end - run, w, run};
        SDL_RenderFillRect(renderer_, &rows);
        stats_.backgroundRows += run;
        run = 0;
    };
    bool flushed = false;
    const Uint32 colour = direct_ ? SDL_MapRGBA(target_->format, byte(background.r), byte(background.g), byte(background.b), 255) : 0;
    for (int y = 0; y < h; ++y) {
        const auto [from, to] = coveredSpans_[static_cast<size_t>(y)];
        if (from >= to) {
            ++run;
            continue;
        }
        fillRun(y);
        if (from == 0 && to == w) continue;
        // Only the software path covers part of a row: the rest of it straight into the target.
        if (!flushed) SDL_RenderFlush(renderer_);
        flushed = true;
        for (const SDL_Rect piece : {SDL_Rect{viewport_.x, viewport_.y + y, from, 1}, SDL_Rect{viewport_.x + to, viewport_.y + y, w - to, 1}})
            if (piece.w > 0) SDL_FillRect(target_, &piece, colour);
        ++stats_.backgroundRows;
        ++stats_.backgroundPartRows;
    }
    fillRun(h);
}

void SceneRenderer::drawWorld(engine::Engine& engine, engine::Color background) {
    items_.clear();
    std::size_t seq = 0;
    for (auto& o : engine.scene().objects()) {
        ++seq;
        if (!o->activeInHierarchy()) continue;
        for (auto& comp : o->components()) {
            if (!comp->enabled()) continue;
            if (auto* sr = dynamic_cast<const engine::SpriteRenderer*>(comp.get())) {
                if (sr->sprite && sr->color.a > 0.002f) items_.push_back({sr->sortingOrder, o->transform().position().z, seq, sr, nullptr});
            } else if (auto* ps = dynamic_cast<const engine::ParticleSystem*>(comp.get())) {
                if (!ps->particles().empty()) items_.push_back({ps->sortingOrder, o->transform().position().z, seq, nullptr, ps});
            }
        }
    }
    // Lower sorting orders first; within one, the farther from the camera (larger z) first.
    std::stable_sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.seq < b.seq;
    });
    // The camera's colour shows only where the first picture leaves room: under an opaque
    // one it would cost a screen of pixels for nothing.
    if (!items_.empty())
        coveredSpans(items_.front());
    else
        coveredSpans_.assign(static_cast<size_t>(std::max(viewport_.height, 0)), {0, 0});
    fillUncovered(background);
    // What is drawn before a turned opaque disc (the wheel) need not be drawn under it.
    findCover();
    hiddenBar_ = bar_;
    stats_.barPixels = static_cast<long>(bar_.x1 - bar_.x0) * (bar_.y1 - bar_.y0);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        hidden_ = i < coverAt_ ? cover_ : HiddenRing{};
        if (items_[i].sprite)
            drawSprite(*items_[i].sprite);
        else
            drawParticles(*items_[i].particles);
    }
    hidden_ = {};
    hiddenBar_ = {};
}

void SceneRenderer::drawSprite(const engine::SpriteRenderer& r) {
    const std::optional<Quad> q = spriteQuad(r);
    if (!q) return;  // before its picture is asked for: it may not be decoded yet
    const CachedTexture* tex = textures_.get(*r.sprite);
    if (!tex) return;
    drawQuad(*tex, *q, r.color);
    ++stats_.sprites;
}

void SceneRenderer::drawParticles(const engine::ParticleSystem& ps) {
    const CachedTexture* tex = ps.sprite ? textures_.get(*ps.sprite) : nullptr;
    if (!tex) tex = &textures_.particle();
    for (const auto& p : ps.particles()) {
        // Fades out and shrinks a little over its life.
        float left = p.life > 0 ? std::clamp(1.0f - p.age / p.life, 0.0f, 1.0f) : 0.0f;
        engine::Color c = p.color;
        c.a *= left;
        float size = p.size * (0.5f + 0.5f * left) * proj_.ppu;
        engine::Vec2 at = proj_.toScreen(p.position.x, p.position.y);
        drawQuad(*tex, Quad{at.x, at.y, size, size}, c);
        ++stats_.particles;
    }
}

void SceneRenderer::drawCanvas(engine::Canvas& canvas, double realTime) {
    snap_ = canvas.pixelPerfect;
    const float canvasScale = std::fabs(canvas.transform().lossyScale().y);
    // Pre-order over active objects: later is drawn on top.
    walk_.clear();
    walk_.push_back(&canvas.transform());
    while (!walk_.empty()) {
        const engine::Transform* t = walk_.back();
        walk_.pop_back();
        const engine::GameObject& o = t->gameObject();
        if (!o.activeSelf() || o.isDestroyed()) continue;
        for (auto& comp : o.components())
            if (auto* g = dynamic_cast<const engine::Graphic*>(comp.get()); g && g->enabled()) drawGraphic(*g, canvasScale, realTime);
        drawWidgetExtras(*t, canvasScale, realTime);
        const auto& kids = t->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) walk_.push_back(*it);
    }
    snap_ = false;
}

std::optional<SceneRenderer::Quad> SceneRenderer::imageQuad(const engine::Image& image, const CachedTexture*& tex) {
    tex = nullptr;
    const engine::RectTransform* rect = image.rect();
    if (!rect) return std::nullopt;
    engine::Vec2 centre, size;
    rect->worldRect(centre, size);
    const engine::Vec2 at = proj_.toScreen(centre.x, centre.y);
    const engine::Vec3 e = rect->transform().eulerAngles();
    Quad q{at.x, at.y, size.x * proj_.ppu * tilt(e.y), size.y * proj_.ppu * tilt(e.x), e.z};
    if (rect->transform().lossyScale().x < 0) q.w = -q.w;
    if (rect->transform().lossyScale().y < 0) q.h = -q.h;
    if (outside(q)) return std::nullopt;  // before its picture is asked for: it may not be decoded yet
    tex = image.sprite ? textures_.get(*image.sprite) : &textures_.white();
    if (!tex) return std::nullopt;
    if (image.sprite && image.preserveAspect && tex->width > 0 && tex->height > 0) {
        float aspect = static_cast<float>(tex->width) / static_cast<float>(tex->height);
        if (std::fabs(q.w) / std::fabs(q.h) > aspect)
            q.w = std::copysign(std::fabs(q.h) * aspect, q.w);
        else
            q.h = std::copysign(std::fabs(q.w) / aspect, q.h);
    }
    if (image.fillAmount < 1.0f) {
        // Filled from the left, as a progress bar.
        float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (f <= 0) return std::nullopt;
        float full = q.w;
        q.w *= f;
        q.u1 = f;
        if (straight(q.degrees)) q.x -= (full - q.w) * 0.5f;
    }
    return q;
}

void SceneRenderer::drawGraphic(const engine::Graphic& g, float canvasScale, double realTime) {
    const engine::RectTransform* rect = g.rect();
    if (!rect) return;
    const float alpha = g.effectiveAlpha();
    if (alpha <= 0.002f) return;
    engine::Color colour = g.color;
    colour.a = alpha;

    if (auto* text = dynamic_cast<const engine::Text*>(&g)) {
        if (!text->text.empty()) drawText(*text, text->text, colour, canvasScale);
        return;
    }
    auto* image = dynamic_cast<const engine::Image*>(&g);
    if (!image) return;
    const CachedTexture* tex = nullptr;
    const std::optional<Quad> placed = imageQuad(*image, tex);
    if (!placed || !tex) return;
    const Quad q = *placed;
    if (image->outlineWidth > 0) {
        const float widthPx = image->outlineWidth * canvasScale * proj_.ppu;
        if (const CachedTexture* h = image->sprite ? iconHalo(*image->sprite, *tex, std::fabs(q.w), widthPx) : nullptr)
            drawHalo(*h, *tex, q, colour);
        else
            drawOutline(*tex, q, colour, widthPx);
    }
    drawQuad(*tex, q, colour, snap_);
    ++stats_.graphics;
    if (recordLayout_) {
        const Box box{q.x, q.y, std::fabs(q.w), std::fabs(q.h)};
        const int order = drawnOrder_++;  // a button's own picture does not hide the button
        if (auto* b = g.gameObject().getComponent<engine::Button>(); b && b->enabled())
            drawnButtons_.push_back({&g.gameObject(), box, order});
        // Upright and at least half opaque. A picture with see-through corners (a rounded
        // panel) covers two bands: its full width less the corners' height, and the other way.
        constexpr float SHADE_ALPHA = 0.5f, CORNER_SHARE = 0.15f;
        if (colour.a >= SHADE_ALPHA && straight(q.degrees) && image->fillAmount >= 1.0f) {
            const float inset = image->sprite && !tex->opaque ? 1 - 2 * CORNER_SHARE : 1.0f;
            drawnCovers_.push_back({{box.x, box.y, box.w, box.h * inset}, order, colour.a});
            if (inset < 1) drawnCovers_.push_back({{box.x, box.y, box.w * inset, box.h}, order, colour.a});
        }
    }
    (void)realTime;
}

const CachedTexture* SceneRenderer::textTexture(const engine::Text& t, const std::string& value, float canvasScale,
                                                const CachedTexture** halo) {
    const engine::RectTransform* rect = t.rect();
    if (!rect || canvasScale <= 0 || value.empty()) return nullptr;
    // Rasterised at the canvas's size; the object's own scale (punches, pops) stretches the
    // texture, so an animated text is not drawn anew every frame.
    const float pxPerRef = canvasScale * proj_.ppu;
    int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.fontSize) * pxPerRef)));
    const int wrap = std::max(0, static_cast<int>(std::lround(rect->size().x * pxPerRef)));
    lastWordBroken_ = false;
    lastSizeShare_ = 1;
    const int asked = px;
    if (t.oneLine) {
        // A caption that would not fit on one line gets smaller, a few steps at most.
        if (t.shrinkToFit && wrap > 0)
            for (int step = 0; step < SHRINK_STEPS && px > 1 && texts_.lineWidth(value, px, t.bold) > wrap; ++step) px = px * 15 / 16;
        lastSizeShare_ = static_cast<float>(px) / static_cast<float>(asked);
        if (halo) *halo = texts_.halo(value, px, t.bold, wrap, alignmentOf(t), true, haloPx(t, pxPerRef));
        return texts_.get(value, px, t.bold, wrap, alignmentOf(t), true);
    }
    // Smaller before wrapped, wrapped only between words, within the rect's height.
    const int height = std::max(0, static_cast<int>(std::lround(rect->size().y * pxPerRef)));
    const TextRenderer::Fit& fit =
        texts_.fit(value, px, std::max(1, px * MIN_TEXT_PERCENT / 100), t.bold, wrap, t.shrinkToFit ? -1 : std::max(height, 1));
    if (fit.lines.empty()) {
        if (halo) *halo = texts_.halo(value, px, t.bold, wrap, alignmentOf(t), false, haloPx(t, pxPerRef));
        return texts_.get(value, px, t.bold, wrap, alignmentOf(t));
    }
    lastWordBroken_ = fit.wordBroken;
    lastSizeShare_ = static_cast<float>(fit.pixelSize) / static_cast<float>(asked);
    if (halo) *halo = texts_.halo(fit.lines, fit.pixelSize, t.bold, 0, alignmentOf(t), false, haloPx(t, pxPerRef));
    return texts_.get(fit.lines, fit.pixelSize, t.bold, 0, alignmentOf(t));
}

float SceneRenderer::drawText(const engine::Text& t, const std::string& value, engine::Color colour, float canvasScale) {
    const CachedTexture* halo = nullptr;
    const CachedTexture* tex = textTexture(t, value, canvasScale, t.outlineWidth > 0 ? &halo : nullptr);
    if (!tex) return 0;
    const engine::RectTransform* rect = t.rect();
    engine::Vec2 centre, size;
    rect->worldRect(centre, size);
    const engine::Vec2 at = proj_.toScreen(centre.x, centre.y);
    const engine::Vec3 ls = rect->transform().lossyScale(), e = rect->transform().eulerAngles();
    const float sx = ls.x / canvasScale * tilt(e.y), sy = ls.y / canvasScale * tilt(e.x);
    const float w = static_cast<float>(tex->width) * sx, h = static_cast<float>(tex->height) * sy;
    const float rectW = size.x * proj_.ppu;
    const TextAlignment align = alignmentOf(t);
    float x = at.x;
    if (align == TextAlignment::Left)
        x = at.x - rectW * 0.5f + std::fabs(w) * 0.5f;
    else if (align == TextAlignment::Right)
        x = at.x + rectW * 0.5f - std::fabs(w) * 0.5f;
    if (halo) drawHalo(*halo, *tex, Quad{x, at.y, w, h, e.z}, colour);
    drawQuad(*tex, Quad{x, at.y, w, h, e.z}, colour, snap_);
    ++stats_.texts;
    if (recordLayout_)
        drawnTexts_.push_back(
            {&t, {x, at.y, std::fabs(w), std::fabs(h)}, {at.x, at.y, rectW, size.y * proj_.ppu}, lastWordBroken_, drawnOrder_++, lastSizeShare_});
    return std::fabs(w);
}

engine::Color SceneRenderer::outlineColourFor(engine::Color text) {
    // WCAG relative luminance; black or white, whichever has the larger contrast ratio.
    auto channel = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    const float l = 0.2126f * channel(text.r) + 0.7152f * channel(text.g) + 0.0722f * channel(text.b);
    const bool dark = (l + 0.05f) / 0.05f >= 1.05f / (l + 0.05f);
    return dark ? engine::Color::rgba8(0, 0, 0, 255) : engine::Color::rgba8(255, 255, 255, 255);
}

int SceneRenderer::haloPx(const engine::Text& t, float pxPerRef) {
    return t.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(t.outlineWidth * pxPerRef))) : 0;
}

void SceneRenderer::drawHalo(const CachedTexture& halo, const CachedTexture& shape, Quad q, engine::Color colour) {
    engine::Color c = outlineColourFor(colour);
    c.a = colour.a;
    // The halo is the shape's texture grown at each edge: drawn at the shape's scale.
    if (shape.width > 0 && shape.height > 0) {
        q.w *= static_cast<float>(halo.width) / static_cast<float>(shape.width);
        q.h *= static_cast<float>(halo.height) / static_cast<float>(shape.height);
    }
    drawQuad(halo, q, c, snap_);
}

const CachedTexture* SceneRenderer::iconHalo(const engine::Sprite& sprite, const CachedTexture& tex, float drawnWidthPx, float widthPx) {
    if (!tex.surface || drawnWidthPx <= 0 || tex.width <= 0) return nullptr;
    // The outline's width in the picture's own pixels, as it is drawn now.
    const int radius = std::clamp(static_cast<int>(std::lround(widthPx * static_cast<float>(tex.width) / drawnWidthPx)), 1, 32);
    const auto key = std::make_pair(&sprite, radius);
    if (auto it = iconHalos_.find(key); it != iconHalos_.end()) return it->second.texture ? &it->second : nullptr;
    CachedTexture& made = iconHalos_[key];
    if (SDL_Surface* grown = haloSurface(tex.surface, radius)) {
        if (softwarePath_) {
            made = uploadKeeping(renderer_, grown, false);
        } else {
            made = upload(renderer_, grown, false);
            SDL_FreeSurface(grown);
        }
    }
    return made.texture ? &made : nullptr;
}

void SceneRenderer::drawOutline(const CachedTexture& tex, Quad q, engine::Color text, float widthPx) {
    engine::Color c = outlineColourFor(text);
    c.a = text.a;
    // The glyphs in the outline's colour, once in place and shifted round two circles (a
    // single far ring would leave a gap beside thin strokes), under the text.
    constexpr int DIRECTIONS = 12;
    const float r = std::max(widthPx, 1.0f);
    const Quad centre = q;
    drawQuad(tex, centre, c, snap_);
    for (float ring : {r * 0.5f, r})
        for (int i = 0; i < DIRECTIONS; ++i) {
            const float a = 6.2831853f * (static_cast<float>(i) + (ring < r ? 0.5f : 0.0f)) / DIRECTIONS;
            q.x = centre.x + ring * std::cos(a);
            q.y = centre.y + ring * std::sin(a);
            drawQuad(tex, q, c, snap_);
        }
}

void SceneRenderer::drawWidgetExtras(const engine::Transform& t, float canvasScale, double realTime) {
    const engine::GameObject& o = t.gameObject();
    auto* rect = o.getComponent<engine::RectTransform>();
    if (!rect) return;
    auto* graphic = o.getComponent<engine::Graphic>();
    const float alpha = graphic ? graphic->effectiveAlpha() / std::max(graphic->color.a, 0.001f) : 1.0f;
    if (alpha <= 0.002f) return;
    engine::Vec2 centre, size;
    rect->worldRect(centre, size);
    const engine::Vec2 at = proj_.toScreen(centre.x, centre.y);
    const float w = size.x * proj_.ppu, h = size.y * proj_.ppu;
    const CachedTexture& white = textures_.white();

    if (auto* slider = o.getComponent<engine::Slider>(); slider && slider->enabled()) {
        float range = slider->maxValue - slider->minValue;
        float f = range > 0 ? std::clamp((slider->value() - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
        if (f > 0) drawQuad(white, Quad{at.x - w * 0.5f + w * f * 0.5f, at.y, w * f, h * 0.7f}, {1, 1, 1, 0.85f * alpha}, snap_);
    }
    if (auto* toggle = o.getComponent<engine::Toggle>(); toggle && toggle->enabled()) {
        // Toggles drawn with their own pictures or check mark show their state through them.
        auto* image = o.getComponent<engine::Image>();
        if ((!image || !image->sprite) && !toggle->graphic()) {
            float box = std::min(w, h) * 0.6f;
            float bx = at.x - w * 0.5f + box * 0.5f + h * 0.2f;
            drawQuad(white, Quad{bx, at.y, box, box}, {1, 1, 1, 0.9f * alpha}, snap_);
            drawQuad(white, Quad{bx, at.y, box * 0.8f, box * 0.8f}, {0.15f, 0.15f, 0.2f, alpha}, snap_);
            if (toggle->isOn()) drawQuad(white, Quad{bx, at.y, box * 0.55f, box * 0.55f}, {0.3f, 0.85f, 0.4f, alpha}, snap_);
        }
    }
    if (auto* field = o.getComponent<engine::InputField>(); field && field->enabled()) {
        const engine::Text* shown = field->textComponent;
        float textWidth = 0;
        const float textAlpha = shown ? shown->effectiveAlpha() : alpha;
        if (shown && shown->text.empty() && field->text().empty() && !field->placeholder.empty()) {
            engine::Color grey = shown->color;
            grey.a = textAlpha * 0.5f;
            drawText(*shown, field->placeholder, grey, canvasScale);
        } else if (shown) {
            if (const CachedTexture* tex = textTexture(*shown, shown->text, canvasScale))
                textWidth = static_cast<float>(tex->width) * std::fabs(shown->transform().lossyScale().x / canvasScale);
        }
        // A blinking caret after the text while the field takes typing.
        if (field->isFocused && std::fmod(realTime, 1.0) < 0.5) {
            float caretH = h * 0.6f;
            float cx = shown && shown->alignment == engine::TextAlign::Left ? at.x - w * 0.5f + textWidth + 4 : at.x + textWidth * 0.5f + 3;
            drawQuad(white, Quad{cx, at.y, std::max(2.0f, caretH * 0.06f), caretH}, {1, 1, 1, textAlpha}, snap_);
        }
    }
}

void SceneRenderer::drawOverlays(engine::Engine& engine) {
    Painter painter(renderer_, texts_, viewport_);
    for (auto& o : engine.scene().objects()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& comp : o->components())
            if (auto* gui = dynamic_cast<engine::ImmediateGui*>(comp.get()); gui && gui->enabled()) gui->onGUI(painter);
    }
}

}  // namespace render
