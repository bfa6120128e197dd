/*
 * Checks a whole script up front and then plays its commands as input between frames. load()
 * rejects a bad line by its number before anything runs, and execute() relies on those checks for
 * the word counts. beforeFrame() and afterFrame() must bracket each engine frame: the first counts
 * down a wait, carries on a swipe or runs the next commands, and the second lifts the pointer
 * after a tap. Wait, swipe and tap state sits in members because each outlasts the call that began
 * it.
 */
#include "engine/ScriptDriver.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/Widgets.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The whole token must be a number: "5s" fails because strtod stops at the "s", and "inf", "nan"
// or a value too large for a double fail the finite test.
bool parseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

const std::map<std::string, std::pair<size_t, size_t>>& builtins() {
    // name -> (min, max) argument counts
    static const std::map<std::string, std::pair<size_t, size_t>> b = {
        {"wait", {1, 1}}, {"tap", {0, 2}},      {"hold", {0, 2}},     {"release", {0, 0}}, {"back", {0, 0}},    {"space", {0, 0}},
        {"key", {1, 1}},  {"click", {1, 1000}}, {"press", {1, 1000}}, {"swipe", {1, 1}},   {"type", {1, 1000}},
    };
    return b;
}
// The focus move of a "key" command; None for "enter" and for anything unknown.
NavigationMove keyMove(const std::string& key) {
    static const std::map<std::string, NavigationMove> moves = {
        {"up", NavigationMove::Up},       {"down", NavigationMove::Down}, {"left", NavigationMove::Left},
        {"right", NavigationMove::Right}, {"tab", NavigationMove::Next},  {"shift-tab", NavigationMove::Previous},
    };
    auto it = moves.find(key);
    return it == moves.end() ? NavigationMove::None : it->second;
}
}  // namespace

ScriptDriver::ScriptDriver(Engine& engine) : engine_(engine) {}

// Registering a name again replaces its handler. Built-in commands are looked up first, so a
// handler named "tap" is never reached. Register before load(), which rejects names it does not
// know.
void ScriptDriver::registerCommand(const std::string& name, Handler handler, int minArgs) { custom_[name] = {std::move(handler), minArgs}; }

bool ScriptDriver::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read script " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return load(ss.str(), error);
}

bool ScriptDriver::load(const std::string& text, std::string& error) {
    commands_.clear();
    next_ = 0;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so that the number in a message matches the line in
        // the script.
        ++n;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        auto w = words(line);
        if (w.empty()) continue;
        const std::string& name = w[0];
        size_t args = w.size() - 1;
        if (auto b = builtins().find(name); b != builtins().end()) {
            if (args < b->second.first || args > b->second.second) {
                error = "line " + std::to_string(n) + ": wrong number of arguments for '" + name + "'";
                return false;
            }
            double v = 0;
            if (name == "wait" && (!parseNumber(w[1], v) || v < 0)) {
                error = "line " + std::to_string(n) + ": 'wait' needs seconds, got '" + w[1] + "'";
                return false;
            }
            // The table admits 0 to 2 arguments, so a lone coordinate such as "tap 100" is turned
            // down here.
            if ((name == "tap" || name == "hold") && args != 0 && (args != 2 || !parseNumber(w[1], v) || !parseNumber(w[2], v))) {
                error = "line " + std::to_string(n) + ": '" + name + "' takes no point or X Y";
                return false;
            }
            if (name == "key" && keyMove(w[1]) == NavigationMove::None && w[1] != "enter") {
                error = "line " + std::to_string(n) + ": key up, down, left, right, tab, shift-tab or enter";
                return false;
            }
            if (name == "swipe" && w[1] != "left" && w[1] != "right") {
                error = "line " + std::to_string(n) + ": swipe left or right";
                return false;
            }
        } else if (auto c = custom_.find(name); c != custom_.end()) {
            if (static_cast<int>(args) < c->second.minArgs) {
                error = "line " + std::to_string(n) + ": too few arguments for '" + name + "'";
                return false;
            }
        } else {
            error = "line " + std::to_string(n) + ": unknown command '" + name + "'";
            return false;
        }
        commands_.push_back({n, std::move(w)});
    }
    return true;
}

Vec2 ScriptDriver::defaultPoint() const {
    const auto& s = engine_.screen();
    return {s.width * 0.5f, s.height * 0.5f};
}

// `at` is the index of X. "tap" alone has one word, fewer than 1 + 2, and gets the default point;
// "tap 100 200" has three and gives (100, 200).
Vec2 ScriptDriver::pointFrom(const std::vector<std::string>& w, size_t at) const {
    if (w.size() < at + 2) return defaultPoint();
    return {std::stof(w[at]), std::stof(w[at + 1])};
}

