// The start-up scenes: the loader, the splash's picture and Santa hat, the hand-over to the
// game scene.
#include "app/scene/SplashScene.h"
#include "app/startup/ApplicationSettings.h"
#include "app/startup/LoaderScript.h"
#include "app/startup/SplashScreenLoader.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "render/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {
struct StartUp {
    engine::Engine e;
    int gameBuilds = 0;
    explicit StartUp(int month = 6, int day = 1, unsigned seed = 1) {
        e.random().seed(seed);
        e.platform().setFixedDate(2025, month, day);
        e.registerScene("loader", [](engine::Scene& s) { s.create("Loader").addComponent<LoaderScript>(); });
        e.registerScene("splash", [](engine::Scene& s) { buildSplashScene(s); });
        e.registerScene("game", [this](engine::Scene& s) {
            ++gameBuilds;
            s.create("Main Camera").addComponent<engine::Camera>();
        });
    }
    engine::GameObject* splash() {
        // Objects marked destroyed are skipped, as they may still be in the scene's list. A null
        // result therefore means the splash is gone, and hat() and loader() pass that null on.
        for (auto& o : e.scene().objects())
            if (o->name() == "Splash" && !o->isDestroyed()) return o.get();
        return nullptr;
    }
    engine::GameObject* hat() {
        auto* s = splash();
        return s ? s->findInChildren("SantaHat") : nullptr;
    }
    SplashScreenLoader* loader() {
        auto* s = splash();
        return s ? s->getComponent<SplashScreenLoader>() : nullptr;
    }
};
}  // namespace

TEST(Splash, TheSantaHatShowsFromTheEighteenthToTheTwentySeventhOfDecember) {
    struct Case {
        int month, day;
        bool hat;
    };
    // The days on both sides of each border are here, 17 and 18, 27 and 28. The 20th of November
    // has a day inside the range, so it fails if the month is ignored.
    for (Case c : std::vector<Case>{
             {12, 17, false}, {12, 18, true}, {12, 24, true}, {12, 27, true}, {12, 28, false}, {11, 20, false}, {1, 1, false}}) {
        StartUp s(c.month, c.day);
        s.e.loadScene("splash");
        // The hat object exists on every date; outside its days it is only inactive, so a missing
        // object is an error here and not a hidden hat.
        ASSERT_NE(s.hat(), nullptr);
        EXPECT_EQ(s.hat()->activeSelf(), c.hat) << c.month << "-" << c.day;
        EXPECT_EQ(SplashScreenLoader::isSantaHatDay(c.month, c.day), c.hat);
    }
}

TEST(Splash, TheHatIsDrawnOnlyWhenItShows) {
    int hatPixels[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        StartUp s(12, i == 0 ? 17 : 18, 5);  // same seed: same background
        s.e.loadScene("splash");
        render::OffscreenRenderer r;
        std::string error;
        ASSERT_TRUE(r.render(s.e, error)) << error;
        EXPECT_EQ(r.stats().sprites, i == 0 ? 2 : 3);
        // The hat's position is known even when it is inactive, so both rounds search the same
        // kind of spot: 21 by 21 pixels round its centre, 441 in all. The first round must find no
        // red there, the second more than 50.
        engine::Vec2 at = s.e.events().worldToScreen({s.hat()->transform().position().x, s.hat()->transform().position().y});
        for (int y = -10; y <= 10; ++y)
            for (int x = -10; x <= 10; ++x) {
                auto p = r.pixel(static_cast<int>(at.x) + x, static_cast<int>(at.y) + y);
                hatPixels[i] += p.r > 150 && p.g < 90 && p.b < 90;  // the hat's red
            }
    }
    EXPECT_EQ(hatPixels[0], 0);
    EXPECT_GT(hatPixels[1], 50);
}

TEST(Splash, TheBackgroundIsOneOfTheEighteenPicturesAndEachCanCome) {
    std::set<std::string> seen;
    // The seeds are fixed, so the result repeats. With equal odds, the chance that 400 draws miss
    // a given one of 18 pictures is (17/18)^400, less than one in a billion.
    for (unsigned seed = 1; seed <= 400; ++seed) {
        StartUp s(6, 1, seed);
        s.e.loadScene("splash");
        const engine::Sprite* sprite = s.loader()->splashBackGroundSprite->sprite;
        ASSERT_NE(sprite, nullptr) << "seed " << seed;
        seen.insert(sprite->path);
    }
    std::set<std::string> all;
    for (int n = 1; n <= 18; ++n) all.insert("Backgrounds/" + std::to_string(n));
    // Comparing whole sets catches both a picture that never comes and a path outside the
    // eighteen.
    EXPECT_EQ(seen, all);
}

TEST(Splash, TheSplashStaysIntoTheGameSceneAndGoesTwoFramesAfterItsRoutineStarts) {
    StartUp s;
    s.e.loadScene("splash");
    EXPECT_EQ(s.e.scene().name(), "splash");
    s.e.frame(1.0 / 60);  // the routine starts: keep the splash, wait a frame
    ASSERT_NE(s.splash(), nullptr);
    EXPECT_TRUE(s.splash()->keepAcrossScenes());
    s.e.frame(1.0 / 60);  // asks for the game scene
    // The request made during the second frame is carried out only in the third, so nothing has
    // been built yet.
    EXPECT_EQ(s.gameBuilds, 0);
    s.e.frame(1.0 / 60);  // the game scene is built; the splash is still there this frame
    EXPECT_EQ(s.e.scene().name(), "game");
    EXPECT_EQ(s.gameBuilds, 1);
    s.e.frame(1.0 / 60);
    EXPECT_EQ(s.splash(), nullptr);
    // More frames than the hand-over needs, to show that no later one asks for the game scene
    // again.
    for (int i = 0; i < 10; ++i) s.e.frame(1.0 / 60);
    EXPECT_EQ(s.gameBuilds, 1) << "the game scene is loaded once";
}

TEST(Splash, TheTweenSettingsArePreparedOnceForTheRun) {
    StartUp s;
    s.e.loadScene("splash");
    auto* settings = ApplicationSettings::find(s.e);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->tweensPrepared);
    EXPECT_TRUE(settings->tweens.recycleAllByDefault);
    EXPECT_TRUE(settings->tweens.useSafeMode);
    EXPECT_TRUE(settings->tweens.logErrorsOnly);
    EXPECT_EQ(settings->tweens.tweenersCapacity, 50);
    EXPECT_EQ(settings->tweens.sequencesCapacity, 2);
    // Five frames go past the change of scene, which is complete after the third. The check below
    // compares addresses: the same object must be found, not another with equal values.
    for (int i = 0; i < 5; ++i) s.e.frame(1.0 / 60);
    EXPECT_EQ(ApplicationSettings::find(s.e), settings) << "the settings survive the change to the game scene";
}

TEST(Splash, TheLoaderSceneLoadsTheSplash) {
    StartUp s;
    s.e.loadScene("loader");
    EXPECT_EQ(s.e.scene().name(), "loader");
    // The load from the test took effect at once, while the loader's own request needs a frame to
    // run.
    s.e.frame(1.0 / 60);
    EXPECT_EQ(s.e.scene().name(), "splash");
}
