/*
 * Turns strings into cached white textures and works out line breaks and sizes for texts that must
 * fit a box. get and halo both go through entryFor, which looks the text up by key and, when it is
 * new, picks a face, cuts the text to what a texture can hold, renders and uploads it. fit only
 * measures: it wraps at smaller and smaller sizes, then evens out short results. These paths share
 * the fonts opened by font, so each sets the style again before using one. endFrame advances the
 * frame count that decides which textures are old enough to drop.
 */
#include "render/TextRenderer.h"

#include "render/Halo.h"

#include "engine/Log.h"
#include "engine/Utf8.h"
#include "render/FontLookup.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <iterator>
#include <set>
#include <vector>

namespace render {

namespace {
constexpr int MIN_PIXEL_SIZE = 4, MAX_PIXEL_SIZE = 400;
// Frames a text may go unseen before its texture is dropped.
constexpr std::uint64_t KEEP_FRAMES = 180;
constexpr size_t MAX_TEXTS = 600;
// More than any screen shows (the longest translated text is about 200 bytes), and small
// enough that no text, however long it came in, makes a huge surface or a long wait in the
// font library.
constexpr size_t MAX_TEXT_BYTES = 4096;
constexpr int MAX_TEXTURE_SIDE = 4096;  // pixels

// Next code point of a UTF-8 string; malformed bytes count as themselves.
char32_t nextCodePoint(const std::string& s, size_t& i) {
    // Needs i < s.size() on entry; i is left after the last byte read, so callers can slice the
    // string between the old and new positions.
    auto b = static_cast<unsigned char>(s[i++]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // The lead byte gives its low bits and each following byte six more: "é" (C3 A9) is 0x03, then
    // 0x03 << 6 | 0x29 = 0xE9.
    char32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    // The size check stops a sequence cut short at the end of the string from reading past it.
    for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}
// The start of `text` that fits a texture of MAX_TEXTURE_SIDE: one line that wide, or about
// as many wrapped lines as that height holds.
std::string shownPart(TTF_Font* f, std::string_view text, int wrapWidth) {
    // With a line skip of 40 pixels this is 4096 / 40 = 102 lines. Both max calls matter: one
    // avoids a division by zero, the other keeps a line for a very tall font.
    const int lines = std::max(1, MAX_TEXTURE_SIDE / std::max(1, TTF_FontLineSkip(f)));
    if (wrapWidth > 0) {
        size_t at = 0;
        // Cuts just before the newline that would start one line too many; explicit breaks use up
        // height however short their lines are.
        for (int breaks = 0; (at = text.find('\n', at)) != std::string_view::npos; ++at)
            if (++breaks == lines) {
                text = text.substr(0, at);
                break;
            }
    }
    std::string shown(text);
    // The wrapped lines are measured as one long line: a wrap of 300 with 102 lines gives 30600
    // pixels. It is 64-bit because a large wrap times the line count can overflow an int.
    const long long width = wrapWidth > 0 ? static_cast<long long>(wrapWidth) * lines : MAX_TEXTURE_SIDE;
    int extent = 0, count = 0;
    if (TTF_MeasureUTF8(f, shown.c_str(), static_cast<int>(std::min<long long>(width, INT_MAX)), &extent, &count) != 0) return shown;
    // A wrap narrower than a letter still gets a letter a line.
    const size_t kept = static_cast<size_t>(std::max(count, wrapWidth > 0 ? lines : 1));
    // The measured count is in characters, not bytes, so the cut goes by code points and never
    // splits a UTF-8 sequence.
    if (kept < engine::codePoints(shown)) shown = engine::firstCodePoints(shown, kept);
    return shown;
}
// `text` on one line no wider than `width`, ended with an ellipsis where it is cut.
std::string oneLineOf(TTF_Font* f, std::string text, int width) {
    // The wrapped renderer would start a new line at a line break even with no wrap width.
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    int extent = 0, count = 0;
    // A width of 0 means no limit. A text that fits, or cannot be measured, comes back without an
    // ellipsis.
    if (width <= 0 || TTF_MeasureUTF8(f, text.c_str(), width, &extent, &count) != 0 || count < 0 ||
        static_cast<size_t>(count) >= engine::codePoints(text))
        return text;
    static const std::string ELLIPSIS = "\u2026";
    int ellipsisWidth = 0;
    TTF_SizeUTF8(f, ELLIPSIS.c_str(), &ellipsisWidth, nullptr);
    // Measured again with room for the ellipsis: in a width of 100 with an ellipsis of 12, the
    // letters get 88 pixels.
    TTF_MeasureUTF8(f, text.c_str(), std::max(0, width - ellipsisWidth), &extent, &count);
    return engine::firstCodePoints(text, static_cast<size_t>(std::max(count, 0))) + ELLIPSIS;
}
// Covers CJK punctuation, kana, Hangul, ideographs and the full-width forms. It decides both which
// face a text uses and where its lines may break.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FA1F);
}
// An empty string or a failed measurement counts as 0 wide, so it fits any line.
int widthOf(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    return s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0 ? 0 : w;
}
// Spaces at the end of a line are invisible, so lines are measured and stored without them;
// otherwise a word could wrap merely for the space after it.
std::string trimmedRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
// Chinese and Japanese typesetting keeps closing punctuation off the start of a line and
// opening brackets off its end ("，" never begins one, "「" never ends one).
bool closesCjk(char32_t c) {
    // The ASCII marks and U+2026 lie outside isCjk, so breakUnits holds them to what precedes only
    // inside a CJK unit.
    static constexpr char32_t CLOSING[] = {U'\u3001', U'\u3002', U'\uFF0C', U'\uFF0E', U'\uFF01', U'\uFF1F', U'\uFF1A', U'\uFF1B',
                                           U'\u300D', U'\u300F', U'\uFF09', U'\u300B', U'\u3009', U'\u3011', U'\u2026', U'\u30FC',
                                           U'!',      U'?',      U',',      U'.',      U':',      U';',      U')',      U'%'};
    return std::find(std::begin(CLOSING), std::end(CLOSING), c) != std::end(CLOSING);
}
bool opensCjk(char32_t c) {
    static constexpr char32_t OPENING[] = {U'\u300C', U'\u300E', U'\uFF08', U'\u300A', U'\u3008', U'\u3010'};
    return std::find(std::begin(OPENING), std::end(OPENING), c) != std::end(OPENING);
}
// The pieces a line may end after: a word with the spaces after it, a word's part up to a
// hyphen, or one CJK character (with the punctuation that may not start or end a line).
std::vector<std::string> breakUnits(const std::string& para) {
    // "one two-three" gives "one ", "two-" and "three". No byte is dropped, so joining the units
    // gives back the paragraph.
    std::vector<std::string> units;
    std::string cur;
    bool endsInSpace = false, cjkUnit = false, opening = false;
    for (size_t i = 0; i < para.size();) {
        const size_t start = i;
        const char32_t c = nextCodePoint(para, i);
        // Spaces join the current unit and only mark it as ended; the break comes when the next
        // other character arrives, so a run of spaces stays together.
        if (c == ' ') {
            cur.append(para, start, i - start);
            endsInSpace = true;
            continue;
        }
        // Three cases forbid a break: closing punctuation straight after a CJK unit, full-width
        // closing punctuation after anything, and whatever follows an opening bracket.
        const bool gluedToCjk = (cjkUnit && !endsInSpace && closesCjk(c)) || (isCjk(c) && closesCjk(c)) || opening;
        if (!cur.empty() && (endsInSpace || cjkUnit || isCjk(c) || cur.back() == '-') && !gluedToCjk) {
            units.push_back(cur);
            cur.clear();
        }
        endsInSpace = false;
        // Closing punctuation keeps the unit CJK, so in "中!a" the mark stays with "中" and the "a"
        // may still start a new line.
        cjkUnit = isCjk(c) || (cjkUnit && closesCjk(c));
        opening = opensCjk(c);
        cur.append(para, start, i - start);
    }
    if (!cur.empty()) units.push_back(cur);
    return units;
}
// Greedy lines of `text` no wider than `width`; false where a unit alone is wider (it is then
// broken between characters).
bool wrapLines(TTF_Font* f, const std::string& text, int width, std::vector<std::string>& lines) {
    bool whole = true;
    size_t from = 0;
    // The comparison is <= so that a text ending in a newline still gets its last, empty line.
    while (from <= text.size()) {
        size_t nl = text.find('\n', from);
        const std::string para = text.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
        std::string line;
        for (const std::string& unit : breakUnits(para)) {
            const std::string candidate = line + unit;
            // The first unit is taken whatever its width; otherwise a unit that is too wide would
            // push an empty line ahead of itself.
            if (line.empty() || widthOf(f, trimmedRight(candidate)) <= width) {
                line = candidate;
            } else {
                lines.push_back(trimmedRight(line));
                line = unit;
            }
            if (widthOf(f, trimmedRight(line)) > width) {
                // Too long a word even alone: cut it where the width ends, as a last resort.
                whole = false;
                // Stops at a single character, which stays on its line even when it is wider than
                // the width.
                while (widthOf(f, trimmedRight(line)) > width && engine::codePoints(line) > 1) {
                    int extent = 0, count = 0;
                    TTF_MeasureUTF8(f, line.c_str(), width, &extent, &count);
                    // At least one character is taken each time, or a width narrower than a letter
                    // would loop forever.
                    const size_t keep = static_cast<size_t>(std::max(count, 1));
                    std::string head = engine::firstCodePoints(line, keep);
                    lines.push_back(head);
                    // The rest stays as the current line, so the units after it can still join it.
                    line = line.substr(head.size());
                }
            }
        }
        lines.push_back(trimmedRight(line));
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    return whole;
}
}  // namespace

// The returned reference points into fits_, which a later call may clear, so use or copy it before
// calling fit again.
const TextRenderer::Fit& TextRenderer::fit(const std::string& whole, int pixelSize, int minPixelSize, bool bold, int wrapWidth,
                                           int maxHeight) {
    static const Fit NONE;
    if (!ready_ || whole.empty()) return NONE;
    const std::string text(engine::firstBytes(whole, MAX_TEXT_BYTES));
    // Both sizes are clamped before the key is built, so requests that end up the same share one
    // entry, and the minimum can't exceed the starting size.
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    minPixelSize = std::clamp(minPixelSize, MIN_PIXEL_SIZE, pixelSize);
    // The text comes last, after the bar, so digits in it can't be taken for a size. For example:
    // "40,20b300,80|Play".
    std::string key = std::to_string(pixelSize) + ',' + std::to_string(minPixelSize) + (bold ? 'b' : 'r') + std::to_string(wrapWidth) +
                      ',' + std::to_string(maxHeight) + '|' + text;
    if (auto it = fits_.find(key); it != fits_.end()) return it->second;
    if (fits_.size() > 4 * MAX_TEXTS) fits_.clear();
    const bool cjk = hasCjk(text);
    Fit best;
    int allowedHeight = maxHeight;
    // Each step takes off about a sixteenth, rounded down: 40, 37, 34, 31. The max makes sure the
    // minimum itself is tried before the loop ends.
    for (int px = pixelSize;; px = std::max(minPixelSize, px * 15 / 16)) {
        TTF_Font* f = font(cjk ? Face::Cjk : bold ? Face::Bold : Face::Regular, px);
        if (!f) break;
        TTF_SetFontStyle(f, cjk && bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        std::vector<std::string> lines;
        // This whole, which hides the parameter of that name, says that no word had to be cut.
        // Without a wrap width the text is one entry, even if it has newlines.
        const bool whole = wrapWidth <= 0 || wrapLines(f, text, wrapWidth, lines);
        if (wrapWidth <= 0) lines.push_back(text);
        Fit cur;
        cur.pixelSize = px;
        cur.lineCount = static_cast<int>(lines.size());
        cur.height = TTF_FontLineSkip(f) * cur.lineCount;
        cur.wordBroken = !whole;
        for (size_t i = 0; i < lines.size(); ++i) {
            cur.widest = std::max(cur.widest, widthOf(f, lines[i]));
            cur.lines += (i ? "\n" : "") + lines[i];
        }
        // A box lower than one line still takes one line at the asked size.
        if (px == pixelSize && maxHeight > 0) allowedHeight = std::max(maxHeight, TTF_FontLineSkip(f));
        // Kept at every size, so when nothing fits the caller gets the layout of the smallest size
        // tried.
        best = cur;
        // A cut word rejects the size even if the height fits. After that a negative maxHeight
        // asks for exactly one line, 0 accepts any height, and a positive one is compared with
        // allowedHeight.
        if (whole && (maxHeight < 0 ? cur.lineCount == 1 : maxHeight == 0 || cur.height <= allowedHeight)) {
            balance(f, text, best);
            break;
        }
        if (px <= minPixelSize) break;
    }
    // An empty result is stored too when no font could be opened, so the search is not repeated
    // for each call.
    return fits_[key] = best;
}

void TextRenderer::balance(TTF_Font* f, const std::string& text, Fit& fit) {
    // A short text of two or three lines is set as narrow as its line count allows, so its
    // last line is no lone word or character ("Leave / free play", not "Leave free / play").
    constexpr int MOST_LINES_BALANCED = 3;
    if (fit.lineCount < 2 || fit.lineCount > MOST_LINES_BALANCED || fit.wordBroken) return;
    // Bisects between these bounds: two lines with a widest of 300 start at 150 and 300, and 225
    // is tried first. wide only moves to a width that kept the line count without cutting a word.
    int narrow = fit.widest / fit.lineCount, wide = fit.widest;  // too narrow, wide enough
    std::vector<std::string> best;
    while (wide - narrow > 1) {
        const int mid = (narrow + wide) / 2;
        std::vector<std::string> lines;
        if (wrapLines(f, text, mid, lines) && static_cast<int>(lines.size()) == fit.lineCount) {
            wide = mid;
            best = std::move(lines);
        } else {
            narrow = mid;
        }
    }
    // No narrower width worked, so the first layout stands.
    if (best.empty()) return;
    fit.widest = 0;
    fit.lines.clear();
    for (size_t i = 0; i < best.size(); ++i) {
        fit.widest = std::max(fit.widest, widthOf(f, best[i]));
        fit.lines += (i ? "\n" : "") + best[i];
    }
}

bool TextRenderer::hasCjk(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        if (isCjk(nextCodePoint(utf8, i))) return true;
    }
    return false;
}

namespace {
// Resetting the struct clears its pointers, so a second release does nothing.
void release(CachedTexture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.surface) SDL_FreeSurface(t.surface);
    t = {};
}
}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, bool keepPixels) : renderer_(renderer), keepPixels_(keepPixels) {
    if (TTF_Init() != 0) {
        engine::Log::line(std::string("Could not start the font library: ") + TTF_GetError());
        return;
    }
    // Set only after TTF_Init succeeds, so the destructor calls TTF_Quit only to match it.
    ttfStarted_ = true;
    files_[Face::Regular] = findFont(TEXT_FONT.family, false);
    files_[Face::Bold] = findFont(TEXT_FONT.family, true);
    // There is no separate bold CJK file; bold is asked of this face through the font style.
    files_[Face::Cjk] = findFont(CJK_TEXT_FONT.family, false);
    // Opening one size tests the regular face, and that font stays in fonts_ for later use.
    ready_ = font(Face::Regular, 24) != nullptr;
    if (!ready_)
        engine::Log::line(missingFontMessage(TEXT_FONT) + "; texts are not drawn");
    else if (!files_[Face::Cjk])
        engine::Log::line(missingFontMessage(CJK_TEXT_FONT) + "; Chinese, Japanese and Korean texts show as boxes");
}

