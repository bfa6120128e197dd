// Fonts by family name through fontconfig, so the game finds them wherever the system keeps
// them. Each family the game draws with names the Debian package that provides it.
#pragma once
#include <optional>
#include <string>

namespace render {

struct FontFile {
    std::string path;
    int index = 0;  // face inside a collection (.ttc)
};

struct FontFamily {
    const char* family;   // as fontconfig names it
    const char* package;  // what to install when it is missing
};

inline constexpr FontFamily TEXT_FONT{"DejaVu Sans", "fonts-dejavu-core"};
inline constexpr FontFamily CJK_TEXT_FONT{"WenQuanYi Micro Hei", "fonts-wqy-microhei"};

/// The file of that family (bold or regular). Nullopt when fontconfig only has a stand-in
/// of another family: the game would draw with a font it was not laid out for.
std::optional<FontFile> findFont(const char* family, bool bold);

/// The message for a missing family, naming its package.
std::string missingFontMessage(const FontFamily& font);

}  // namespace render
