// How well each shown text stands out from what is right around its letters, measured from
// rendered pixels: the WCAG contrast ratio between the letters' own pixels and the pixels
// next to them (an outline, a backing strip or the picture behind). Two frames are drawn,
// the second with every text in a probe colour, so a text's letters are the pixels that
// changed and its surroundings the ones that did not.
#pragma once
#include "harness/SceneHarness.h"

#include <string>
#include <vector>

struct TextContrast {
    std::string element;   ///< the text's path below the canvas
    std::string text;      ///< "(icon PATH)" for a glyph icon, "(picture PATH)" for a picture
    float ratio = 0;       ///< the contrast nine in ten letter-edge samples reach at least
    int letterPixels = 0;  ///< 0: nothing of the text could be seen at all
};

/// WCAG 2 relative luminance of an 8-bit sRGB colour, and the ratio of two luminances.
float relativeLuminance(int r, int g, int b);
float contrastRatio(float luminanceA, float luminanceB);

/// Every shown, opaque, non-empty text of the current frame, every one-colour glyph icon
/// (the home row's and the HUD's, in whatever tint), and every outlined picture of many
/// colours (gems, badges), this one by its strongest pixels against the ring round it.
std::vector<TextContrast> measureTextContrast(SceneHarness& h);
