// Game time: driven by hand (tests, headless) or by the window's frame clock.
#pragma once
#include <cstdint>

namespace engine {

class Time {
public:
    /// Advances one frame of `realSeconds`; game time moves by realSeconds * timeScale.
    void advance(double realSeconds) {
        unscaledDeltaTime_ = realSeconds;
        deltaTime_ = realSeconds * timeScale_;
        time_ += deltaTime_;
        realtime_ += realSeconds;
        ++frameCount_;
    }
    float deltaTime() const { return static_cast<float>(deltaTime_); }  // seconds, scaled
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    float time() const { return static_cast<float>(time_); }  // seconds, scaled
    double timePrecise() const { return time_; }
    float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
    double realtimePrecise() const { return realtime_; }
    double unscaledDeltaTimePrecise() const { return unscaledDeltaTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    float timeScale() const { return static_cast<float>(timeScale_); }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

private:
    double deltaTime_ = 0, unscaledDeltaTime_ = 0, time_ = 0, realtime_ = 0, timeScale_ = 1;
    std::int64_t frameCount_ = 0;
};

}  // namespace engine
