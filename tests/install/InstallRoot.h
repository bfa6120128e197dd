// A throw-away folder, commands run in it, and what the installed game says when it starts.
#pragma once
#include "harness/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

struct CommandResult {
    int status = -1;
    std::string out;  // stdout and stderr together
};

/// Runs a shell command line; the tests build it from fixed words and temporary paths only.
inline CommandResult run(const std::string& command) {
    CommandResult r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

inline std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

struct InstallRoot : ::testing::Test {
    TempFolder temp;
    const fs::path& dir = temp.path();

    /// The installed game, headless for a second, with its own prefs and no hint of where
    /// the build put the assets.
    CommandResult playInstalled(const std::string& program) {
        return run("env -u VANTRO_ASSETS SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + program + " --headless --seconds 1 --prefs " +
                   quoted(dir / "prefs"));
    }
};
