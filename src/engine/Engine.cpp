#include "engine/Engine.h"

#include "engine/Log.h"
#include "engine/Rendering.h"

namespace engine {

Engine::Engine(std::string assetsFolder) : resources_(std::move(assetsFolder)) { scene_ = std::make_unique<Scene>(*this, ""); }

Engine::~Engine() {
    // Routines may point into components; end them before the objects go.
    routines_.clear();
    scene_.reset();
}

void Engine::registerScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void Engine::loadScene(const std::string& name) {
    // A builder or a component asking for another scene gets it at the next frame.
    if (inFrame_ || loading_)
        pendingLoad_ = name;
    else
        doLoad(name);
}

void Engine::doLoad(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::line("Scene not found: " + name);
        return;
    }
    loading_ = true;
    scene_->beginLoad(name);
    it->second(*scene_);
    scene_->flushAwake();
    loading_ = false;
}

Camera* Engine::mainCamera() { return scene_ ? scene_->findObjectOfType<Camera>() : nullptr; }

void Engine::applyPendingLoad() {
    if (pendingLoad_.empty() || inFrame_) return;
    std::string name;
    name.swap(pendingLoad_);
    doLoad(name);
}

void Engine::frame(double realSeconds) {
    applyPendingLoad();
    inFrame_ = true;
    // A video over the game holds its clock, as a phone holds a game under an ad.
    const bool videoShown = videos_ && videos_->isShowing();
    clockHeldByVideo_ = videoShown;
    const float scale = time_.timeScale();
    if (stepSource_) {
        auto source = stepSource_;  // it may replace itself
        realSeconds = source(realSeconds);
    }
    if (videoShown) time_.setTimeScale(0);
    time_.advance(realSeconds);
    if (videoShown) time_.setTimeScale(scale);
    if (videos_) videos_->beforeFrame(input_);
    if (frameObserver_) {
        auto observer = frameObserver_;  // it may replace itself
        observer(realSeconds, input_);
    }
    const float dt = time_.deltaTime();
    scene_->flushAwake();
    events_.processPointer();
    events_.processNavigation();
    physics_.simulate(dt);
    scene_->runUpdates();
    routines_.resumeDue();
    tweens_.advance(dt);
    http_.poll();
    for (auto& poll : pollers_) poll();
    scene_->collectDestroyed();
    input_.endFrame();
    inFrame_ = false;
}

void Engine::addLifecycleListener(const GameObject& owner, std::function<void(bool, bool)> f) {
    lifecycle_.push_back({owner.aliveToken(), std::move(f)});
}

void Engine::notifyLifecycle(bool paused, bool quitting) {
    std::erase_if(lifecycle_, [](const LifecycleListener& l) { return l.owner.expired(); });
    // A listener may add another; go by index over those there now.
    for (size_t i = 0, n = lifecycle_.size(); i < n; ++i)
        if (!lifecycle_[i].owner.expired()) lifecycle_[i].call(paused, quitting);
}

void Engine::notifyApplicationPause(bool paused) { notifyLifecycle(paused, false); }

void Engine::notifyApplicationQuit() { notifyLifecycle(false, true); }

}  // namespace engine
