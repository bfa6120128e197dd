/*
 * Builds the tree of sound objects under one manager and reports what was played. The name lists
 * drive it: each name is at once the clip to load and the name of the object that carries it.
 * Dedicated sounds are stored in the manager's own fields, while game and voice sounds are
 * appended to its two lists. The manager is handed to the controller only when all of these are
 * filled, and the stored sound switch is attached last.
 */
#include "game/scene/Audio.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/AudioManager.h"
#include "game/GameControllerScript.h"

// Built on the first call and kept for the program's life, so callers may hold the reference.
const std::vector<std::string>& gameSoundNames() {
    static const std::vector<std::string> names = {"ball_scored_water",
                                                   "ball_scored_backschool",
                                                   "unlock_explosion",
                                                   "buy_sound",
                                                   "menu_open",
                                                   "menu_close",
                                                   "levelmenu_open",
                                                   "modal_sound",
                                                   "menuitem_selected",
                                                   "swipe",
                                                   "game_tap",
                                                   "badluck",
                                                   "stars_1",
                                                   "stars_2",
                                                   "stars_3"};
    return names;
}

// Each name is loaded twice by buildAudio, plain and with the Polish prefix, so a name added here
// needs a sound file for both.
const std::vector<std::string>& voiceSoundNames() {
    static const std::vector<std::string> names = {"voice_highscore", "voice_gamesplayed", "voice_fantastic", "voice_awesome",
                                                   "voice_greatjob",  "voice_incredible",  "voice_cute",      "voice_sweet",
                                                   "voice_great",     "voice_jipijaj",     "voice_nogems",    "voice_tryagain",
                                                   "voice_dontworry", "voice_youwin",      "voice_marvelous", "voice_perfect"};
    return names;
}

namespace {

// Returns null for a missing clip after logging it; the callers decide what to do without it.
const engine::AudioClip* clipOrLog(engine::Scene& scene, const std::string& name) {
    const engine::AudioClip* clip = scene.engine().resources().loadClip(name);
    if (!clip) engine::Log::line("Sound file missing: " + name);
    return clip;
}

// The source is made even when its clip is missing, so the manager's field always points at a
// source, though its clip may be null.
engine::AudioSource* dedicated(engine::Scene& scene, engine::GameObject& parent, const std::string& clipName, bool loop = false) {
    auto& obj = scene.create(clipName, &parent);
    auto& source = obj.addComponent<engine::AudioSource>();
    source.clip = clipOrLog(scene, clipName);
    source.loop = loop;
    return &source;
}

void fillList(engine::Scene& scene, engine::GameObject& parent, const std::vector<std::string>& names,
              std::vector<engine::GameObject*>& list) {
    for (const auto& name : names) {
        const engine::AudioClip* clip = clipOrLog(scene, name);
        // Unlike a dedicated sound, a missing one gets no object. The list can thus be shorter
        // than the names, and a position in one does not match the same position in the other.
        if (!clip) continue;
        auto& obj = scene.create(name, &parent);
        obj.addComponent<engine::AudioSource>().clip = clip;
        list.push_back(&obj);
    }
}

}  // namespace

AudioManager& buildAudio(engine::Scene& scene, GameControllerScript& controller) {
    auto& root = scene.create("AudioManager");
    root.addComponent<engine::AudioSource>();  // the list sounds mix on this one
    auto& m = root.addComponent<AudioManager>();
    m.gameController = &controller.gameObject();

    m.ballSpawnSound = dedicated(scene, root, "ball_spawn");
    m.ballDroppedSound = dedicated(scene, root, "ball_dropped");
    m.ballScoredSound = dedicated(scene, root, "ball_scored");
    m.levelUpSound = dedicated(scene, root, "level_up");
    m.levelUpSummertimeSound = dedicated(scene, root, "level_up_summertime");
    m.levelUpBackschoolSound = dedicated(scene, root, "level_up_backschool");
    m.levelUpHalloweenSound1 = dedicated(scene, root, "level_up_halloween_1");
    m.levelUpHalloweenSound2 = dedicated(scene, root, "level_up_halloween_2");
    m.levelUpHalloweenSound3 = dedicated(scene, root, "level_up_halloween_3");
    m.levelUpChristmasSound1 = dedicated(scene, root, "level_up_christmas_1");
    m.levelUpChristmasSound2 = dedicated(scene, root, "level_up_christmas_2");
    m.levelUpChristmasSound3 = dedicated(scene, root, "level_up_christmas_3");
    // The three seasonal backgrounds are the only sounds here that loop; the others play through
    // once.
    m.backgroundSound = dedicated(scene, root, "background_summertime", true);
    m.backgroundSoundHalloween = dedicated(scene, root, "background_halloween", true);
    m.backgroundSoundChristmas = dedicated(scene, root, "background_christmas", true);
    m.gameOverSound = dedicated(scene, root, "game_over");

    auto& games = scene.create("GameSounds", &root);
    fillList(scene, games, gameSoundNames(), m.gameSounds);
    auto& voices = scene.create("VoiceSounds", &root);
    fillList(scene, voices, voiceSoundNames(), m.voicesSounds);
    // The Polish voices go into the same list as the English ones, after them, and only the prefix
    // tells them apart: "voice_great" and "pl_voice_great".
    std::vector<std::string> polish;
    for (const auto& name : voiceSoundNames()) polish.push_back(AudioManager::POLISH_VOICE_PREFIX + name);
    fillList(scene, voices, polish, m.voicesSounds);

    controller.audioManager = &m;
    // The callback keeps a reference to the controller, so the controller must live for as long as
    // the switch can call it.
    m.attachStoredSwitch([&controller](bool on) { controller.turnOnOffSounds(on); });
    return m;
}

// Writes the audio state under "audio". The music keys are left out when there is no tagged
// controller or it has no music, so a reader must not count on them.
void dumpAudio(engine::Engine& engine, nlohmann::ordered_json& out) {
    nlohmann::ordered_json a;
    a["listenerPaused"] = engine.audio().paused();
    a["listenerVolume"] = engine.audio().volume();
    auto* controllerObj = engine.scene().findWithTag("GameController");
    auto* controller = controllerObj ? controllerObj->getComponent<GameControllerScript>() : nullptr;
    if (controller && controller->backgroundMusic) {
        a["musicPlaying"] = controller->backgroundMusic->isPlaying();
        a["musicVolume"] = controller->backgroundMusic->volume();
    }
    // Starts as an empty object, so a run without sounds gives {} and not null.
    nlohmann::ordered_json played = nlohmann::ordered_json::object();
    for (const auto& p : engine.audio().played()) {
        auto& n = played[p.clip];
        // A clip seen for the first time has just been created as null by the lookup and starts at
        // 1. Played swipe, game_tap, swipe, the result is swipe 2 and game_tap 1, in the order of
        // first play.
        n = n.is_null() ? 1 : n.get<int>() + 1;
    }
    a["played"] = played;
    out["audio"] = a;
}
