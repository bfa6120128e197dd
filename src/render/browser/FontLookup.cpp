// Fonts in the browser: the page's file system holds them at the paths Debian's packages
// use (scripts/web-assets packs DejaVu Sans; a page in Chinese fetches WenQuanYi Micro Hei
// before the game starts). No fontconfig: a family is found by its file.
#include "render/FontLookup.h"

#include <filesystem>
#include <string_view>

namespace render {

std::optional<FontFile> findFont(const char* family, bool bold) {
    const std::string_view name(family);
    std::string path;
    if (name == TEXT_FONT.family)
        path = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    else if (name == CJK_TEXT_FONT.family)
        path = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return FontFile{path, 0};
}

std::string missingFontMessage(const FontFamily& font) {
    return std::string("The font \"") + font.family + "\" is not in the page (a page in Chinese loads it)";
}

}  // namespace render
