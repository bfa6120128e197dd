// The real game scene on a clock stepped by hand: scripted input, recorded sounds and log
// lines, helpers to aim and throw the ball. Settings are reset before the scene is built.
#pragma once
#include "app/GameServices.h"
#include "engine/Engine.h"
#include "engine/ScriptDriver.h"
#include "game/GameControllerScript.h"
#include "harness/ForwardingScreens.h"

#include <chrono>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

struct SoundRequest {
    double time;
    std::string type, name;
    float volume;
};

class SceneHarness {
public:
    struct Config {
        std::string prefs = ":memory:";  // or a folder
        unsigned seed = 7;
        std::string lang = "en";
        // A day outside every seasonal theme, so a test never depends on the day it runs.
        std::string date = "2025-03-12";
        std::string server = "";  // --server; "" runs without a game server
        std::string salt = "";    // the integrity salt shared with that server
        /// Makes the rewarded-video service (unset: none, as on a device without one).
        std::function<std::shared_ptr<engine::RewardedVideoService>(engine::Engine&)> videos;
    };
    SceneHarness();
    explicit SceneHarness(Config config);
    ~SceneHarness();

    engine::Engine& engine() { return *engine_; }
    GameControllerScript& game() { return *game_; }
    /// The scene's screens as the game sees them (they record every sound request). A test
    /// that puts its own screens in front passes these on.
    GameScreens& screens() { return *recorder_; }
    engine::Scene& scene() { return engine_->scene(); }
    /// The stored player state, as the next start would read it.
    engine::PlayerPrefs& prefs() { return *services_.prefs; }

    /// One frame of 1/60 s.
    void step(int frames = 1);
    /// Frames for `seconds` of game time.
    void run(double seconds);
    /// Runs frames until `done` holds or `maxSeconds` passed; false on time-out.
    template <class F>
    bool runUntil(F done, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60) + 1; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    /// Frames until `done`, letting real time pass for work off the main thread (downloads,
    /// decoders); false after `realSeconds`.
    template <class F>
    bool stepUntilReal(F done, double realSeconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    void tap();  // pointer held for one frame
    void hold();
    void release();
    void back();
    bool script(const std::string& text);  // runs a whole script

    /// The ball waits with gravity 0.
    bool ballWaiting() const;
    /// Stops the wheel and turns it so that a segment of the ball's colour (or, with
    /// `match` false, of another colour) is under the ball.
    void aim(bool match);
    /// Aims, taps and runs until the ball is counted.
    void throwBall(bool match);

    std::vector<std::string> logLines;
    std::vector<SoundRequest> sounds;
    int countLog(const std::string& needle) const;
    int countSound(const std::string& name) const;

private:
    Config config_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::ScriptDriver> driver_;
    GameServices services_;
    GameControllerScript* game_ = nullptr;
    std::unique_ptr<GameScreens> recorder_;
    bool releaseNext_ = false;
};
