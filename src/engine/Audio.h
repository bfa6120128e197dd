// Audio sources, the listener and the device behind them. Headless runs and tests use the
// recording device, which keeps a log of what was played and when.
#pragma once
#include "engine/Component.h"
#include "engine/Resources.h"

#include <string>
#include <vector>

namespace engine {

class AudioSource;

/// What the game hears with: the real mixer in a window, a recorder otherwise.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void play(AudioSource& source) = 0;  // restart the source's clip
    virtual void playOneShot(AudioSource& source, const AudioClip& clip, float volume) = 0;
    virtual void stop(AudioSource& source) = 0;
    virtual void setVolume(AudioSource& source, float volume) = 0;
    virtual void setListener(bool paused, float volume) = 0;
    virtual void forget(AudioSource& source) = 0;  // the source is going away
};

struct PlayedSound {
    double realTime;  // seconds since start-up
    double gameTime;
    std::string source;  // the source object's name
    std::string clip;
    float volume;
    bool oneShot;
};

class Audio {
public:
    explicit Audio(const class Time& time) : time_(time) {}
    /// Global switch: a paused listener plays nothing.
    bool paused() const { return paused_; }
    void setPaused(bool p);
    float volume() const { return volume_; }
    void setVolume(float v);

    void setDevice(AudioDevice* device);  // null: record only
    AudioDevice* device() const { return device_; }

    static constexpr size_t MAX_RECORDED = 20000;
    /// What was asked to play, audible or not, the latest MAX_RECORDED (tests read this).
    const std::vector<PlayedSound>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }
    void record(const AudioSource& source, const std::string& clip, float volume, bool oneShot);
    const class Time& time() const { return time_; }

private:
    const class Time& time_;
    AudioDevice* device_ = nullptr;
    std::vector<PlayedSound> played_;
    bool paused_ = false;
    float volume_ = 1;
};

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void setVolume(float v);
    void play();
    void stop();
    /// Mixed over whatever the source is playing.
    void playOneShot(const AudioClip* c, float volumeScale = 1.0f);
    /// True while the clip plays (a looping clip until stopped). Paused listener time counts.
    bool isPlaying() const;
    bool isLooping() const { return loop; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    float volume_ = 1;
    bool playing_ = false;
    double startedAt_ = 0;  // real time
};

}  // namespace engine
