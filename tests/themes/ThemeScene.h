// The real game scene with short ways to the background, the camera and what they show.
#pragma once
#include "harness/SceneHarness.h"

#include "engine/Rendering.h"
#include "game/AudioManager.h"
#include "game/BackgroundAnimator.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"

#include <gtest/gtest.h>

#include <string>

// Eight-bit components, as the colour table and the command texts carry them.
inline ::testing::AssertionResult sameColor(engine::Color a, engine::Color b) {
    const auto x = Color32::fromColor(a), y = Color32::fromColor(b);
    auto close = [](int p, int q) { return std::abs(p - q) <= 1; };
    if (close(x.r, y.r) && close(x.g, y.g) && close(x.b, y.b) && close(x.a, y.a)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << VantroUtils::ColorToString(a) << " is not " << VantroUtils::ColorToString(b);
}

struct ThemeView {
    SceneHarness& h;
    GameControllerScript& g() { return h.game(); }
    BackgroundAnimator& bg() { return *h.game().gameBackground; }
    engine::SpriteRenderer& picture() { return *bg().renderer(); }
    engine::Transform& transform() { return bg().transform(); }
    engine::Camera& camera() { return *bg().mainCamera; }
    /// The loaded picture's path, "" for none.
    std::string picturePath() { return picture().sprite ? picture().sprite->path : ""; }
    std::string wheelPath() {
        auto* r = g().circle->getComponent<engine::SpriteRenderer>();
        return r && r->sprite ? r->sprite->path : "";
    }
    bool shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }
    bool playing(engine::AudioSource* s) { return s && s->isPlaying(); }
    /// Past the 0.1 s before a load and the 0.3 s fade-in.
    void settle() { h.run(0.5); }
    void send(const std::string& command) { bg().setBackground(command); }
};
