// Sound requests of the game. The audio manager (sources, named lists, voice rules) plugs in
// here; until it is attached a request plays nothing.
#include "game/GameControllerScript.h"

#include "engine/Engine.h"

void GameControllerScript::playAudio(const std::string& soundType, const std::string& soundName, float volume) {
    if (soundRequestHook) soundRequestHook(soundType, soundName, volume);
}

engine::Routine GameControllerScript::waitAndPlayAudio(float waitFor, std::string soundType, std::string soundName, float volume) {
    co_await engine::waitSeconds(waitFor);
    playAudio(soundType, soundName, volume);
}
