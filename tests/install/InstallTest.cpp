/*
 * Installs the build into a throw-away folder with cmake --install and checks the result from
 * outside: the files on disk, the icons' pixels, the metadata, the manual pages and the programs'
 * own output. The fixture's SetUp does the install before each test, so a test may move or change
 * its tree without touching another's. Shell commands go through run, which gives back the exit
 * status with stdout and stderr in one string. Most paths start from usr, which is set only once
 * the install has succeeded.
 */
#include "InstallRoot.h"
#include "assets/AssetReaders.h"

namespace {

struct Installed : InstallRoot {
    fs::path usr;
    void SetUp() override {
        InstallRoot::SetUp();
        // DESTDIR is put in front of the prefix, so the files land in stage/usr while the install
        // still takes /usr as its prefix.
        const CommandResult r = run("DESTDIR=" + quoted(dir / "stage") + " cmake --install " + quoted(VANTRO_BUILD_DIR) + " --prefix /usr");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // half-made tree.
        ASSERT_EQ(r.status, 0) << r.out;
        usr = dir / "stage" / "usr";
    }
};
}  // namespace

TEST_F(Installed, EverythingLandsInItsPlace) {
    const char* files[] = {
        "bin/vantro-wheel",
        "bin/vantro-server",
        "share/vantro-wheel/lang/en.json",
        "share/vantro-wheel/lang/pl.json",
        "share/vantro-wheel/Sounds/ball_scored.wav",
        "share/vantro-wheel/PlayerThemes/Wheels/4 colors/Vantro/Wheel.png",
        "share/vantro-wheel/screenshots/home.png",
        "share/applications/vantro-wheel.desktop",
        "share/metainfo/" VANTRO_APP_ID ".metainfo.xml",
        "share/man/man6/vantro-wheel.6",
        "share/man/man1/vantro-server.1",
    };
    // EXPECT rather than ASSERT, so one run names all the missing files.
    for (const char* f : files) EXPECT_TRUE(fs::is_regular_file(usr / f)) << f;
    EXPECT_FALSE(fs::exists(usr / "share/vantro-wheel/.generated")) << "the build's stamp stays in the build";
}

TEST_F(Installed, TheIconIsInTheHicolorThemeAtEverySize) {
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string n = std::to_string(size);
        const PngImage icon = readPng((usr / "share/icons/hicolor" / (n + "x" + n) / "apps/vantro-wheel.png").string());
        // Stops here on an unreadable icon, as the checks below read its pixels.
        ASSERT_TRUE(icon.ok) << size;
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
        EXPECT_EQ(icon.at(0, 0).a, 0) << size << ": the tile's corners are rounded off";
        EXPECT_EQ(icon.at(size / 2, size / 2).a, 255) << size << ": the wheel is drawn";
    }
}

TEST_F(Installed, TheDesktopEntryAndMetainfoPassTheirValidators) {
    CommandResult r = run("desktop-file-validate " + quoted(usr / "share/applications/vantro-wheel.desktop"));
    EXPECT_EQ(r.status, 0) << r.out;
    // The validator can print hints and still exit with 0, so its output must be empty as well.
    EXPECT_EQ(r.out, "") << "not even a hint";
    r = run("appstreamcli validate --no-net --pedantic " + quoted(usr / "share/metainfo/" VANTRO_APP_ID ".metainfo.xml"));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("W:"), std::string::npos) << r.out;
}

TEST_F(Installed, TheMetainfoScreenshotsAreTheGamesOwnAtTheirDeclaredSize) {
    std::ifstream in(usr / "share/metainfo/" VANTRO_APP_ID ".metainfo.xml");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string xml = ss.str();
    int shots = 0;
    // Searching again from at + 1 steps past the tag just found; the loop ends when no further one
    // turns up.
    for (size_t at = xml.find("<image"); at != std::string::npos; at = xml.find("<image", at + 1)) {
        const size_t end = xml.find("</image>", at);
        // The address is the text between the tag's closing bracket and the end tag, and the file
        // name is what follows its last slash: a text ending in /home.png gives home.png.
        const std::string url = xml.substr(xml.find('>', at) + 1, end - xml.find('>', at) - 1);
        const std::string name = url.substr(url.rfind('/') + 1);
        const PngImage shot = readPng((usr / "share/vantro-wheel/screenshots" / name).string());
        ASSERT_TRUE(shot.ok) << name << " was not taken by the build";
        // The attributes must stand as width, one space, height: a 1280 by 720 file needs
        // width="1280" height="720".
        EXPECT_NE(xml.find("width=\"" + std::to_string(shot.width) + "\" height=\"" + std::to_string(shot.height) + "\"", at),
                  std::string::npos)
            << name;
        ++shots;
    }
    // Without this count a metainfo file that is missing or names no image would pass, as the loop
    // would check nothing.
    EXPECT_EQ(shots, 3);
}

TEST_F(Installed, TheManPagesRenderWithoutWarnings) {
    for (const char* page : {"share/man/man6/vantro-wheel.6", "share/man/man1/vantro-server.1"}) {
        const CommandResult r = run("MANWIDTH=80 man --warnings -E UTF-8 -l " + quoted(usr / page) + " 2>&1 >/dev/null");
        EXPECT_EQ(r.status, 0) << page;
        EXPECT_EQ(r.out, "") << page;
    }
    const CommandResult r = run("MANWIDTH=80 man -E UTF-8 -l " + quoted(usr / "share/man/man6/vantro-wheel.6"));
    EXPECT_NE(r.out.find("--version"), std::string::npos);
}

TEST_F(Installed, AMovedTreeStillFindsItsAssets) {
    const fs::path moved = dir / "elsewhere";
    // From here on usr names a folder that is gone, so the paths below are built from moved.
    fs::rename(dir / "stage", moved);
    const fs::path program = moved / "usr/bin/vantro-wheel";
    CommandResult r = run(quoted(program) + " --version");
    EXPECT_EQ(r.status, 0);
    // stderr is part of the output, so a stray warning would break this exact match too.
    EXPECT_EQ(r.out, "vantro-wheel " VANTRO_VERSION "\n");
    r = playInstalled(quoted(program));
    EXPECT_EQ(r.status, 0) << r.out;
    // The game must name the folder at its new place; the build's assets or the old stage would
    // not match.
    EXPECT_NE(r.out.find("Assets from " + (moved / "usr/share/vantro-wheel").string()), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("no string tables"), std::string::npos) << r.out;
    r = run(quoted(moved / "usr/bin/vantro-server") + " --version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "vantro-server " VANTRO_VERSION "\n");
}