TextRenderer::~TextRenderer() {
    // The textures belong to the renderer, so it must still exist when this object is destroyed.
    for (auto& [key, e] : texts_) release(e.texture);
    // A missing face shares the regular one's font: close each font once.
    std::set<TTF_Font*> open;
    for (auto& [key, f] : fonts_)
        if (f) open.insert(f);
    for (TTF_Font* f : open) TTF_CloseFont(f);
    // Comes last, since fonts have to be closed while the library is still running.
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextRenderer::font(Face face, int px) {
    auto key = std::make_pair(face, px);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::optional<FontFile>& file = files_[face];
    TTF_Font* f = file ? TTF_OpenFontIndex(file->path.c_str(), px, file->index) : nullptr;
    if (!f && face != Face::Regular)
        f = font(Face::Regular, px);  // the regular face stands in
    else if (f)
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // A null is stored as well, so a face and size that failed to open is not tried again.
    fonts_[key] = f;
    return f;
}

int TextRenderer::lineWidth(const std::string& whole, int pixelSize, bool bold) {
    if (!ready_ || whole.empty()) return 0;
    const std::string text(engine::firstBytes(whole, MAX_TEXT_BYTES));
    const bool cjk = hasCjk(text);
    TTF_Font* f = font(cjk ? Face::Cjk : bold ? Face::Bold : Face::Regular, std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE));
    if (!f) return 0;
    // Regular and bold CJK text share one font object, so the style left by the last use has to be
    // replaced before measuring.
    TTF_SetFontStyle(f, cjk && bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    int w = 0, h = 0;
    return TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0 ? w : 0;
}

std::string TextRenderer::keyOf(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlignment align, bool oneLine,
                                int haloPx) {
    std::string key;
    key.reserve(text.size() + 28);
    key.append(std::to_string(pixelSize)).push_back(bold ? 'b' : 'r');
    key.append(std::to_string(wrapWidth)).push_back(static_cast<char>('0' + static_cast<int>(align)));
    if (oneLine) key.push_back('1');
    if (haloPx > 0) key.append("~").append(std::to_string(haloPx));
    key.push_back('|');
    key.append(text);
    return key;
}

SDL_Surface* TextRenderer::renderSurface(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAlignment align,
                                         bool oneLine) {
    const bool cjk = hasCjk(text);
    TTF_Font* f = font(cjk ? Face::Cjk : bold ? Face::Bold : Face::Regular, pixelSize);
    if (!f) return nullptr;
    TTF_SetFontStyle(f, cjk && bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontWrappedAlign(f, align == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
    // A one-line text is first cut as unwrapped text, then shortened to wrapWidth, which here is a
    // limit and not a wrap.
    const std::string shown = oneLine ? oneLineOf(f, shownPart(f, text, 0), wrapWidth) : shownPart(f, text, wrapWidth);
    SDL_Surface* s = shown.empty() ? nullptr
                                   : TTF_RenderUTF8_Blended_Wrapped(f, shown.c_str(), SDL_Color{255, 255, 255, 255},
                                                                    static_cast<Uint32>(oneLine ? 0 : wrapWidth));
    if (!s) return nullptr;
    // The conversion makes a new surface, so the rendered one is freed whether or not it
    // succeeded.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

const CachedTexture* TextRenderer::entryFor(const std::string& whole, int pixelSize, bool bold, int wrapWidth, TextAlignment align,
                                            bool oneLine, int haloPx) {
    if (!ready_ || whole.empty()) return nullptr;
    const std::string text(engine::firstBytes(whole, MAX_TEXT_BYTES));
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    wrapWidth = std::max(wrapWidth, 0);
    const std::string key = keyOf(text, pixelSize, bold, wrapWidth, align, oneLine, haloPx);
    // A text that failed to render has an entry with no texture; finding it returns null without
    // rendering again until endFrame drops it.
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture.texture ? &it->second.texture : nullptr;
    }
    Entry e;
    e.lastUsed = frame_;
    SDL_Surface* argb = renderSurface(text, pixelSize, bold, wrapWidth, align, oneLine);
    if (argb && haloPx > 0) {
        // The grown surface replaces the plain one, which is freed here, so one surface at most is
        // left to upload.
        SDL_Surface* grown = haloSurface(argb, haloPx);
        SDL_FreeSurface(argb);
        argb = grown;
    }
    // Only the plain upload frees its surface here; a surface kept in the entry is freed by
    // release.
    if (argb && keepPixels_) {
        e.texture = uploadKeeping(renderer_, argb, false);
    } else if (argb) {
        e.texture = upload(renderer_, argb, false);
        SDL_FreeSurface(argb);
    }
    // Adding other texts does not move map elements, so the returned pointer holds until endFrame
    // drops the entry.
    auto& slot = texts_[key];
    slot = e;
    return slot.texture.texture ? &slot.texture : nullptr;
}

const CachedTexture* TextRenderer::get(const std::string& whole, int pixelSize, bool bold, int wrapWidth, TextAlignment align,
                                       bool oneLine) {
    return entryFor(whole, pixelSize, bold, wrapWidth, align, oneLine, 0);
}

const CachedTexture* TextRenderer::halo(const std::string& whole, int pixelSize, bool bold, int wrapWidth, TextAlignment align,
                                        bool oneLine, int radiusPx) {
    return radiusPx > 0 ? entryFor(whole, pixelSize, bold, wrapWidth, align, oneLine, radiusPx) : nullptr;
}

// May destroy textures, so pointers from get and halo should not be used after it.
void TextRenderer::endFrame() {
    ++frame_;
    // Sweeps every 60 frames, or at once when there are too many texts.
    if (frame_ % 60 != 0 && texts_.size() <= MAX_TEXTS) return;
    // Drop what was not drawn lately; when still too many, the oldest go first.
    std::uint64_t keepAfter = frame_ > KEEP_FRAMES ? frame_ - KEEP_FRAMES : 0;
    if (texts_.size() > MAX_TEXTS) {
        std::vector<std::uint64_t> ages;
        ages.reserve(texts_.size());
        for (auto& [k, e] : texts_) ages.push_back(e.lastUsed);
        // Finds the age that parts the newest half of the limit from the rest: with 601 texts the
        // index is 301, so about 300 stay. Texts exactly that old are kept, so if all were drawn
        // in the same frame none is dropped.
        std::nth_element(ages.begin(), ages.begin() + static_cast<long>(texts_.size() - MAX_TEXTS / 2), ages.end());
        keepAfter = std::max(keepAfter, ages[texts_.size() - MAX_TEXTS / 2]);
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        // At frame 240 the limit is 240 - 180 = 60, so a text last used in frame 59 goes and one
        // used in frame 60 stays.
        if (it->second.lastUsed < keepAfter) {
            release(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace render
