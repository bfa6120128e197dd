/*
 * Turns picture files into SDL textures and keeps them, keyed by sprite address and checked
 * against the file name. The slow half, decode(), needs no renderer and may run on other threads;
 * install() then creates the texture and fills the map on the calling thread. get() does both at
 * once, prefetch() decodes several side by side, and prefetchLater() fills queued_, from which
 * startLater() moves entries to later_ until installLater() takes in the result. The maps and
 * lists have no lock, so one thread has to make these calls.
 */
#include "render/TextureCache.h"

#include "engine/Concurrency.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <cmath>
#include <future>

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

}  // namespace

CachedTexture upload(SDL_Renderer* renderer, SDL_Surface* surface, bool opaque) {
    CachedTexture t;
    t.opaque = opaque;
    t.texture = SDL_CreateTextureFromSurface(renderer, surface);
    t.width = surface->w;
    t.height = surface->h;
    if (t.texture) {
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    }
    return t;
}

// Takes over the surface whether or not the upload works: it is freed here on failure and by
// destroy() after success, so a caller must not free it again.
CachedTexture uploadKeeping(SDL_Renderer* renderer, SDL_Surface* surface, bool opaque) {
    CachedTexture t = upload(renderer, surface, opaque);
    if (!t.texture) {
        SDL_FreeSurface(surface);
        return t;
    }
    t.surface = surface;
    t.stretched = std::make_shared<StretchedCopy>();
    return t;
}

TextureCache::TextureCache(SDL_Renderer* renderer, bool keepPixels) : renderer_(renderer), keepPixels_(keepPixels) {
    // Once here, so that decoding threads never race to initialise the PNG loader.
    IMG_Init(IMG_INIT_PNG);
}

// A surface inside an unfinished job has no other owner, so each future is waited for and its
// surface freed. SDL_DestroyRenderer also frees a renderer's textures, so the cache has to go
// before its renderer.
TextureCache::~TextureCache() {
    for (Later& l : later_) {
        Decoded d = l.job.get();
        if (d.surface) SDL_FreeSurface(d.surface);
    }
    later_.clear();
    clear();
}

static void destroy(CachedTexture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.surface) SDL_FreeSurface(t.surface);
    t = {};
}

// Pointers from get() and scaledCopy() dangle afterwards; particle() and white() make theirs anew.
// The queue and running jobs are left alone, so their pictures can still arrive later.
void TextureCache::clear() {
    for (auto& [sprite, e] : bySprite_) destroy(e.texture);
    bySprite_.clear();
    for (auto& [tex, s] : scaled_) destroy(s.texture);
    scaled_.clear();
    destroy(particle_);
    destroy(white_);
}

// Reads and converts one picture; touches no renderer, so it runs on any thread.
TextureCache::Decoded TextureCache::decode(const std::string& file, bool keepPixels) {
    Decoded d;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        d.error = SDL_GetError();
        return d;
    }
    d.surface = SDL_ConvertSurfaceFormat(loaded, FORMAT, 0);
    SDL_FreeSurface(loaded);
    if (!d.surface) {
        d.error = SDL_GetError();
        return d;
    }
    d.opaque = isOpaque(d.surface);
    if (!d.opaque) d.core = opaqueCore(d.surface);
    if (keepPixels) d.premultiplied = std::make_shared<PremultipliedPixels>(premultiply(*d.surface));
    return d;
}

// Owns d.surface from here on. A failed load is stored too, with a null texture, so cached() is
// true for it and get() returns null without reading the file again.
const CachedTexture* TextureCache::install(const engine::Sprite* sprite, const std::string& file, Decoded d) {
    if (auto it = bySprite_.find(sprite); it != bySprite_.end()) {
        // Scaled copies are keyed by the texture's address, so the old copy goes with its texture:
        // a later texture at the same address would otherwise find the wrong picture.
        if (auto sc = scaled_.find(it->second.texture.texture); sc != scaled_.end()) {
            destroy(sc->second.texture);
            scaled_.erase(sc);
        }
        destroy(it->second.texture);
    }
    Entry e{file, {}};
    if (d.surface) {
        if (keepPixels_) {
            e.texture = uploadKeeping(renderer_, d.surface, d.opaque);
            if (e.texture.texture) e.texture.premultiplied = std::move(d.premultiplied);
        } else {
            e.texture = upload(renderer_, d.surface, d.opaque);
            SDL_FreeSurface(d.surface);
        }
        e.texture.core = d.core;
    }
    // d.error is empty when decoding worked but the upload failed; SDL_GetError() then has the
    // reason on this thread.
    if (!e.texture.texture) engine::Log::line("Could not load the picture " + file + ": " + (d.error.empty() ? SDL_GetError() : d.error));
    // The map's nodes stay put when it grows, so the returned pointer lasts until clear();
    // installing the same sprite again changes what it points to.
    auto& slot = bySprite_[sprite];
    slot = std::move(e);
    return slot.texture.texture ? &slot.texture : nullptr;
}

bool TextureCache::cached(const engine::Sprite& sprite) const {
    auto it = bySprite_.find(&sprite);
    return it != bySprite_.end() && it->second.file == sprite.file;
}

const CachedTexture* TextureCache::get(const engine::Sprite& sprite) {
    auto it = bySprite_.find(&sprite);
    if (it != bySprite_.end() && it->second.file == sprite.file) return it->second.texture.texture ? &it->second.texture : nullptr;
    for (auto l = later_.begin(); l != later_.end(); ++l)
        if (l->sprite == &sprite && l->file == sprite.file) return installLater(l);
    std::erase(queued_, &sprite);
    return install(&sprite, sprite.file, decode(sprite.file, keepPixels_));
}

