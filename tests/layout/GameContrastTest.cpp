#include "harness/ContrastCheck.h"
#include "layout/GameScreenChecks.h"

#include <algorithm>
#include <sstream>

namespace {
constexpr double MIN_RATIO = 4.5;  // WCAG AA for text
}  // namespace

// Every text the screen draws itself, against what lies under it: what is dimmed behind the
// screen is not its text.
std::vector<std::string> ownTextContrastFaults(SceneHarness& h, const GameScreen& screen, const std::string& where, int& measured,
                                               render::OffscreenRenderer& drawn) {
    std::vector<std::string> faults;
    for (const TextContrast& t : measureTextContrast(h, drawn, ContrastScope::All)) {
        const bool own = std::any_of(screen.ownTexts.begin(), screen.ownTexts.end(),
                                     [&](const std::string& start) { return t.path.rfind(start, 0) == 0; });
        measured += own;
        if (!own || t.ratio >= MIN_RATIO) continue;
        std::ostringstream line;
        line << where << " " << t.path << ": contrast " << t.ratio << ":1 \"" << t.text->text << "\"";
        faults.push_back(line.str());
    }
    return faults;
}
