/*
 * Turns the command line into an Options value in one pass from left to right, stopping at the
 * first bad argument. Flags set a field, while the other options fetch the next argument through a
 * small lambda that moves the loop on. Numbers must fill their whole argument and lie in the
 * option's range, or parsing ends with a message in error. A repeated option overwrites the
 * earlier one, except that screenshots add up.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {
// strtol reports overflow through errno, so it is cleared first. The end pointer must reach the
// terminator, which refuses 12x, and the empty check refuses a string where it would already stand
// there.
bool toLong(const std::string& s, long& out) {
    errno = 0;
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0' && !s.empty();
}
// Overflow such as 1e999 comes back as infinity, so isfinite refuses it together with the words
// inf and nan, which strtod accepts.
bool toDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && !s.empty() && std::isfinite(out);
}
}  // namespace

// The list is kept by hand: an option added to parseOptions needs its line here too.
const char* usageText() {
    return "usage: vantro-wheel [options]\n"
           "  --headless             run without a window, 60 frames per second of game time, as fast as possible\n"
           "  --frames N             stop after N frames (headless)\n"
           "  --seconds S            stop after S seconds of game time (headless)\n"
           "  --script FILE          timed input: wait S, tap, hold, release, back, key up|down|left|right|tab|enter, click NAME,\n"
           "                         press NAME, swipe left|right, type NAME TEXT, play freeplay, play story STAGE COLORS\n"
           "  --autoplay             a bot plays free-play games\n"
           "  --miss-rate R          how often the bot taps at the wrong moment (0..1, default 0.04)\n"
           "  --prefs DIR            folder of the stored player state\n"
           "  --date YYYY-MM-DD      run as if it were that day\n"
           "  --seed N               random seed\n"
           "  --lang CODE            language for this run (en, pl, de, ...)\n"
           "  --server URL           game server address\n"
           "  --video-test-mode      rewarded videos play the short test clip\n"
           "  --salt-file FILE       integrity salt shared with the server\n"
           "  --assets DIR           generated assets folder\n"
           "  --screenshot T:FILE    save the frame at game time T as a PNG (repeatable)\n"
           "  --dump-state FILE      write the game's state as JSON at the end\n"
           "  --fullscreen           start full screen (F11 toggles)\n"
           "  --fps                  show the frame counter\n"
           "  --version              the game's version\n"
           "  --help                 this text\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument whatever it looks like, so in --prefs --fps the second word is
        // the folder's name. Moving i also keeps the loop from reading the value as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--fps")
            o.showFps = true;
        else if (a == "--video-test-mode")
            o.videoTestMode = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--frames") {
            long n = 0;
            if (!value(v) || !toLong(v, n) || n < 0) {
                // A missing value has already set its own message, which is kept. This relies on
                // the caller passing in an empty error.
                if (error.empty()) error = "--frames needs a whole number";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !toDouble(v, s) || s < 0) {
                if (error.empty()) error = "--seconds needs a number of seconds";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--miss-rate") {
            double r = 0;
            if (!value(v) || !toDouble(v, r) || r < 0 || r > 1) {
                if (error.empty()) error = "--miss-rate needs a number from 0 to 1";
                return std::nullopt;
            }
            o.autoplayMissRate = r;
        } else if (a == "--seed") {
            long n = 0;
            // The range is that of a 32-bit unsigned, so the cast below keeps the number:
            // 4294967296 is refused, not wrapped to 0.
            if (!value(v) || !toLong(v, n) || n < 0 || n > 0xFFFFFFFFL) {
                if (error.empty()) error = "--seed needs a whole number";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--prefs") {
            if (!value(o.prefsDir)) return std::nullopt;
        } else if (a == "--date") {
            if (!value(o.date)) return std::nullopt;
        } else if (a == "--lang") {
            if (!value(o.lang)) return std::nullopt;
        } else if (a == "--server") {
            if (!value(o.server)) return std::nullopt;
        } else if (a == "--salt-file") {
            if (!value(o.saltFile)) return std::nullopt;
        } else if (a == "--dump-state") {
            if (!value(o.dumpState)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assets)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            // The first colon ends the time, so later ones belong to the file name:
            // 1.5:out/a:b.png gives 1.5 and out/a:b.png. In 3: the colon is at 1 and the size is
            // 2, so the missing name is refused.
            auto colon = v.find(':');
            double t = 0;
            if (colon == std::string::npos || !toDouble(v.substr(0, colon), t) || t < 0 || colon + 1 >= v.size()) {
                error = "--screenshot needs T:FILE.png";
                return std::nullopt;
            }
            o.screenshots.push_back({t, v.substr(colon + 1)});
        } else {
            error = "unknown option " + std::string(a);
            return std::nullopt;
        }
    }
    return o;
}
