#include "render/TextureCache.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace render {

namespace {
// One pixel format for every texture: the software renderer blits it without converting.
constexpr Uint32 FORMAT = SDL_PIXELFORMAT_ARGB8888;

bool isOpaque(SDL_Surface* s) {
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

CachedTexture upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    CachedTexture t;
    t.opaque = isOpaque(surface);
    t.texture = SDL_CreateTextureFromSurface(renderer, surface);
    t.width = surface->w;
    t.height = surface->h;
    if (t.texture) {
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    }
    return t;
}
}  // namespace

TextureCache::~TextureCache() { clear(); }

static void destroy(CachedTexture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.surface) SDL_FreeSurface(t.surface);
    t = {};
}

void TextureCache::clear() {
    for (auto& [sprite, e] : bySprite_) destroy(e.texture);
    bySprite_.clear();
    for (auto& [tex, s] : scaled_) destroy(s.texture);
    scaled_.clear();
    destroy(particle_);
    destroy(white_);
}

const CachedTexture* TextureCache::get(const engine::Sprite& sprite) {
    auto it = bySprite_.find(&sprite);
    if (it != bySprite_.end() && it->second.file == sprite.file) return it->second.texture.texture ? &it->second.texture : nullptr;
    if (it != bySprite_.end()) {
        if (auto sc = scaled_.find(it->second.texture.texture); sc != scaled_.end()) {
            destroy(sc->second.texture);
            scaled_.erase(sc);
        }
        destroy(it->second.texture);
    }

    Entry e{sprite.file, {}};
    if (SDL_Surface* loaded = IMG_Load(sprite.file.c_str())) {
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, FORMAT, 0)) {
            e.texture = upload(renderer_, converted);
            if (keepPixels_ && e.texture.texture) {
                e.texture.premultiplied = std::make_shared<PremultipliedPixels>(premultiply(*converted));
                e.texture.surface = converted;
            } else {
                SDL_FreeSurface(converted);
            }
        }
        SDL_FreeSurface(loaded);
    }
    if (!e.texture.texture) engine::Log::line("Could not load the picture " + sprite.file + ": " + SDL_GetError());
    auto& slot = bySprite_[&sprite];
    slot = std::move(e);
    return slot.texture.texture ? &slot.texture : nullptr;
}

CachedTexture TextureCache::makeDisc(int d) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, d, d, 32, FORMAT);
    if (!s) return {};
    SDL_LockSurface(s);
    const float r = static_cast<float>(d) * 0.5f;
    for (int y = 0; y < d; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < d; ++x) {
            float dist = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            // Solid in the middle, fading over the outer third.
            float a = std::clamp((1.0f - dist) * 3.0f, 0.0f, 1.0f);
            row[x] = (static_cast<Uint32>(a * 255.0f + 0.5f) << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(s);
    CachedTexture t = upload(renderer_, s);
    SDL_FreeSurface(s);
    return t;
}

CachedTexture TextureCache::makeWhite() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, FORMAT);
    if (!s) return {};
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    CachedTexture t = upload(renderer_, s);
    SDL_FreeSurface(s);
    return t;
}

const CachedTexture* TextureCache::scaledCopy(const CachedTexture& t, int w, int h) {
    if (!t.surface || w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
    auto& slot = scaled_[t.texture];
    if (slot.texture.texture && slot.w == w && slot.h == h) return &slot.texture;
    destroy(slot.texture);
    slot = {w, h, {}};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, FORMAT);
    if (!s) return nullptr;
    if (SDL_SoftStretchLinear(t.surface, nullptr, s, nullptr) == 0) {
        slot.texture.texture = SDL_CreateTextureFromSurface(renderer_, s);
        slot.texture.width = w;
        slot.texture.height = h;
        slot.texture.opaque = t.opaque;
        if (slot.texture.texture) SDL_SetTextureBlendMode(slot.texture.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_FreeSurface(s);
    return slot.texture.texture ? &slot.texture : nullptr;
}

const CachedTexture& TextureCache::particle() {
    if (!particle_.texture) particle_ = makeDisc(32);
    return particle_;
}

const CachedTexture& TextureCache::white() {
    if (!white_.texture) white_ = makeWhite();
    return white_;
}

}  // namespace render
