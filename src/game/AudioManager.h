// Plays what the game controller lets through: a few sounds on sources of their own, the
// rest looked up by name in the game list or the voice list (Polish voices carry "pl_"),
// plus the three theme background sounds and the global switch on the listener.
#pragma once
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <functional>
#include <string>
#include <vector>

class AudioManager : public engine::Component {
public:
    /// Each object's name is the sound name; its AudioSource's clip is the recording.
    std::vector<engine::GameObject*> voicesSounds;
    std::vector<engine::GameObject*> gameSounds;
    engine::AudioSource* ballSpawnSound = nullptr;
    engine::AudioSource* ballDroppedSound = nullptr;
    engine::AudioSource* ballScoredSound = nullptr;
    engine::AudioSource* levelUpSound = nullptr;
    engine::AudioSource* levelUpSummertimeSound = nullptr;
    engine::AudioSource* levelUpBackschoolSound = nullptr;
    engine::AudioSource* levelUpHalloweenSound1 = nullptr;
    engine::AudioSource* levelUpHalloweenSound2 = nullptr;
    engine::AudioSource* levelUpHalloweenSound3 = nullptr;
    engine::AudioSource* levelUpChristmasSound1 = nullptr;
    engine::AudioSource* levelUpChristmasSound2 = nullptr;
    engine::AudioSource* levelUpChristmasSound3 = nullptr;
    engine::AudioSource* backgroundSound = nullptr;  // summer
    engine::AudioSource* backgroundSoundHalloween = nullptr;
    engine::AudioSource* backgroundSoundChristmas = nullptr;
    engine::AudioSource* gameOverSound = nullptr;
    /// The object carrying the game controller, for its main music.
    engine::GameObject* gameController = nullptr;

    static constexpr const char* POLISH_VOICE_PREFIX = "pl_";

    /// The global switch: off pauses the listener at volume 0, so every source keeps its
    /// state and resumes where it was when the switch goes on again.
    bool PlaySoundsAndMusic() const { return playSoundsAndMusic; }
    void setPlaySoundsAndMusic(bool on);

    /// Plays a sound now. Dedicated sources play at their own volume; list sounds play once
    /// on this object's own source at `volume` and mix. Unknown names play nothing.
    void playAudioPrefab(const std::string& soundType, const std::string& soundName, float volume);

    void PlayBackgroundSound();
    void StopBackgroundSound();
    void StartHalloweenSound();
    void StopHalloweenSound();
    void StartChristmasSound();
    void StopChristmasSound();

    /// The name a voice is looked up by in the current language.
    static std::string voiceNameFor(const std::string& soundName, const std::string& langCode);

    /// Lets the stored sound switch reach `apply` when the player state is read; undone when
    /// this manager goes away, so the static store never calls into a dead scene.
    void attachStoredSwitch(std::function<void(bool)> apply);

protected:
    void onDestroy() override;

private:
    bool playSoundsAndMusic = true;
    bool ownsStoredSwitch_ = false;

    engine::AudioSource* ownSource();
    engine::AudioSource* levelUpSourceFor(const std::string& wheel);
    void fadeOutMainMusic(float seconds);
    static engine::AudioSource* findByName(const std::vector<engine::GameObject*>& list, const std::string& name);
    static void play(engine::AudioSource* s);
    static void stop(engine::AudioSource* s);
    static bool isPlaying(const engine::AudioSource* s) { return s && s->isPlaying(); }
};
