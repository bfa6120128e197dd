/*
 * Starts and stops the game's sounds on AudioSource components held as plain pointers. One-off
 * sounds enter through playAudioPrefab, which takes a dedicated source or looks a clip up by
 * object name. The background methods follow the wheel named in Settings and swap the theme
 * sounds, fading the controller's main music for Halloween and Christmas. The play and stop
 * helpers accept null, so a source left unassigned stays silent.
 */
#include "game/AudioManager.h"

#include "engine/Engine.h"
#include "engine/TweenShortcuts.h"
#include "game/GameControllerScript.h"
#include "progress/Settings.h"

#include <algorithm>
#include <cctype>

namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void AudioManager::setPlaySoundsAndMusic(bool on) {
    playSoundsAndMusic = on;
    auto& listener = engine().audio();
    listener.setPaused(!on);
    listener.setVolume(on ? 1.0f : 0.0f);
}

std::string AudioManager::voiceNameFor(const std::string& soundName, const std::string& langCode) {
    // The code is compared in lower case, so "PL" and "pl" both turn "hello" into "pl_hello"; any
    // other code leaves the name as it is.
    return lower(langCode) == "pl" ? POLISH_VOICE_PREFIX + soundName : soundName;
}

void AudioManager::playAudioPrefab(const std::string& soundType, const std::string& soundName, float volume) {
    // These fixed names are tested before soundType, so for them both the type and the volume
    // argument have no effect.
    if (soundName == "ball_scored") return play(ballScoredSound);
    if (soundName == "ball_spawn") return play(ballSpawnSound);
    if (soundName == "ball_dropped") return play(ballDroppedSound);
    if (soundName == "level_up") return play(levelUpSourceFor(Settings::getWheelNameInCurrentMode()));
    if (soundName == "game_over") return play(gameOverSound);

    engine::AudioSource* found = nullptr;
    if (soundType == "voice")
        found = findByName(voicesSounds, voiceNameFor(soundName, Settings::currentLangCode));
    else if (soundType == "ball" || soundType == "game")
        found = findByName(gameSounds, soundName);
    // An unknown type, an unknown name and an object without a source or clip all end here in
    // silence.
    if (!found || !found->clip) return;
    if (auto* own = ownSource()) own->playOneShot(found->clip, volume);
}

engine::AudioSource* AudioManager::levelUpSourceFor(const std::string& wheel) {
    if (wheel == "Summertime") return levelUpSummertimeSound;
    if (wheel == "Backschool") return levelUpBackschoolSound;
    if (wheel == "Halloween") {
        // The drawn number indexes this array directly, so the range bounds must change together
        // with the number of entries. An unassigned entry is allowed, because play skips null.
        engine::AudioSource* const pick[] = {levelUpHalloweenSound1, levelUpHalloweenSound2, levelUpHalloweenSound3};
        return pick[engine().random().range(0, 3)];
    }
    if (wheel == "Christmas") {
        engine::AudioSource* const pick[] = {levelUpChristmasSound1, levelUpChristmasSound2, levelUpChristmasSound3};
        return pick[engine().random().range(0, 3)];
    }
    return levelUpSound;
}

void AudioManager::PlayBackgroundSound() {
    const std::string wheel = Settings::getWheelNameInCurrentMode();
    if (wheel == "Summertime") {
        // When the wanted sound already runs, the method returns before the stop calls, so it is
        // not restarted. A wheel with no branch here neither starts nor stops anything.
        if (isPlaying(backgroundSound)) return;
        stop(backgroundSoundHalloween);
        stop(backgroundSoundChristmas);
        play(backgroundSound);
    } else if (wheel == "Halloween") {
        // The fade comes before the playing check, so it is requested on every call, even when the
        // Halloween sound is already running.
        fadeOutMainMusic(0.5f);
        if (isPlaying(backgroundSoundHalloween)) return;
        stop(backgroundSound);
        stop(backgroundSoundChristmas);
        play(backgroundSoundHalloween);
    } else if (wheel == "Christmas") {
        fadeOutMainMusic(0.5f);
        if (isPlaying(backgroundSoundChristmas)) return;
        stop(backgroundSound);
        stop(backgroundSoundHalloween);
        play(backgroundSoundChristmas);
    }
}

void AudioManager::StopBackgroundSound() {
    stop(backgroundSound);
    stop(backgroundSoundHalloween);
    stop(backgroundSoundChristmas);
}

// Started directly the seasonal sounds leave the summer sound alone.
void AudioManager::StartHalloweenSound() {
    fadeOutMainMusic(0.5f);
    if (!isPlaying(backgroundSoundHalloween)) play(backgroundSoundHalloween);
}

void AudioManager::StopHalloweenSound() { stop(backgroundSoundHalloween); }

void AudioManager::StartChristmasSound() {
    fadeOutMainMusic(0.5f);
    if (!isPlaying(backgroundSoundChristmas)) play(backgroundSoundChristmas);
}

void AudioManager::StopChristmasSound() { stop(backgroundSoundChristmas); }

void AudioManager::attachStoredSwitch(std::function<void(bool)> apply) {
    Settings::applySoundSwitch = std::move(apply);
    ownsStoredSwitch_ = true;
}

void AudioManager::onDestroy() {
    // Only a manager that attached the switch clears it, so destroying another one leaves the
    // stored callback in place.
    if (ownsStoredSwitch_) Settings::applySoundSwitch = nullptr;
    ownsStoredSwitch_ = false;
}

engine::AudioSource* AudioManager::ownSource() { return gameObject().getComponent<engine::AudioSource>(); }

void AudioManager::fadeOutMainMusic(float seconds) {
    auto* controller = gameController ? gameController->getComponent<GameControllerScript>() : nullptr;
    // Only the volume is tweened towards 0; the music source itself is not stopped here. Without a
    // controller or main music nothing happens.
    if (controller && controller->backgroundMusic) engine::volumeTo(engine().tweens(), *controller->backgroundMusic, 0.0f, seconds);
}

// The first object with exactly this name decides: if it has no AudioSource the result is null,
// and later objects of the same name are not tried.
engine::AudioSource* AudioManager::findByName(const std::vector<engine::GameObject*>& list, const std::string& name) {
    for (auto* obj : list)
        if (obj && obj->name() == name) return obj->getComponent<engine::AudioSource>();
    return nullptr;
}

void AudioManager::play(engine::AudioSource* s) {
    if (s) s->play();
}

void AudioManager::stop(engine::AudioSource* s) {
    if (s) s->stop();
}
