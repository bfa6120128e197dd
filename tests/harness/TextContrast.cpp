#include "harness/TextContrast.h"

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Transform.h"
#include "engine/UI.h"
#include "render/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {
// A pixel counts as a letter's when it took nearly the most colour change of any, as
// untouched when it took almost none; letter-edge samples are untouched pixels this close
// to a letter. A text whose pixels never take much of the change cannot be seen.
constexpr float LETTER_SHARE = 0.9f, UNTOUCHED_SHARE = 0.08f, VISIBLE_SHARE = 0.4f;
constexpr int EDGE_REACH_PX = 2;
constexpr float SAMPLE_PERCENTILE = 0.10f;

std::string pathOf(const engine::GameObject& o) {
    std::string path = o.name();
    for (const engine::Transform* t = o.transform().parent(); t && t->parent(); t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

// The glyphs drawn in one colour (white, as most of them are shown). The music switch is a
// badge like the sound switch: its note sits on its own disc, whatever lies around it.
bool isGlyphIcon(const std::string& path) {
    if (path.rfind("Sprites/icon_music_", 0) == 0) return false;
    return path.rfind("Sprites/icon_", 0) == 0 || path == "Sprites/continue" || path == "Sprites/star";
}

float channelDiff(render::Rgba a, render::Rgba b) {
    return static_cast<float>(std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}));
}

// A colour as far from `c` as can be in one channel, with the same outline colour.
engine::Color probeFor(engine::Color c) {
    const engine::Color outline = render::SceneRenderer::outlineColourFor(c);
    for (int channel : {2, 0, 1}) {
        engine::Color p = c;
        float& v = channel == 0 ? p.r : channel == 1 ? p.g : p.b;
        v = v > 0.5f ? 0.0f : 1.0f;
        const engine::Color o = render::SceneRenderer::outlineColourFor(p);
        if (o.r == outline.r && o.g == outline.g && o.b == outline.b) return p;
    }
    engine::Color p = c;
    p.b = p.b > 0.5f ? 0.0f : 1.0f;
    return p;
}
}  // namespace

float relativeLuminance(int r, int g, int b) {
    auto lin = [](int v) {
        const float c = static_cast<float>(v) / 255.0f;
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(r) + 0.7152f * lin(g) + 0.0722f * lin(b);
}

float contrastRatio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

namespace {
// A picture of many colours stands out when its strongest pixels do (its outline ring, or its
// own brightest or darkest parts): of the pixels it draws, the most contrasting tenth reach
// the figure against the background right round it (the median of the ring it leaves).
template <class BoxOf>
std::vector<TextContrast> measurePictures(SceneHarness& h, const render::OffscreenRenderer& first,
                                          const std::vector<engine::Image*>& pictures, BoxOf boxOf) {
    std::vector<TextContrast> out;
    if (pictures.empty()) return out;
    render::OffscreenRenderer without;
    for (engine::Image* p : pictures) p->setEnabled(false);
    std::string error;
    const bool drawn = without.render(h.engine(), error);
    for (engine::Image* p : pictures) p->setEnabled(true);
    if (!drawn) {
        ADD_FAILURE() << "not drawn: " << error;
        return out;
    }
    constexpr float DRAWN_CHANGE = 24;  // in one channel, of 255
    constexpr int RING_PX = 3;
    const int w = first.width(), hgt = first.height();
    for (engine::Image* p : pictures) {
        TextContrast result{pathOf(p->gameObject()), "(picture " + p->sprite->path + ")"};
        const render::SceneRenderer::Box b = boxOf(*p);
        const int reach = RING_PX + static_cast<int>(p->outlineWidth) + 2;
        const int x0 = std::max(0, static_cast<int>(b.x - b.w / 2) - reach), x1 = std::min(w - 1, static_cast<int>(b.x + b.w / 2) + reach);
        const int y0 = std::max(0, static_cast<int>(b.y - b.h / 2) - reach),
                  y1 = std::min(hgt - 1, static_cast<int>(b.y + b.h / 2) + reach);
        if (x1 < x0 || y1 < y0) {
            out.push_back(result);
            continue;
        }
        const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
        std::vector<char> isDrawn(static_cast<size_t>(bw * bh), 0);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                isDrawn[static_cast<size_t>((y - y0) * bw + (x - x0))] = channelDiff(first.pixel(x, y), without.pixel(x, y)) > DRAWN_CHANGE;
        std::vector<float> ring, own;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const render::Rgba px = first.pixel(x, y);
                const float l = relativeLuminance(px.r, px.g, px.b);
                if (isDrawn[static_cast<size_t>((y - y0) * bw + (x - x0))]) {
                    own.push_back(l);
                    continue;
                }
                bool near = false;
                for (int dy = -RING_PX; dy <= RING_PX && !near; ++dy)
                    for (int dx = -RING_PX; dx <= RING_PX && !near; ++dx) {
                        const int nx = x + dx - x0, ny = y + dy - y0;
                        near = nx >= 0 && ny >= 0 && nx < bw && ny < bh && isDrawn[static_cast<size_t>(ny * bw + nx)];
                    }
                if (near) ring.push_back(l);
            }
        result.letterPixels = static_cast<int>(own.size());
        if (!own.empty() && !ring.empty()) {
            std::nth_element(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(ring.size() / 2), ring.end());
            const float background = ring[ring.size() / 2];
            std::vector<float> ratios;
            for (float l : own) ratios.push_back(contrastRatio(l, background));
            const auto k = static_cast<std::ptrdiff_t>(static_cast<float>(ratios.size()) * (1 - SAMPLE_PERCENTILE));
            std::nth_element(ratios.begin(), ratios.begin() + k, ratios.end());
            result.ratio = ratios[static_cast<size_t>(k)];
        }
        out.push_back(result);
    }
    return out;
}
}  // namespace

