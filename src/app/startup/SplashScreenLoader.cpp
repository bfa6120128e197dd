/*
 * Dresses the splash in awake; start then launches the routine that swaps in the game scene.
 */
#include "app/startup/SplashScreenLoader.h"

#include "app/startup/ApplicationSettings.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"

#include <string>

bool SplashScreenLoader::isSantaHatDay(int month, int day) { return month == 12 && day >= 18 && day <= 27; }

void SplashScreenLoader::awake() {
    auto& settings = ApplicationSettings::of(engine());
    // The flag lives in the shared settings, so a later splash leaves the recorded values alone.
    if (!settings.tweensPrepared) {
        settings.tweens = TweenSettings{};
        settings.tweensPrepared = true;
    }

    const int n = engine().random().range(1, BACKGROUND_COUNT + 1);
    if (splashBackGroundSprite) splashBackGroundSprite->sprite = engine().resources().loadSprite("Backgrounds/" + std::to_string(n));

    const engine::LocalDateTime today = engine().platform().localNow();
    if (SantaHat && isSantaHatDay(today.month, today.day)) SantaHat->setActive(true);
}

void SplashScreenLoader::start() { startRoutine(LoadMainLevel()); }

engine::Routine SplashScreenLoader::LoadMainLevel() {
    engine::GameObject& splash = gameObject();
    // This component owns the routine, so its object must outlive the scene change for the last
    // steps to run.
    splash.setKeepAcrossScenes(true);
    co_await engine::nextFrame();
    engine().loadScene("game");
    // A load asked for during a frame happens at the start of the next one, so the splash stays
    // until then.
    co_await engine::nextFrame();
    scene().destroy(splash);
}
