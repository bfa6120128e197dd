// The engine's audio device on SDL2_mixer. Each audio source owns one channel for play()
// (playing again cuts it), its one-shots mix on free channels; the listener's pause and
// volume act on every channel. Without a sound card the dummy driver keeps the same timing.
//
// Checklist: play, playOneShot, stop (with the source's one-shots), source volume (also on
// its one-shots), listener pause (sources started while paused wait for the resume) and
// volume, forget.
#pragma once
#include "engine/Audio.h"

#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace render {

class MixerDevice : public engine::AudioDevice {
public:
    MixerDevice() = default;
    ~MixerDevice() override;
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    /// Opens the audio output; retries with the dummy driver when no sound card answers.
    /// False (with a message) when even that fails.
    bool open(std::string& error);
    bool isOpen() const { return open_; }
    /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    std::string driver() const;

    void play(engine::AudioSource& source) override;
    void playOneShot(engine::AudioSource& source, const engine::AudioClip& clip, float volume) override;
    void stop(engine::AudioSource& source) override;
    void setVolume(engine::AudioSource& source, float volume) override;
    void setListener(bool paused, float volume) override;
    void forget(engine::AudioSource& source) override;

    /// True while the mixer is playing the source's own clip (not counting one-shots).
    bool isPlaying(const engine::AudioSource& source) const;
    /// Channels sounding now, one-shots included.
    int channelsPlaying() const;

private:
    struct Channel {
        const engine::AudioSource* owner = nullptr;
        float scale = 1;    // the one-shot's volume scale; 1 for the source's own clip
        bool main = false;  // the source's play() channel
    };
    Mix_Chunk* chunk(const engine::AudioClip& clip);
    int freeChannel();
    void start(int channel, Mix_Chunk* c, const engine::AudioSource& owner, bool loop, float scale, bool main);
    void applyVolume(int channel);

    struct Loaded {
        std::string file;
        Mix_Chunk* chunk = nullptr;
    };
    std::unordered_map<const engine::AudioClip*, Loaded> chunks_;
    std::vector<Channel> channels_;
    bool open_ = false;
    bool audioStarted_ = false;
    bool paused_ = false;
    float listenerVolume_ = 1;
};

}  // namespace render
