// Texts as textures: DejaVu Sans (full Polish and Western European sets), its bold face, and
// WenQuanYi Micro Hei for texts with Chinese, Japanese or Korean characters. Textures are
// white (tinted when drawn) and kept while they are used; a text unused for a few seconds
// of frames is dropped.
#pragma once
#include "render/FontLookup.h"
#include "render/TextureCache.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace render {

enum class TextAlignment { Left, Center, Right };

class TextRenderer {
public:
    /// With `keepPixels`, texts also keep their pixels for the software drawing path.
    explicit TextRenderer(SDL_Renderer* renderer, bool keepPixels = false);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// False when not even the regular face could be opened (texts are then not drawn).
    bool ready() const { return ready_; }

    /// The text at `pixelSize`, broken into lines no wider than `wrapWidth` pixels (0: only at
    /// line breaks), lines aligned as asked. Null for an empty text or without fonts. A text
    /// longer than a texture of any screen's size holds is cut to what fits. With `oneLine`,
    /// line breaks become spaces and a text wider than `wrapWidth` ends in "…" there.
    const CachedTexture* get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlignment align, bool oneLine = false);
    /// The same text's halo for an outline: its letters grown by `radiusPx` on every side,
    /// white, `radiusPx` larger than the text's texture at each edge. Null for no radius.
    const CachedTexture* halo(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlignment align, bool oneLine,
                              int radiusPx);
    /// A text laid out for a box: the largest size from `pixelSize` down to `minPixelSize` at
    /// which it breaks only between words (anywhere between Chinese, Japanese and Korean
    /// characters) into lines no wider than `wrapWidth` and no taller together than
    /// `maxHeight` (0: any height, -1: one line). `lines` holds the line breaks; draw it with a wrap of 0.
    /// Where even the smallest size does not fit, a word too long for the width is broken and
    /// `wordBroken` says so.
    struct Fit {
        std::string lines;
        int pixelSize = 0, lineCount = 0, widest = 0, height = 0;
        bool wordBroken = false;
    };
    const Fit& fit(const std::string& text, int pixelSize, int minPixelSize, bool bold, int wrapWidth, int maxHeight);
    /// The width in pixels of the text set on one line (0 without fonts).
    int lineWidth(const std::string& text, int pixelSize, bool bold);
    /// Ages the cache; call once per drawn frame.
    void endFrame();
    size_t cachedTexts() const { return texts_.size(); }

    static bool hasCjk(const std::string& utf8);

private:
    enum class Face { Regular, Bold, Cjk };
    TTF_Font* font(Face face, int pixelSize);
    static void balance(TTF_Font* f, const std::string& text, Fit& fit);
    static std::string keyOf(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlignment align, bool oneLine,
                             int haloPx);
    /// The text as white ARGB8888 pixels (the caller frees them), or null.
    SDL_Surface* renderSurface(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlignment align, bool oneLine);
    const CachedTexture* entryFor(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlignment align, bool oneLine,
                                  int haloPx);
    struct Entry {
        CachedTexture texture;
        std::uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    std::map<Face, std::optional<FontFile>> files_;
    std::map<std::pair<Face, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> texts_;
    std::unordered_map<std::string, Fit> fits_;
    std::uint64_t frame_ = 0;
    bool keepPixels_ = false;
    bool ready_ = false;
    bool ttfStarted_ = false;
};

}  // namespace render
