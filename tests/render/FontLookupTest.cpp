// Fonts by family name through fontconfig, and the message that names the package when the
// family is not installed.
#include "harness/TempFolder.h"
#include "render/FontLookup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

TEST(FontLookup, TheGamesFamiliesAreFoundByNameAndNoStandInPassesForThem) {
    for (const render::FontFamily& f : {render::TEXT_FONT, render::CJK_TEXT_FONT}) {
        for (bool bold : {false, true}) {
            auto file = render::findFont(f.family, bold);
            // Asserted, not merely expected, because the next line dereferences the result.
            ASSERT_TRUE(file) << f.family << " (install " << f.package << ")";
            EXPECT_TRUE(std::filesystem::is_regular_file(file->path)) << file->path;
        }
    }
    // Neither result is tested before the comparison dereferences it. The loop above has already
    // asserted that this family is found in both weights.
    const auto regular = render::findFont(render::TEXT_FONT.family, false), bold = render::findFont(render::TEXT_FONT.family, true);
    EXPECT_NE(regular->path, bold->path) << "DejaVu Sans has a bold face of its own";
    // Fontconfig answers an unknown family with its closest match, so a lookup that took the first
    // answer would return a file here.
    EXPECT_FALSE(render::findFont("Vantro Nonexistent Sans", false)) << "fontconfig's nearest match is not the family asked for";
}

TEST(FontLookup, AGameWithoutItsFontSaysWhichPackageToInstall) {
    TempFolder temp;
    const auto& dir = temp.path();
    // A fontconfig that knows no fonts at all, as on a machine without the font packages.
    std::ofstream(dir / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << (dir / "cache").string()
                                      << "</cachedir></fontconfig>\n";
    // The variables are set for this one command, so the test process keeps its own fontconfig
    // setup. popen reads standard output only, hence 2>&1 to catch messages on standard error too.
    const std::string cmd = "FONTCONFIG_FILE='" + (dir / "fonts.conf").string() + "' SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '" +
                            VANTRO_WHEEL_EXE + "' --headless --prefs '" + (dir / "prefs").string() + "' --screenshot 0.5:'" +
                            (dir / "shot.png").string() + "' 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    EXPECT_NE(out.find(render::missingFontMessage(render::TEXT_FONT)), std::string::npos) << out;
    // The check above compares with missingFontMessage() itself and would follow any change to its
    // wording; this literal pins the package name.
    EXPECT_NE(out.find("fonts-dejavu-core"), std::string::npos);
}
