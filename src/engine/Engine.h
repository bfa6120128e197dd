// One running game: the clock, input, scenes and every engine service, and the frame that
// drives them. Everything runs on the thread that calls frame().
//
// A frame: time advances -> physics fixed steps and trigger enters -> components' updates
// (the game controller last) -> routines whose wait is over -> tweens -> pollers (web
// requests) -> destroyed objects are freed -> input edges cleared.
#pragma once
#include "engine/Audio.h"
#include "engine/EventSystem.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/RewardedVideoService.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tweens.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;

struct Screen {
    int width = 540, height = 960;  // pixels
    bool portrait() const { return height > width; }
};

class Engine {
public:
    explicit Engine(std::string assetsFolder = Resources::defaultAssetsFolder());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    Input& input() { return input_; }
    EventSystem& events() { return events_; }
    Tweens& tweens() { return tweens_; }
    Routines& routines() { return routines_; }
    Physics2D& physics() { return physics_; }
    Resources& resources() { return resources_; }
    Audio& audio() { return audio_; }
    Platform& platform() { return platform_; }
    Random& random() { return random_; }
    Screen& screen() { return screen_; }
    Http& http() { return http_; }
    /// The rewarded-video service; null where there is none (it counts as unsupported).
    RewardedVideoService* rewardedVideos() { return videos_.get(); }
    /// Shared, so a test can keep its own handle on the service it installs.
    void setRewardedVideos(std::shared_ptr<RewardedVideoService> service) { videos_ = std::move(service); }
    /// Nothing of this engine is ever drawn (a re-play checked on a server): what only shows,
    /// the particles, is not kept, though its random numbers are still drawn as when shown.
    void setUnseen(bool unseen) { unseen_ = unseen; }
    bool unseen() const { return unseen_; }
    /// The service installed now, to put back after lending its place to another.
    std::shared_ptr<RewardedVideoService> sharedRewardedVideos() const { return videos_; }

    // Scenes
    using SceneBuilder = std::function<void(Scene&)>;
    void registerScene(const std::string& name, SceneBuilder builder);
    /// Loads at once (start-up, tests) or, from inside a frame, at the start of the next one.
    void loadScene(const std::string& name);
    Scene* currentScene() { return scene_.get(); }
    /// Loads a scene asked for during the last frame now, before input for the next is set.
    void applyPendingLoad();
    Scene& scene() { return *scene_; }
    /// The first active camera of the scene.
    Camera* mainCamera();

    /// Runs one frame of `realSeconds`.
    void frame(double realSeconds);
    bool inFrame() const { return inFrame_; }
    /// A video covered the game at the start of this frame, so its clock stood still.
    bool clockHeldByVideo() const { return clockHeldByVideo_; }

    /// Called once per frame after the tweens (web requests poll here).
    void addPoller(std::function<void()> poll) { pollers_.push_back(std::move(poll)); }
    /// Sees each frame's step and input once the clock has moved, before anything reads them
    /// (a replay is recorded and played back here); empty for none.
    void setFrameObserver(std::function<void(double, Input&)> observer) { frameObserver_ = std::move(observer); }
    /// Replaces each frame's real step with the one it answers (a replay watched plays at its
    /// own recorded steps); empty for the real steps.
    void setStepSource(std::function<double(double)> source) { stepSource_ = std::move(source); }

    unsigned long long nextObjectId() { return nextObjectId_++; }

    /// Application life cycle: focus lost/gained and quitting, as the window reports them.
    /// Called on application pause, resume and quit while `owner` lives (a scene change may
    /// destroy it long before the application ends).
    void addLifecycleListener(const GameObject& owner, std::function<void(bool paused, bool quitting)> f);
    void notifyApplicationPause(bool paused);
    void notifyApplicationQuit();

private:
    void doLoad(const std::string& name);

    Time time_;
    Input input_;
    Platform platform_;
    Random random_;
    Resources resources_;
    Audio audio_{time_};
    Routines routines_{time_};
    Tweens tweens_;
    Physics2D physics_;
    Screen screen_;
    Http http_;
    std::shared_ptr<RewardedVideoService> videos_;
    bool unseen_ = false;
    EventSystem events_{*this};
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> scene_;  // last member: its objects use the services above
    std::string pendingLoad_;
    std::vector<std::function<void()>> pollers_;
    std::function<void(double, Input&)> frameObserver_;
    std::function<double(double)> stepSource_;
    struct LifecycleListener {
        std::weak_ptr<void> owner;
        std::function<void(bool, bool)> call;
    };
    std::vector<LifecycleListener> lifecycle_;
    void notifyLifecycle(bool paused, bool quitting);
    unsigned long long nextObjectId_ = 1;
    bool inFrame_ = false;
    bool clockHeldByVideo_ = false;
    bool loading_ = false;
};

}  // namespace engine
