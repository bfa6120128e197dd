// The Debian packages as CPack builds them, unpacked into a throw-away root as dpkg would
// lay them out, and the game run from there through PATH.
#include "InstallRoot.h"

namespace {
// Reads one control field of a package. The trailing newlines are cut so that values can be
// compared exactly; if dpkg-deb fails, its error text comes back instead and the comparison shows
// it.
std::string field(const fs::path& deb, const std::string& name) {
    CommandResult r = run("dpkg-deb -f " + quoted(deb) + " " + name);
    while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
    return r.out;
}
}  // namespace

TEST_F(InstallRoot, TheGamePackageDeclaresItsDependenciesAndRunsFromPath) {
    // cpack reads its configuration from the current folder, hence the cd; -B keeps the packages
    // out of the build folder.
    const CommandResult built = run("cd " + quoted(VANTRO_BUILD_DIR) + " && cpack -G DEB -B " + quoted(dir / "packages"));
    ASSERT_EQ(built.status, 0) << built.out;
    fs::path game, server;
    for (const auto& e : fs::directory_iterator(dir / "packages")) {
        const std::string name = e.path().filename().string();
        // The underscore ends the package name in a .deb file's name, so a longer name with the
        // same beginning is not taken.
        if (name.rfind("vantro-wheel_", 0) == 0 && e.path().extension() == ".deb") game = e.path();
        if (name.rfind("vantro-server_", 0) == 0 && e.path().extension() == ".deb") server = e.path();
    }
    ASSERT_FALSE(game.empty()) << built.out;
    ASSERT_FALSE(server.empty()) << built.out;

    EXPECT_EQ(field(game, "Package"), "vantro-wheel");
    EXPECT_EQ(field(game, "Version"), VANTRO_VERSION);
    const std::string depends = field(game, "Depends");
    for (const char* needed : {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-mixer-2.0-0", "libsdl2-image-2.0-0", "libfontconfig1",
                               "fonts-dejavu-core", "fonts-wqy-microhei"})
        EXPECT_NE(depends.find(needed), std::string::npos) << needed << " missing from: " << depends;
    EXPECT_NE(field(server, "Depends").find("libsodium"), std::string::npos);
    const CommandResult listing = run("dpkg-deb -c " + quoted(game));
    EXPECT_EQ(listing.out.find("vantro-server"), std::string::npos) << "the server has its own package";

    const fs::path root = dir / "root";
    // Both go into one root and share its usr/bin. Extracting with -x runs no maintainer scripts
    // and checks no dependencies.
    for (const fs::path& deb : {game, server}) ASSERT_EQ(run("dpkg-deb -x " + quoted(deb) + " " + quoted(root)).status, 0);
    // The unpacked root comes first, so a copy installed on the machine cannot be run in its
    // place. The trailing space lets a command follow directly: the shell takes this as an
    // assignment for that command, and env does the same inside playInstalled.
    const std::string path = "PATH=" + quoted(root / "usr/bin") + ":/usr/bin:/bin ";
    CommandResult r = run(path + "vantro-wheel --version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "vantro-wheel " VANTRO_VERSION "\n");
    r = playInstalled(path + "vantro-wheel");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Assets from " + (root / "usr/share/vantro-wheel").string()), std::string::npos) << r.out;
    r = run(path + "vantro-server --version");
    EXPECT_EQ(r.out, "vantro-server " VANTRO_VERSION "\n");
}
