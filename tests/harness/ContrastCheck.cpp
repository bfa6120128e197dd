#include "harness/ContrastCheck.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/UI.h"
#include "engine/Widgets.h"
#include "harness/LayoutCheck.h"
#include "render/OffscreenRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {
using Box = render::SceneRenderer::Box;

// A pixel whose luminance the text moved by less than this is background (or a faint edge).
constexpr double CHANGED_LUMINANCE = 0.02;
// Fewer changed pixels than this: too little of the text is visible to judge.
constexpr int MIN_GLYPH_PIXELS = 12;
// The share of a text's changed pixels taken as its stroke cores: the ratio is the one that
// this share of the glyph pixels reaches or beats.
constexpr double CORE_SHARE = 0.1;
// A picture at least this opaque over a text shades it from being read.
constexpr float SHADED_ALPHA = 0.5f;

double channel(int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(render::Rgba p) { return relativeLuminance(p.r, p.g, p.b); }

std::string pathOf(const engine::GameObject& o) {
    std::string path = o.name();
    for (const engine::Transform* t = o.transform().parent(); t && t->parent(); t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

bool onOwnButton(const engine::Text& t, const std::vector<render::SceneRenderer::DrawnButton>& buttons) {
    for (const engine::Transform* p = &t.transform(); p; p = p->parent())
        for (const auto& b : buttons)
            if (b.object == &p->gameObject()) return true;
    return false;
}

struct PixelBox {
    int x0, y0, x1, y1;
};
PixelBox pixelsOf(const Box& b, int width, int height) {
    return {std::max(0, static_cast<int>(std::floor(b.x - b.w / 2)) - 1), std::max(0, static_cast<int>(std::floor(b.y - b.h / 2)) - 1),
            std::min(width, static_cast<int>(std::ceil(b.x + b.w / 2)) + 1),
            std::min(height, static_cast<int>(std::ceil(b.y + b.h / 2)) + 1)};
}
}  // namespace

double relativeLuminance(int r, int g, int b) { return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b); }

double contrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

std::vector<TextContrast> measureTextContrast(SceneHarness& h, ContrastScope scope) {
    render::OffscreenRenderer r;
    r.recordLayout(true);
    std::string error;
    if (!r.render(h.engine(), error)) return {};
    return measureTextContrast(h, r, scope);
}

std::vector<TextContrast> measureTextContrast(SceneHarness& h, render::OffscreenRenderer& r, ContrastScope scope) {
    std::vector<TextContrast> out;
    // The frame as drawn, kept: the renderer draws the background into the same picture, and
    // its pictures, already loaded, make that second frame cheap.
    const auto drawn = r.drawnTexts();
    const auto buttons = r.drawnButtons();
    const auto covers = r.drawnCovers();
    const int width = r.width(), height = r.height();
    auto at = [width](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x); };
    std::vector<render::Rgba> withTexts(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) withTexts[at(x, y)] = r.pixel(x, y);

    // The same frame with no text drawn: the background under every glyph.
    std::vector<engine::Text*> hidden;
    for (const auto& d : drawn) {
        auto* t = const_cast<engine::Text*>(d.text);
        if (t->enabled()) {
            t->setEnabled(false);
            hidden.push_back(t);
        }
    }
    std::string error;
    const bool drewBackground = r.render(h.engine(), error);
    for (engine::Text* t : hidden) t->setEnabled(true);
    if (!drewBackground) return out;

    // A text drawn twice (a placeholder and its field) is measured once, where it is largest.
    // One under a picture half opaque or more is not meant to be read (a panel or a shade lies
    // over it), and the glyphs changed inside its box are another text's.
    std::map<const engine::Text*, size_t> seen;
    for (const auto& d : drawn) {
        if (scope == ContrastScope::OnButtons && !onOwnButton(*d.text, buttons)) continue;
        if (coveredLater(d.box, d.order, covers, SHADED_ALPHA)) continue;
        const PixelBox px = pixelsOf(d.box, width, height);
        std::vector<double> ratios;
        for (int y = px.y0; y < px.y1; ++y)
            for (int x = px.x0; x < px.x1; ++x) {
                const double fg = luminance(withTexts[at(x, y)]), bg = luminance(r.pixel(x, y));
                if (std::fabs(fg - bg) >= CHANGED_LUMINANCE) ratios.push_back(contrastRatio(fg, bg));
            }
        if (static_cast<int>(ratios.size()) < MIN_GLYPH_PIXELS) continue;
        const size_t core = std::min(ratios.size() - 1, static_cast<size_t>(static_cast<double>(ratios.size()) * (1 - CORE_SHARE)));
        std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(core), ratios.end());
        TextContrast c{d.text, pathOf(d.text->gameObject()), ratios[core], static_cast<int>(ratios.size())};
        if (auto it = seen.find(d.text); it != seen.end()) {
            if (out[it->second].glyphPixels < c.glyphPixels) out[it->second] = c;
            continue;
        }
        seen[d.text] = out.size();
        out.push_back(c);
    }
    return out;
}

std::vector<std::string> contrastFaults(SceneHarness& h, const std::string& screen, const std::string& lang, ContrastScope scope,
                                        double minimum) {
    std::vector<std::string> faults;
    for (const TextContrast& c : measureTextContrast(h, scope)) {
        if (c.ratio >= minimum) continue;
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.2f", c.ratio);
        faults.push_back(screen + " [" + lang + "] " + c.path + ": contrast " + ratio + ":1 is below " +
                         std::to_string(minimum).substr(0, 3) + ":1 \"" + c.text->text + "\"");
    }
    return faults;
}