namespace {
// Background decoding leaves a core to the frame.
constexpr size_t LATER_THREADS = 2;
}  // namespace

std::future<TextureCache::Decoded> TextureCache::decodeAsync(std::string file, bool keep) {
    // In the browser (no threads) a later decode runs when its picture is first drawn.
    return std::async(engine::SIDE_BY_SIDE, [file = std::move(file), keep] {
        Decoded d = decode(file, keep);
        // SDL keeps a failed load's error text per thread; this thread is not SDL's own.
        SDL_TLSCleanup();
        return d;
    });
}

void TextureCache::prefetchLater(const std::vector<const engine::Sprite*>& sprites) {
    for (const engine::Sprite* s : sprites) {
        if (!s || cached(*s) || std::find(queued_.begin(), queued_.end(), s) != queued_.end()) continue;
        if (std::any_of(later_.begin(), later_.end(), [s](const Later& l) { return l.sprite == s; })) continue;
        queued_.push_back(s);
    }
    startLater();
}

// Keeps at most LATER_THREADS jobs going, first queued first started. Queued sprites are
// dereferenced here, so each must stay alive until its job starts; from then on the copied path is
// used.
void TextureCache::startLater() {
    while (later_.size() < LATER_THREADS && !queued_.empty()) {
        const engine::Sprite* s = queued_.front();
        queued_.erase(queued_.begin());
        if (cached(*s)) continue;
        later_.push_back({s, s->file, decodeAsync(s->file, keepPixels_)});
    }
}

const CachedTexture* TextureCache::installLater(std::vector<Later>::iterator it) {
    // The sprite itself may be gone by now: only its address and file are used.
    const engine::Sprite* sprite = it->sprite;
    // Copied because erase() ends the entry it lives in. Erasing also frees a slot, which
    // startLater() fills before the upload, so the next decode need not wait for it.
    const std::string file = it->file;
    Decoded d = it->job.get();
    later_.erase(it);
    startLater();
    return install(sprite, file, std::move(d));
}

void TextureCache::collectDecoded() {
    // Goes by index because installLater() erases from later_ and may append to it, which
    // invalidates iterators. After an install i stays, as the next job has moved into its place.
    for (size_t i = 0; i < later_.size();) {
        // Asks without waiting. A deferred job never reports ready, so it stays listed until get()
        // or prefetch() needs its picture.
        if (later_[i].job.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            installLater(later_.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

void TextureCache::prefetch(const std::vector<const engine::Sprite*>& sprites) {
    // Decoding is most of a picture's first-use cost; a screen that appears at once
    // (start-up, a new menu) decodes its pictures side by side instead of one by one.
    std::vector<const engine::Sprite*> todo;
    for (const engine::Sprite* s : sprites)
        if (s && !cached(*s) && std::find(todo.begin(), todo.end(), s) == todo.end()) todo.push_back(s);
    // Those already decoding in the background are waited for instead.
    std::erase_if(todo, [this](const engine::Sprite* s) {
        auto l = std::find_if(later_.begin(), later_.end(), [s](const Later& x) { return x.sprite == s && x.file == s->file; });
        if (l == later_.end()) return false;
        installLater(l);
        return true;
    });
    for (const engine::Sprite* s : todo) std::erase(queued_, s);
    // A single picture left over gains nothing from decoding side by side; get() loads it on first
    // use.
    if (todo.size() < 2) return;
    std::vector<std::future<Decoded>> jobs;
    jobs.reserve(todo.size());
    for (const engine::Sprite* s : todo) jobs.push_back(decodeAsync(s->file, keepPixels_));
    for (size_t i = 0; i < todo.size(); ++i) install(todo[i], todo[i]->file, jobs[i].get());
}

CachedTexture TextureCache::makeDisc(int d) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, d, d, 32, FORMAT);
    if (!s) return {};
    SDL_LockSurface(s);
    const float r = static_cast<float>(d) * 0.5f;
    for (int y = 0; y < d; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < d; ++x) {
            // Distance from the disc's centre to the pixel's, as a fraction of the radius. For d =
            // 32, pixel (31, 16) is 15.51 of 16 away, or 0.969, so its alpha is 0.031 * 3 * 255,
            // about 24; the corners lie beyond 1 and clamp to 0.
            float dist = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            // Solid in the middle, fading over the outer third.
            float a = std::clamp((1.0f - dist) * 3.0f, 0.0f, 1.0f);
            row[x] = (static_cast<Uint32>(a * 255.0f + 0.5f) << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(s);
    return kept(s);
}

CachedTexture TextureCache::makeWhite() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, FORMAT);
    if (!s) return {};
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    return kept(s);
}

CachedTexture TextureCache::kept(SDL_Surface* s) {
    const bool opaque = isOpaque(s);
    if (keepPixels_) return uploadKeeping(renderer_, s, opaque);
    CachedTexture t = upload(renderer_, s, opaque);
    SDL_FreeSurface(s);
    return t;
}

// Each texture has one slot, so a new size destroys the copy made for the last one, and two sizes
// in turn are stretched again each time. Returns null for a texture without kept pixels or a side
// outside 1 to 8192.
const CachedTexture* TextureCache::scaledCopy(const CachedTexture& t, int w, int h) {
    if (!t.surface || w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
    auto& slot = scaled_[t.texture];
    if (slot.texture.texture && slot.w == w && slot.h == h) return &slot.texture;
    destroy(slot.texture);
    slot = {w, h, {}};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, FORMAT);
    if (!s) return nullptr;
    if (SDL_SoftStretchLinear(t.surface, nullptr, s, nullptr) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    slot.texture = uploadKeeping(renderer_, s, t.opaque);
    slot.texture.core = t.core;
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
