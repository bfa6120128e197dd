#include "app/scene/SplashScene.h"

#include "app/startup/SplashScreenLoader.h"
#include "app/startup/TargetFrameRate.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"

namespace {
// Where the game's camera looks, so the splash stays put while it lingers over the game.
constexpr engine::Vec3 CENTRE{0, 1.5f, 0};
// Above everything of the game scene in the frames both are shown.
constexpr int SPLASH_ORDER = 1000;
}  // namespace

void buildSplashScene(engine::Scene& scene) {
    auto& res = scene.engine().resources();
    auto& cam = scene.create("Main Camera");
    cam.transform().setPosition({CENTRE.x, CENTRE.y, -10});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.orthographicSize = 6.4f;
    camera.backgroundColor = engine::Color::black();

    auto& frameRate = scene.create("FrameRate");
    frameRate.addComponent<TargetFrameRate>().target = 60;

    auto& splash = scene.create("Splash");
    splash.transform().setPosition(CENTRE);
    auto& background = scene.create("SplashBackground", &splash);
    background.transform().setLocalPosition({0, 0, 1});
    auto& backgroundRenderer = background.addComponent<engine::SpriteRenderer>();
    backgroundRenderer.sortingOrder = SPLASH_ORDER;

    auto& logo = scene.create("SplashLogo", &splash);
    logo.transform().setLocalPosition({0, 0.4f, 0});
    logo.transform().setLocalScale({0.6f, 0.6f, 1});
    auto& logoRenderer = logo.addComponent<engine::SpriteRenderer>();
    logoRenderer.sprite = res.loadSprite("PlayerThemes/Wheels/5 colors/Vantro/Wheel");
    logoRenderer.sortingOrder = SPLASH_ORDER + 1;

    auto& hat = scene.create("SantaHat", &splash);
    hat.transform().setLocalPosition({0.6f, 2.5f, 0});
    hat.transform().setLocalEulerAngles({0, 0, -18});
    hat.transform().setLocalScale({1.3f, 1.3f, 1});
    auto& hatRenderer = hat.addComponent<engine::SpriteRenderer>();
    hatRenderer.sprite = res.loadSprite("Sprites/santa_hat");
    hatRenderer.sortingOrder = SPLASH_ORDER + 2;
    hat.setActive(false);

    // Added last: when it wakes, the pieces it shows are in place.
    auto& loader = splash.addComponent<SplashScreenLoader>();
    loader.splashBackGroundSprite = &backgroundRenderer;
    loader.SantaHat = &hat;
}
