/*
 * Keeps the listener and source state and passes changes on to a device, if one is set. Sounds are
 * logged before the device is told, so the log fills even without one. Whether a source is playing
 * is worked out from the clock, not asked of the device.
 */
#include "engine/Audio.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

void Audio::setPaused(bool p) {
    paused_ = p;
    if (device_) device_->setListener(paused_, volume_);
}

void Audio::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (device_) device_->setListener(paused_, volume_);
}

void Audio::setDevice(AudioDevice* device) {
    device_ = device;
    // A new device has missed earlier calls, so it gets the current pause state and volume at
    // once.
    if (device_) device_->setListener(paused_, volume_);
}

void Audio::record(const AudioSource& source, const std::string& clip, float volume, bool oneShot) {
    // A long session keeps the most recent sounds only.
    if (played_.size() >= MAX_RECORDED) played_.erase(played_.begin(), played_.begin() + MAX_RECORDED / 2);
    played_.push_back({time_.realtimePrecise(), time_.timePrecise(), source.gameObject().name(), clip, volume, oneShot});
}

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::onDestroy() {
    if (auto* d = engine().audio().device()) d->forget(*this);
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (auto* d = engine().audio().device()) d->setVolume(*this, volume_);
}

void AudioSource::play() {
    if (!clip) return;
    playing_ = true;
    startedAt_ = engine().time().realtimePrecise();
    engine().audio().record(*this, clip->name, volume_, false);
    if (auto* d = engine().audio().device()) d->play(*this);
}

void AudioSource::stop() {
    playing_ = false;
    if (auto* d = engine().audio().device()) d->stop(*this);
}

// Leaves playing_ and startedAt_ alone, so isPlaying ignores one-shots. The log gets the product
// (volume 0.5 and scale 0.5 give 0.25), the device the bare scale.
void AudioSource::playOneShot(const AudioClip* c, float volumeScale) {
    if (!c) return;
    engine().audio().record(*this, c->name, volume_ * volumeScale, true);
    if (auto* d = engine().audio().device()) d->playOneShot(*this, *c, volumeScale);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    // Nothing resets playing_ when a clip runs out; a 2 s clip simply stops counting as playing 2
    // s after play.
    return engine().time().realtimePrecise() - startedAt_ < clip->length;
}

}  // namespace engine