std::vector<TextContrast> measureTextContrast(SceneHarness& h) {
    render::OffscreenRenderer first, second;
    first.recordLayout(true);
    std::string error;
    if (!first.render(h.engine(), error)) {
        ADD_FAILURE() << "not drawn: " << error;
        return {};
    }
    struct Probe {
        engine::Graphic* graphic;
        std::string shown;
        engine::Color was;
        render::SceneRenderer::Box box;
    };
    std::vector<Probe> probes;
    for (const auto& d : first.drawnTexts()) {
        auto* t = const_cast<engine::Text*>(d.text);
        if (t->text.empty() || t->effectiveAlpha() < 0.95f) continue;
        probes.push_back({t, t->text, t->color, d.box});
    }
    // The one-colour glyph icons, where their rects land on the screen (a many-coloured
    // picture's own colours say nothing of how it stands out).
    const engine::Camera* cam = h.engine().mainCamera();
    const float ppu = cam ? static_cast<float>(first.height()) / (2 * cam->orthographicSize) : 0;
    auto screenBox = [&](const engine::Image& img) {
        engine::Vec2 centre, size;
        img.rect()->worldRect(centre, size);
        const engine::Vec3 c = cam->transform().position();
        const float x = (centre.x - c.x) * ppu + static_cast<float>(first.width()) / 2;
        const float y = static_cast<float>(first.height()) / 2 - (centre.y - c.y) * ppu;
        return render::SceneRenderer::Box{x, y, size.x * ppu, size.y * ppu};
    };
    // Pictures of many colours laid on the game's pictures with an outline of their own.
    std::vector<engine::Image*> pictures;
    for (auto& o : h.scene().objects()) {
        auto* img = o->getComponent<engine::Image>();
        if (!cam || !img || !img->sprite || !o->activeInHierarchy() || !img->enabled() || img->effectiveAlpha() < 0.95f) continue;
        if (!isGlyphIcon(img->sprite->path)) {
            if (img->outlineWidth > 0) pictures.push_back(img);
            continue;
        }
        probes.push_back({img, "(icon " + img->sprite->path + ")", img->color, screenBox(*img)});
    }
    for (auto& p : probes) {
        engine::Color c = probeFor(p.was);
        c.a = p.was.a;
        p.graphic->color = c;
    }
    const bool drawn = second.render(h.engine(), error);
    for (auto& p : probes) p.graphic->color = p.was;
    if (!drawn) {
        ADD_FAILURE() << "not drawn: " << error;
        return {};
    }

    std::vector<TextContrast> out;
    const int w = first.width(), hgt = first.height();
    for (const auto& p : probes) {
        TextContrast result{pathOf(p.graphic->gameObject()), p.shown};
        const engine::Color probe = probeFor(p.was);
        const float full = 255.0f * std::max({std::fabs(p.was.r - probe.r), std::fabs(p.was.g - probe.g), std::fabs(p.was.b - probe.b)});
        const int x0 = std::max(0, static_cast<int>(p.box.x - p.box.w / 2) - EDGE_REACH_PX - 1);
        const int x1 = std::min(w - 1, static_cast<int>(p.box.x + p.box.w / 2) + EDGE_REACH_PX + 1);
        const int y0 = std::max(0, static_cast<int>(p.box.y - p.box.h / 2) - EDGE_REACH_PX - 1);
        const int y1 = std::min(hgt - 1, static_cast<int>(p.box.y + p.box.h / 2) + EDGE_REACH_PX + 1);
        const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
        if (bw <= 0 || bh <= 0 || full <= 0) {
            out.push_back(result);
            continue;
        }
        // 2: a letter's pixel, 0: untouched, 1: in between (the letters' soft edge). Letters
        // are the pixels nearest to the text's full colour: small type never quite reaches it.
        std::vector<float> shares(static_cast<size_t>(bw * bh), 0);
        float most = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float share = channelDiff(first.pixel(x, y), second.pixel(x, y)) / full;
                shares[static_cast<size_t>((y - y0) * bw + (x - x0))] = share;
                most = std::max(most, share);
            }
        std::vector<int> kind(shares.size(), 1);
        for (size_t i = 0; i < shares.size(); ++i)
            kind[i] = most >= VISIBLE_SHARE && shares[i] >= LETTER_SHARE * most ? 2 : shares[i] <= UNTOUCHED_SHARE ? 0 : 1;
        std::vector<float> ratios;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                if (kind[static_cast<size_t>((y - y0) * bw + (x - x0))] != 2) continue;
                ++result.letterPixels;
                const render::Rgba letter = first.pixel(x, y);
                const float lLetter = relativeLuminance(letter.r, letter.g, letter.b);
                for (int dy = -EDGE_REACH_PX; dy <= EDGE_REACH_PX; ++dy)
                    for (int dx = -EDGE_REACH_PX; dx <= EDGE_REACH_PX; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < x0 || nx > x1 || ny < y0 || ny > y1) continue;
                        if (kind[static_cast<size_t>((ny - y0) * bw + (nx - x0))] != 0) continue;
                        const render::Rgba around = first.pixel(nx, ny);
                        ratios.push_back(contrastRatio(lLetter, relativeLuminance(around.r, around.g, around.b)));
                    }
            }
        if (!ratios.empty()) {
            const auto k = static_cast<std::ptrdiff_t>(static_cast<float>(ratios.size()) * SAMPLE_PERCENTILE);
            std::nth_element(ratios.begin(), ratios.begin() + k, ratios.end());
            result.ratio = ratios[static_cast<size_t>(k)];
        }
        out.push_back(result);
    }
    for (TextContrast& picture : measurePictures(h, first, pictures, screenBox)) out.push_back(std::move(picture));
    return out;
}
