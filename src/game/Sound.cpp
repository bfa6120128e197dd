// Sound requests of the game, the music and sound switches and the theme sounds. The audio
// manager does the playing; without one a request plays nothing.
#include "game/GameControllerScript.h"

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/TweenShortcuts.h"
#include "game/AudioManager.h"
#include "progress/Settings.h"

namespace {
constexpr float VOICE_GAP = 1.0f;  // seconds of real time between two voices
constexpr float MUSIC_FADE = 1.0f;

bool shown(const engine::GameObject* overlay) { return overlay && overlay->activeInHierarchy(); }
}  // namespace

void GameControllerScript::playAudio(const std::string& soundType, const std::string& soundName, float volume) {
    screens().soundRequested(soundType, soundName, volume);
    if (soundType == "voice") {
        if (!Settings::playVoiceMessages || Settings::getWheelNameInCurrentMode() == "Halloween") return;
        // A voice inside the gap is lost, not queued: a late voice would talk over the next one.
        const float now = engine().time().realtimeSinceStartup();
        if (now - lastPlayedVoiceTime < VOICE_GAP) return;
        lastPlayedVoiceTime = now;
    }
    if (audioManager) audioManager->playAudioPrefab(soundType, soundName, volume);
}

engine::Routine GameControllerScript::waitAndPlayAudio(float waitFor, std::string soundType, std::string soundName, float volume) {
    co_await engine::waitSeconds(waitFor);
    playAudio(soundType, soundName, volume);
}

void GameControllerScript::playAudioDelayed(float waitFor, const std::string& soundType, const std::string& soundName, float volume) {
    startRoutine(waitAndPlayAudio(waitFor, soundType, soundName, volume));
}

void GameControllerScript::backgroundMusicOnOff() {
    auto& tweens = engine().tweens();
    if (Settings::playBackgroundMusic) {
        Settings::playBackgroundMusic = false;
        // Faded, not stopped: switched on again it comes back where it was.
        if (backgroundMusic) engine::volumeTo(tweens, *backgroundMusic, 0.0f, MUSIC_FADE);
        StopHalloweenSound();
        StopChristmasSound();
        return;
    }
    Settings::playBackgroundMusic = true;
    if (shown(prefabHalloweenBatAnim)) {
        StartHalloweenSound();
    } else if (shown(prefabChristmasSnowAnim)) {
        StartChristmasSound();
    } else if (backgroundMusic) {
        backgroundMusic->play();
        engine::volumeTo(tweens, *backgroundMusic, 1.0f, MUSIC_FADE);
    }
}

void GameControllerScript::allSoundsMusicOnOff() {
    Settings::playSoundsMusic = !Settings::playSoundsMusic;
    turnOnOffSounds(Settings::playSoundsMusic);
}

void GameControllerScript::turnOnOffSounds(bool turnedOn) {
    if (audioManager) audioManager->setPlaySoundsAndMusic(turnedOn);
}

void GameControllerScript::setMusicImage() {
    screens().refreshSettings();
    engine::GameObject* icon = scene().findWithTag("MusicImage");
    auto* image = icon ? icon->getComponent<engine::Image>() : nullptr;
    if (!image) return;
    image->sprite = engine().resources().loadSprite(std::string("Sprites/") + (Settings::playSoundsMusic ? "music_on" : "music_off"));
}

void GameControllerScript::MusicPause(float inTime) {
    if (!backgroundMusic) return;
    auto* music = backgroundMusic;
    engine::volumeTo(engine().tweens(), *music, 0.0f, inTime)->onComplete([music] { music->stop(); });
}

void GameControllerScript::MusicUnPause(float inTime) {
    if (backgroundMusic) engine::volumeTo(engine().tweens(), *backgroundMusic, 1.0f, inTime);
}

// With the music switched off the seasonal loops stay silent on every screen; the summer
// sound is the theme's own and follows the sound switch alone.
void GameControllerScript::PlayBackgroundSound() {
    const std::string wheel = Settings::getWheelNameInCurrentMode();
    if (!Settings::playBackgroundMusic && (wheel == "Halloween" || wheel == "Christmas")) return;
    if (audioManager) audioManager->PlayBackgroundSound();
}

void GameControllerScript::StopBackgroundSound() {
    if (audioManager) audioManager->StopBackgroundSound();
}

void GameControllerScript::StartHalloweenSound() {
    if (!Settings::playBackgroundMusic) return;
    if (audioManager) audioManager->StartHalloweenSound();
}

void GameControllerScript::StopHalloweenSound() {
    if (audioManager) audioManager->StopHalloweenSound();
}

void GameControllerScript::StartChristmasSound() {
    if (!Settings::playBackgroundMusic) return;
    if (audioManager) audioManager->StartChristmasSound();
}

void GameControllerScript::StopChristmasSound() {
    if (audioManager) audioManager->StopChristmasSound();
}

void GameControllerScript::startVibrateDevice(int) {}

engine::Routine GameControllerScript::vibrateDevice(int) { co_await engine::nextFrame(); }
