// The real game scene with the engine's recording of what reached an audio source.
#pragma once
#include "harness/SceneHarness.h"

#include "engine/Audio.h"
#include "game/AudioManager.h"
#include "progress/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

struct SoundScene : ::testing::Test {
    SceneHarness h;
    GameControllerScript& g = h.game();
    AudioManager& m = *g.audioManager;

    SoundScene() {
        // Past the first second, so the first voice of a test is not inside the start-up gap.
        h.run(1.5);
        h.engine().audio().clearPlayed();
    }

    const std::vector<engine::PlayedSound>& played() { return h.engine().audio().played(); }
    int heard(const std::string& clip) {
        int n = 0;
        for (const auto& p : played()) n += p.clip == clip;
        return n;
    }
    std::vector<std::string> clipsHeard() {
        std::vector<std::string> out;
        for (const auto& p : played()) out.push_back(p.clip);
        return out;
    }
    void onWheel(const std::string& wheel) {
        Settings::currentGameMode = GameMode::FREEPLAY;
        Settings::freePlayWheelName = wheel;
    }
};
