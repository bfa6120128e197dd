// Timed input from a script, one command per line ('#' starts a comment):
//   wait S | tap [X Y] | hold [X Y] | release | back | space | click NAME | press NAME |
//   key up|down|left|right|tab|shift-tab|enter | swipe left|right | type NAME TEXT |
//   any command the game registers (e.g. "play ...").
// Commands run between frames; "wait" lets game time pass. "click" presses the named button
// itself; "press" taps the middle of the named element, where whatever lies on top takes it.
#pragma once
#include "engine/Math.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Engine;

class ScriptDriver {
public:
    using Handler = std::function<bool(const std::vector<std::string>& args, std::string& error)>;

    explicit ScriptDriver(Engine& engine);

    /// Parses a whole script; false with a message naming the line on the first bad one.
    bool load(const std::string& text, std::string& error);
    bool loadFile(const std::string& path, std::string& error);
    /// Adds a command of the game's own; the handler checks its arguments.
    void registerCommand(const std::string& name, Handler handler, int minArgs = 0);

    /// Runs every command due before the next frame.
    void beforeFrame();
    /// Lets go of a one-frame tap.
    void afterFrame();
    bool finished() const { return next_ >= commands_.size() && waitLeft_ <= 1e-9 && !tapPending_; }

    /// Where taps land when the script gives no point: the middle of the screen.
    Vec2 defaultPoint() const;

private:
    struct Command {
        int line;
        std::vector<std::string> words;
    };
    bool execute(const Command& c, std::string& error);
    Vec2 pointFrom(const std::vector<std::string>& w, size_t at) const;

    Engine& engine_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    double waitLeft_ = 0;
    bool tapPending_ = false;
    bool swipeActive_ = false;
    int swipeFrames_ = 0;
    float swipeDirection_ = 0;
    struct Custom {
        Handler handler;
        int minArgs;
    };
    std::map<std::string, Custom> custom_;
};

}  // namespace engine
