/*
 * Plays the engine's audio sources on SDL_mixer channels. channels_ runs parallel to the mixer's
 * own channels and says which source each was last started for, so stop, volume and isPlaying work
 * by searching it for the owner. play() and playOneShot() get their sound from the chunks_ cache,
 * pick a channel and meet in start(). open() has to succeed before anything sounds; until then the
 * calls do nothing, except that setListener() keeps its values for later.
 */
#include "render/MixerDevice.h"
#include "render/QuietAlsa.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace render {

namespace {
constexpr int RATE = 44100, CHANNELS_OUT = 2, BUFFER = 1024;
constexpr int FIRST_CHANNELS = 32, MAX_CHANNELS = 128;

bool openOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(RATE, MIX_DEFAULT_FORMAT, CHANNELS_OUT, BUFFER) != 0) {
        // Undoes the init, so that the second try in open() starts the subsystem afresh and picks
        // its driver again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

MixerDevice::~MixerDevice() {
    if (!open_) return;
    // Channels are silenced before the chunks they read from are freed, and the chunks go before
    // the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [clip, l] : chunks_)
        if (l.chunk) Mix_FreeChunk(l.chunk);
    Mix_CloseAudio();
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerDevice::open(std::string& error) {
    if (open_) return true;
    quietAlsa();
    if (!openOutput()) {
        // Kept now because the second try may overwrite SDL's error text.
        const std::string first = SDL_GetError();
        // No sound card (a server, CI): the dummy driver keeps time without a sound. It must
        // win over an SDL_AUDIODRIVER the player set, or the game would have no clock for sounds.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openOutput()) {
            error = "could not open the audio output: " + first + "; dummy driver: " + SDL_GetError();
            return false;
        }
        engine::Log::line("No sound device, playing silently (" + first + ")");
    }
    open_ = audioStarted_ = true;
    // Sized by what the mixer really allocated, so that an index into channels_ is also a mixer
    // channel.
    channels_.assign(static_cast<size_t>(Mix_AllocateChannels(FIRST_CHANNELS)), Channel{});
    return true;
}

std::string MixerDevice::driver() const {
    const char* d = open_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return d ? d : "";
}

// Cached by the clip's address together with its file name, since an address can be used again. A
// failed load is stored as null too, so a missing file is logged once and not tried again at each
// play.
Mix_Chunk* MixerDevice::chunk(const engine::AudioClip& clip) {
    auto it = chunks_.find(&clip);
    if (it != chunks_.end() && it->second.file == clip.file) return it->second.chunk;
    if (it != chunks_.end() && it->second.chunk) {
        // A new clip at a freed clip's address: nothing may still play the old sound.
        for (size_t ch = 0; ch < channels_.size(); ++ch)
            if (Mix_GetChunk(static_cast<int>(ch)) == it->second.chunk) Mix_HaltChannel(static_cast<int>(ch));
        Mix_FreeChunk(it->second.chunk);
    }
    Mix_Chunk* c = Mix_LoadWAV(clip.file.c_str());
    if (!c) engine::Log::line("Could not load the sound " + clip.file + ": " + Mix_GetError());
    chunks_[&clip] = {clip.file, c};
    return c;
}

// Returns an idle channel, or doubles their number when all are busy: 32, 64, 128, then -1 and the
// new sound is dropped. A paused channel still counts as playing, so it is not taken.
int MixerDevice::freeChannel() {
    for (size_t ch = 0; ch < channels_.size(); ++ch)
        if (!Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
    if (channels_.size() >= MAX_CHANNELS) return -1;
    int now = Mix_AllocateChannels(static_cast<int>(std::min<size_t>(channels_.size() * 2, MAX_CHANNELS)));
    int first = static_cast<int>(channels_.size());
    channels_.resize(static_cast<size_t>(now));
    return first < now ? first : -1;
}

// Multiplies the source's volume, the one-shot's scale and the listener's volume. For 0.5, 1 and
// 0.5 that is 0.25, or 32 of the mixer's 128.
void MixerDevice::applyVolume(int ch) {
    const Channel& c = channels_[static_cast<size_t>(ch)];
    float v = c.owner ? c.owner->volume() * c.scale : 0.0f;
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(v * listenerVolume_, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerDevice::start(int ch, Mix_Chunk* c, const engine::AudioSource& owner, bool loop, float scale, bool main) {
    // Filled in before playing because applyVolume() reads the owner and scale from here, and the
    // sound should begin at its right level.
    channels_[static_cast<size_t>(ch)] = {&owner, scale, main};
    applyVolume(ch);
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
        channels_[static_cast<size_t>(ch)] = {};
        return;
    }
    // Started while the listener is paused: it sounds when the listener resumes.
    if (paused_) Mix_Pause(ch);
}

void MixerDevice::play(engine::AudioSource& source) {
    if (!open_ || !source.clip) return;
    Mix_Chunk* c = chunk(*source.clip);
    if (!c) return;
    int ch = -1;
    // The source's main channel is found even after its clip has ended, as the entry stays until
    // another sound takes the channel.
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].owner == &source && channels_[i].main) {
            ch = static_cast<int>(i);
            Mix_HaltChannel(ch);  // playing again cuts the previous play
            break;
        }
    if (ch < 0) ch = freeChannel();
    if (ch >= 0) start(ch, c, source, source.loop, 1.0f, true);
}

void MixerDevice::playOneShot(engine::AudioSource& source, const engine::AudioClip& clip, float volume) {
    if (!open_ || paused_) return;  // a one-shot is of its moment: a paused listener drops it
    Mix_Chunk* c = chunk(clip);
    int ch = c ? freeChannel() : -1;
    if (ch >= 0) start(ch, c, source, false, std::max(volume, 0.0f), false);
}

// Clears ended channels as well as sounding ones. This matters for forget(): a leftover owner
// pointer would be followed by the next applyVolume().
void MixerDevice::stop(engine::AudioSource& source) {
    if (!open_) return;
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].owner == &source) {
            Mix_HaltChannel(static_cast<int>(i));
            channels_[i] = {};
        }
}

// The volume passed in is not used; applyVolume() asks the source for its own.
void MixerDevice::setVolume(engine::AudioSource& source, float) {
    if (!open_) return;
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].owner == &source) applyVolume(static_cast<int>(i));
}

void MixerDevice::setListener(bool paused, float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) {
        paused_ = paused;
        return;
    }
    for (size_t i = 0; i < channels_.size(); ++i) applyVolume(static_cast<int>(i));
    // Pausing or resuming only on a change; the volume above is applied on each call.
    if (paused != paused_) {
        paused_ = paused;
        if (paused)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }
}

void MixerDevice::forget(engine::AudioSource& source) { stop(source); }

bool MixerDevice::isPlaying(const engine::AudioSource& source) const {
    if (!open_) return false;
    // A clip held by the listener's pause still counts as playing.
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].owner == &source && channels_[i].main && Mix_Playing(static_cast<int>(i))) return true;
    return false;
}

int MixerDevice::channelsPlaying() const { return open_ ? Mix_Playing(-1) : 0; }

}  // namespace render
