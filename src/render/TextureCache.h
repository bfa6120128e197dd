// The renderer's textures for the engine's sprites, loaded from their PNG files on first use.
// Each renderer keeps its own cache: a texture belongs to the SDL renderer that made it.
#pragma once
#include "render/OpaqueCore.h"
#include "render/SoftwareBlit.h"
#include "render/UprightBlit.h"

#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {
struct Sprite;
}

namespace render {

struct CachedTexture;
/// A texture of `surface`'s pixels, blended and smoothly scaled (the surface stays the caller's).
CachedTexture upload(SDL_Renderer* renderer, SDL_Surface* surface, bool opaque);
/// The same, keeping `surface` (now the texture's) for drawing without SDL on a software target.
CachedTexture uploadKeeping(SDL_Renderer* renderer, SDL_Surface* surface, bool opaque);

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;  // no pixel with alpha below 255: drawn without blending when untinted
    OpaqueRing core;      // of a picture that is not opaque, its opaque middle (may be empty)
    // Kept for drawing without SDL on a software target: the texture's own pixels, and
    // them stretched to the size last drawn at.
    SDL_Surface* surface = nullptr;
    std::shared_ptr<StretchedCopy> stretched;
    std::shared_ptr<const PremultipliedPixels> premultiplied;
};

class TextureCache {
public:
    /// With `keepPixels`, pictures also keep their pixels for the software drawing path.
    explicit TextureCache(SDL_Renderer* renderer, bool keepPixels = false);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of a sprite, or null when its file cannot be read (logged once).
    const CachedTexture* get(const engine::Sprite& sprite);
    /// Loads the sprites not loaded yet, decoding their files in parallel.
    void prefetch(const std::vector<const engine::Sprite*>& sprites);
    /// Decodes the sprites not loaded yet on a few threads in the background; each is ready
    /// for get() a later frame (get() of one still decoding waits for it).
    void prefetchLater(const std::vector<const engine::Sprite*>& sprites);
    /// Takes in what the background finished decoding; call once a frame.
    void collectDecoded();
    /// Pictures waiting for or being decoded in the background.
    size_t decoding() const { return later_.size() + queued_.size(); }
    bool cached(const engine::Sprite& sprite) const;
    /// A soft white disc for particles without a sprite of their own.
    const CachedTexture& particle();
    /// A 1x1 white texture: solid rectangles drawn as textured quads.
    const CachedTexture& white();
    /// The picture resized to exactly w x h pixels, made once per size (software path).
    const CachedTexture* scaledCopy(const CachedTexture& t, int w, int h);
    size_t size() const { return bySprite_.size(); }
    void clear();

private:
    struct Entry {
        std::string file;  // guards against a new sprite at a freed sprite's address
        CachedTexture texture;
    };
    struct Decoded {
        SDL_Surface* surface = nullptr;  // ARGB8888
        bool opaque = false;
        OpaqueRing core;
        std::shared_ptr<PremultipliedPixels> premultiplied;
        std::string error;
    };
    static Decoded decode(const std::string& file, bool keepPixels);
    static std::future<Decoded> decodeAsync(std::string file, bool keepPixels);
    const CachedTexture* install(const engine::Sprite* sprite, const std::string& file, Decoded decoded);
    CachedTexture makeDisc(int diameter);
    CachedTexture makeWhite();
    /// A texture of `s` (now the cache's), keeping its pixels when asked to.
    CachedTexture kept(SDL_Surface* s);

    struct Scaled {
        int w = 0, h = 0;
        CachedTexture texture;
    };
    struct Later {
        const engine::Sprite* sprite;
        std::string file;
        std::future<Decoded> job;
    };
    void startLater();
    const CachedTexture* installLater(std::vector<Later>::iterator it);

    SDL_Renderer* renderer_;
    bool keepPixels_;
    std::vector<const engine::Sprite*> queued_;  // waiting for a background thread
    std::vector<Later> later_;                   // decoding in the background
    std::unordered_map<const engine::Sprite*, Entry> bySprite_;
    std::unordered_map<const SDL_Texture*, Scaled> scaled_;
    CachedTexture particle_, white_;
};

}  // namespace render
