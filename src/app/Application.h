// The running game: the engine, its scenes and the game's services, started from the
// command-line options. The window front end and the headless loop both drive it.
#pragma once
#include "app/AutoplayBot.h"
#include "app/GameServices.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/ScriptDriver.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

class Application {
public:
    explicit Application(Options options);
    ~Application();

    /// Prepares services and loads the first scene; false with a message on bad input.
    bool start(std::string& error);
    /// One frame of `seconds`, with script and bot input around it.
    void frame(double seconds);
    /// Saves the player state (focus lost, quit).
    void pause(bool paused);
    void quit();
    /// Runs after every frame (the offscreen screenshots are taken here).
    void setAfterFrame(std::function<void()> f) { afterFrame_ = std::move(f); }

    engine::Engine& engine() { return *engine_; }
    engine::ScriptDriver& script() { return *script_; }
    const Options& options() const { return options_; }
    bool scriptFinished() const { return !hasScript_ || script_->finished(); }
    /// The folder of the player's stored state.
    std::string dataFolder() const;
    /// A thrown ball is on its way down.
    bool throwInFlight();

    /// Settings, the game's flags and which overlays show.
    nlohmann::ordered_json dumpState();

private:
    Options options_;
    std::unique_ptr<engine::Engine> engine_;  // outlives the services: they point into it
    std::unique_ptr<engine::ScriptDriver> script_;
    GameServices services_;
    std::unique_ptr<AutoplayBot> bot_;
    std::function<void()> afterFrame_;
    bool hasScript_ = false;
    bool gameSceneStarted_ = false;  // the game scene has run its first frame
};
