// How readable each drawn text is against what lies under it, measured from the pixels a
// player would see. The scene is drawn twice, with and without its texts: a pixel the text
// changed is one of its glyphs, and the same pixel of the second picture is the background
// under it. Anti-aliased edges mix the two colours, so the figure for a text is taken from
// its most contrasting glyph pixels (the cores of the strokes), not from their average.
#pragma once
#include "harness/SceneHarness.h"
#include "render/OffscreenRenderer.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Text;
}

/// WCAG relative luminance of an 8-bit sRGB colour, 0 (black) to 1 (white).
double relativeLuminance(int r, int g, int b);
/// WCAG contrast ratio of two luminances, 1 to 21.
double contrastRatio(double luminanceA, double luminanceB);

struct TextContrast {
    const engine::Text* text;
    std::string path;  // the text's object, from below its canvas: "StoreController/GemsBTN/GemsBTNCaption"
    double ratio;      // glyph cores against the background under them
    int glyphPixels;   // how many pixels the text changed
};

/// Which drawn texts to measure.
enum class ContrastScope {
    All,        // every text drawn
    OnButtons,  // texts drawn on a button of theirs (captions of buttons and tabs)
};

/// Every text of the current frame in `scope` that changed enough pixels to be read.
std::vector<TextContrast> measureTextContrast(SceneHarness& h, ContrastScope scope);
/// The same for the frame `withTexts` already drawn (its layout recorded) from `h`'s scene. The
/// background is drawn over it, so read what else it tells first; its pictures, already
/// loaded, make that second frame cheap.
std::vector<TextContrast> measureTextContrast(SceneHarness& h, render::OffscreenRenderer& withTexts, ContrastScope scope);

/// One line per text below `minimum`, naming `screen`, the language, the element, its text
/// and the ratio measured.
std::vector<std::string> contrastFaults(SceneHarness& h, const std::string& screen, const std::string& lang, ContrastScope scope,
                                        double minimum = 4.5);
