/*
 * Asks fontconfig for the best match to a family, weight and upright slant, then accepts it only
 * if the family name agrees, ignoring ASCII case. A refused match gives nullopt, for which the
 * message function names the package to install.
 */
#include "render/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

namespace render {

std::optional<FontFile> findFont(const char* family, bool bold) {
    if (!FcInit()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must run before FcFontMatch: they apply the configuration's rules and
    // fill in the properties left open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FontFile> found;
    FcChar8* matchedFamily = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // fontconfig always answers with something; only the family asked for will do.
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(matchedFamily), family) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        // Index stays 0 if the pattern holds none.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The strings belong to the match, so the path is copied before the match is destroyed.
        found = FontFile{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return found;
}

std::string missingFontMessage(const FontFamily& font) {
    return std::string("The font \"") + font.family + "\" is not installed (fontconfig does not know it): install the package " +
           font.package;
}

}  // namespace render
