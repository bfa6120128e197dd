#include "app/scene/Background.h"

#include "app/scene/WorldLayout.h"

#include "engine/Engine.h"
#include "game/BackgroundAnimator.h"
#include "game/GameControllerScript.h"

using engine::GameObject;
using engine::Prefab;
using engine::Scene;

namespace {
constexpr int BACKGROUND_ORDER = -100;  // under every other sprite
constexpr int OVERLAY_ORDER = -50;      // over the picture, under the wheel
// The drift curve circles (0, 3) of the background's parent; the parent puts that point on
// the camera's centre (world y 1.5) so the drift never uncovers the bottom edge.
constexpr engine::Vec3 BACKGROUND_ROOT{0, -1.5f, 0};
constexpr engine::Vec3 BACKGROUND_REST{0, 3, 0};
constexpr engine::Vec3 SANTA_HOME{-1.6f, 6.3f, 0};

// A slow emitter across the top of the view: bats drift about, snow falls.
Prefab seasonalOverlay(const std::string& name, const std::string& sprite, float speed, float rate, float size, float gravity) {
    return {name, [=](Scene& s) -> GameObject& {
                auto& o = s.create(name);
                o.transform().setPosition({0, 6.5f, 0});
                auto& ps = o.addComponent<engine::ParticleSystem>();
                ps.sprite = s.engine().resources().loadSprite(sprite);
                ps.loop = true;
                ps.playOnAwake = true;
                ps.burstCount = 0;
                ps.rate = rate;
                ps.startSpeed = speed;
                ps.startSize = size;
                ps.startLifetime = 6;
                ps.gravity = gravity;
                ps.sortingOrder = OVERLAY_ORDER;
                return o;
            }};
}

// Three sprites: the sleigh bobs (child 0), the arm waves (child 1), the body sits (child 2).
GameObject& buildSanta(Scene& s) {
    auto& santa = s.create("ChristmasSantaAnim");
    santa.transform().setPosition(SANTA_HOME);
    auto part = [&](const std::string& name, const std::string& sprite, engine::Vec3 at) {
        auto& o = s.create(name, &santa);
        o.transform().setLocalPosition(at);
        auto& r = o.addComponent<engine::SpriteRenderer>();
        r.sprite = s.engine().resources().loadSprite(sprite);
        r.sortingOrder = OVERLAY_ORDER + 1;
    };
    part("SantaSleigh", "Sprites/santa_sleigh", {0, 0, 0});
    part("SantaArm", "Sprites/santa_arm", {0.55f, 0.75f, 0});
    part("SantaBody", "Sprites/santa_body", {0.2f, 0.5f, 0});
    santa.setActive(false);
    return santa;
}
}  // namespace

BackgroundAnimator& buildBackground(Scene& scene, engine::Camera& camera, GameControllerScript& c) {
    auto& root = scene.create("BackgroundRoot");
    root.transform().setPosition(BACKGROUND_ROOT);
    auto& bg = scene.create("Background", &root);
    bg.transform().setLocalPosition(BACKGROUND_REST);
    bg.addComponent<engine::SpriteRenderer>().sortingOrder = BACKGROUND_ORDER;
    auto& animator = bg.addComponent<BackgroundAnimator>();
    animator.mainCamera = &camera;
    animator.wheelCenter = worldlayout::WHEEL_AT;
    c.gameBackground = &animator;

    c.prefabBackgroundAnimHalloween = seasonalOverlay("HalloweenBats", "Sprites/bat", 0.6f, 1.5f, 0.9f, 0);
    c.prefabBackgroundAnimChristmas = seasonalOverlay("ChristmasSnow", "Sprites/snowflake", 0.3f, 8, 0.25f, 0.4f);
    c.ChristmasSantaAnim = &buildSanta(scene);
    return animator;
}