void ScriptDriver::beforeFrame() {
    // Waits run on unscaled time, so a time scale of 0 does not stall the script. A delta of 0, as
    // before the first frame, counts as 1/60 s.
    const double dt = engine_.time().unscaledDeltaTime() > 0 ? engine_.time().unscaledDeltaTime() : 1.0 / 60.0;
    // The 1e-9 margin absorbs rounding from repeated subtraction. With frames of 0.25 s, "wait
    // 0.5" returns early on the next call and lets the following command run on the one after;
    // time beyond the wait is dropped.
    if (waitLeft_ > 1e-9) {
        waitLeft_ -= dt;
        if (waitLeft_ > 1e-9) return;
        waitLeft_ = 0;
    }
    if (swipeActive_) {
        // A swipe is a drag of 60 px per frame over four frames.
        Vec2 p = engine_.input().pointerPosition();
        p.x += swipeDirection_ * 60;
        // execute() made the press, so the four calls after it make three moves and a release, 240
        // px from the start if nothing else moves the pointer. The next command waits for a later
        // frame.
        if (++swipeFrames_ >= 4) {
            engine_.input().releasePointer(p);
            swipeActive_ = false;
        } else {
            engine_.input().movePointer(p);
        }
        return;
    }
    // Commands run back to back until one starts a wait or swipe or ends the frame. A failed one
    // is logged and the script carries on.
    while (next_ < commands_.size() && waitLeft_ <= 1e-9 && !swipeActive_) {
        const Command& c = commands_[next_++];
        std::string error;
        if (!execute(c, error)) Log::line("script line " + std::to_string(c.line) + ": " + error);
        // Stopping here lets the frame see the pointer down before afterFrame() lifts it, and
        // keeps two taps out of one frame.
        if (c.words[0] == "tap" || c.words[0] == "press" || c.words[0] == "key") break;  // one per frame
    }
}

// A hold does not set the flag and so stays down past the frame.
void ScriptDriver::afterFrame() {
    if (tapPending_) {
        engine_.input().releasePointer(engine_.input().pointerPosition());
        tapPending_ = false;
    }
}

bool ScriptDriver::execute(const Command& c, std::string& error) {
    const auto& w = c.words;
    const std::string& name = w[0];
    Input& in = engine_.input();
    if (name == "wait") {
        waitLeft_ = std::stod(w[1]);
    } else if (name == "tap") {
        in.pressPointer(pointFrom(w, 1));
        tapPending_ = true;
    } else if (name == "hold") {
        in.pressPointer(pointFrom(w, 1));
    } else if (name == "release") {
        in.releasePointer(in.pointerPosition());
    } else if (name == "back") {
        in.pressBack();
    } else if (name == "space") {
        in.pressSpace();
    } else if (name == "key") {
        if (w[1] == "enter")
            in.pressSubmit();
        else
            in.navigate(keyMove(w[1]));
    } else if (name == "swipe") {
        swipeDirection_ = w[1] == "left" ? -1.0f : 1.0f;
        swipeFrames_ = 0;
        swipeActive_ = true;
        in.pressPointer(defaultPoint());
    } else if (name == "press") {
        // A tap at the middle of the named element: what is drawn on top of it takes it,
        // as it would take a mouse click.
        std::string target = w[1];
        // Words are joined with one blank, so a run of blanks in the script matches a single one
        // in the name.
        for (size_t i = 2; i < w.size(); ++i) target += " " + w[i];
        GameObject* obj = engine_.scene().find(target);
        auto* r = obj ? obj->getComponent<RectTransform>() : nullptr;
        if (!r) {
            error = "no active UI element named " + target;
            return false;
        }
        Vec2 centre, size;
        r->worldRect(centre, size);
        in.pressPointer(engine_.events().worldToScreen(centre));
        tapPending_ = true;
    } else if (name == "click") {
        // Names may hold blanks ("3 colors").
        std::string target = w[1];
        for (size_t i = 2; i < w.size(); ++i) target += " " + w[i];
        GameObject* obj = engine_.scene().find(target);
        Button* b = obj ? obj->getComponent<Button>() : nullptr;
        if (!b) {
            error = "no active button named " + target;
            return false;
        }
        engine_.events().setSelected(obj);
        b->click();
    } else if (name == "type") {
        // Only the first word names the field. The rest is the text; with none, an empty text is
        // submitted.
        GameObject* obj = engine_.scene().find(w[1]);
        InputField* f = obj ? obj->getComponent<InputField>() : nullptr;
        if (!f) {
            error = "no active input field named " + w[1];
            return false;
        }
        std::string text;
        for (size_t i = 2; i < w.size(); ++i) text += (i > 2 ? " " : "") + w[i];
        f->setText(text);
        f->submit();
    } else if (auto it = custom_.find(name); it != custom_.end()) {
        // The command name is left out of the arguments, and the handler's result decides whether
        // beforeFrame() logs an error.
        std::vector<std::string> args(w.begin() + 1, w.end());
        return it->second.handler(args, error);
    }
    return true;
}

}  // namespace engine
