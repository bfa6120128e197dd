// Command-line options of vantro-wheel.
#pragma once
#include <optional>
#include <string>
#include <vector>

// An empty string counts as an option not given. The optionals tell a missing number from a zero,
// so --frames 0 runs no frame while leaving it out sets no limit.
struct Options {
    bool headless = false;
    bool fullscreen = false;
    bool autoplay = false;
    bool showFps = false;
    bool help = false;
    bool videoTestMode = false;
    bool version = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::string script;
    std::string prefsDir;
    std::string date;  // YYYY-MM-DD
    std::optional<unsigned> seed;
    std::string lang;
    std::string server;
    std::string saltFile;
    std::string dumpState;
    std::string assets;
    // The usage text states this default as well, so the two must change together.
    double autoplayMissRate = 0.04;
    struct Shot {
        double time;
        std::string file;
    };
    std::vector<Shot> screenshots;
};

/// Parses argv; on a bad option returns nullopt and fills `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usageText();
