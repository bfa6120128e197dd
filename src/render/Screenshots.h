// Pictures of chosen moments of a run: each is drawn offscreen at the first frame whose game
// time reaches its time, and written as a PNG.
#pragma once
#include "render/OffscreenRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace render {

class Screenshots {
public:
    void add(double gameTime, std::string file);
    /// Takes every shot whose time has come; call after each frame.
    void afterFrame(engine::Engine& engine);
    bool pending() const;
    /// Shots not taken, with why (failed or never reached), one per line.
    std::vector<std::string> problems() const;
    int taken() const { return taken_; }

private:
    struct Shot {
        double time;
        std::string file;
        bool done = false;
        std::string error;
    };
    std::vector<Shot> shots_;
    std::unique_ptr<OffscreenRenderer> renderer_;
    int taken_ = 0;
};

}  // namespace render
