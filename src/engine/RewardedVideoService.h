// What the game asks of a rewarded-video service: whether one exists here, starting it, whether
// a placement has a video ready, and showing one with a result when the player closes it.
// The window and headless builds use the house service; tests use a scripted one.
#pragma once
#include <functional>
#include <string>

namespace engine {

class Input;

enum class ShowResult { Finished, Skipped, Failed };

/// "finished", "skipped" or "failed".
const char* showResultName(ShowResult result);

class RewardedVideoService {
public:
    using ResultCallback = std::function<void(ShowResult)>;
    virtual ~RewardedVideoService() = default;

    virtual bool isSupported() const = 0;
    virtual bool isInitialized() const = 0;
    /// Starts fetching what it needs; `testMode` asks for test videos only.
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    /// Plays a video of the placement; `done` is called once on the main thread, after the
    /// player has closed (at once with Failed when nothing is ready).
    virtual void show(const std::string& placement, ResultCallback done) = 0;
    /// True while a video covers the game.
    virtual bool isShowing() const = 0;
    /// Called at the start of every frame: a player showing takes the frame's input (the game
    /// under it sees none) and delivers its result here, on the main thread.
    virtual void beforeFrame(Input& input) {}
};

}  // namespace engine
