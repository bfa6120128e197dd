// How a throw feels, measured on the real scene with the clock stepped by hand: the wheel
// fits the screen at every scale its animations take, the ball's way down is clear of the
// HUD, a throw lands quickly, and a score flashes where it lands.
#include "harness/SceneHarness.h"

#include "engine/Physics2D.h"
#include "engine/Rendering.h"
#include "engine/UI.h"
#include "game/LandingFlash.h"
#include "progress/Settings.h"
#include "themes/WheelCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
struct Rect {
    float left, right, bottom, top;  // world units
    bool overlaps(const Rect& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

struct View {
    float halfWidth, bottom, top;
};

View viewOf(SceneHarness& h) {
    const engine::Camera& cam = *h.engine().mainCamera();
    const auto& screen = h.engine().screen();
    const float half = cam.orthographicSize;
    const float y = cam.transform().position().y;
    return {half * static_cast<float>(screen.width) / static_cast<float>(screen.height), y - half, y + half};
}

// Everything the wheel's picture may draw: its extent radius at the wheel's world scale.
Rect wheelExtent(GameControllerScript& g) {
    const engine::Vec3 at = g.myCircle->position();
    const float r = EXTENT_RADIUS * std::fabs(g.myCircle->lossyScale().x);
    return {at.x - r, at.x + r, at.y - r, at.y + r};
}

float ballRadius(GameControllerScript& g) {
    return g.ball->getComponent<engine::CircleCollider2D>()->radius * std::fabs(g.ball->transform().lossyScale().y);
}

Rect ballRect(GameControllerScript& g) {
    const engine::Vec3 p = g.ball->transform().position();
    const float r = ballRadius(g);
    return {p.x - r, p.x + r, p.y - r, p.y + r};
}

void collectGraphics(engine::Transform& t, std::vector<engine::Graphic*>& out) {
    if (!t.gameObject().activeInHierarchy()) return;
    for (auto& c : t.gameObject().components())
        if (auto* g = dynamic_cast<engine::Graphic*>(c.get()); g && g->enabled() && g->effectiveAlpha() > 0.01f) {
            auto* text = dynamic_cast<engine::Text*>(g);
            if (!text || !text->text.empty()) out.push_back(g);
        }
    for (int i = 0; i < t.childCount(); ++i) collectGraphics(*t.child(i), out);
}

// The shown HUD elements (texts, stars, the bar, the messages) as world rectangles.
std::vector<std::pair<std::string, Rect>> shownHud(SceneHarness& h) {
    std::vector<engine::Graphic*> graphics;
    collectGraphics(h.scene().find("Canvas")->transform(), graphics);
    std::vector<std::pair<std::string, Rect>> out;
    for (engine::Graphic* g : graphics) {
        engine::Vec2 c, s;
        g->rect()->worldRect(c, s);
        out.push_back({g->gameObject().name(), {c.x - s.x / 2, c.x + s.x / 2, c.y - s.y / 2, c.y + s.y / 2}});
    }
    return out;
}

// The real game in one mode, with the moves the checks below need.
struct Play {
    SceneHarness& h;
    GameControllerScript& g = h.game();

    void startStory() { ASSERT_TRUE(h.script("play story Circle 3\n")); }
    void startFreePlay() {
        Settings::freePlayWheelName = "Circle";
        Settings::freePlayWheelColors = 3;
        g.restartInFreeplayMode();
    }
    // The next matching throw takes the score to `score`, and so the wheel to that level's animation.
    void scoreUpTo(int score) {
        g.scoreValue = score - 1;
        h.throwBall(true);
        ASSERT_EQ(g.scoreValue, score);
    }
    // Seconds from the tap to the ball's first contact with the band (frames stepped by hand).
    float tapToContact() {
        EXPECT_TRUE(h.runUntil([&] { return h.ballWaiting() && h.engine().time().time() > g.nextFire; }, 5));
        h.aim(true);
        const int before = g.scoreValue;
        h.tap();
        const double tappedAt = h.engine().time().time();
        EXPECT_TRUE(h.runUntil([&] { return g.scoreValue != before || g.isGameOver; }, 3));
        return static_cast<float>(h.engine().time().time() - tappedAt);
    }
};

// The harness is built before the moves that use it.
struct OwnHarness {
    SceneHarness harness;
};
struct FeelOfAGame : ::testing::Test, OwnHarness, Play {
    FeelOfAGame() : Play{harness} {}
};
}  // namespace

TEST_F(FeelOfAGame, TheWheelStaysOnTheScreenAtEveryScaleItTakes) {
    startStory();
    const View view = viewOf(h);
    float largest = 0;
    auto watch = [&](const char* phase, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            h.step();
            if (h.ballWaiting()) h.aim(true);  // keeps the ball's colour under it, should a tap come
            const Rect w = wheelExtent(g);
            largest = std::max(largest, std::fabs(g.myCircle->lossyScale().x));
            ASSERT_GE(w.left, -view.halfWidth) << phase;
            ASSERT_LE(w.right, view.halfWidth) << phase;
            ASSERT_GE(w.bottom, view.bottom) << phase;
            ASSERT_LE(w.top, view.top) << phase;
        }
    };
    watch("grown to start", 1.5);
    scoreUpTo(5);  // level 2 pulses
    watch("pulsing", 3);
    const float pulsePeak = largest;
    scoreUpTo(10);  // level 3 rests
    watch("resting", 1.5);
    scoreUpTo(15);  // level 4 bounces
    watch("bouncing", 3);
    scoreUpTo(20);  // level 5 grows again
    watch("grown again", 1.5);
    // The pulse really reached its peak: the check saw the largest wheel there is.
    const float base = std::fabs(g.myCircle->parent()->lossyScale().x);
    EXPECT_NEAR(pulsePeak / base, 1.5f, 0.02f);
    h.throwBall(false);  // game over; the idle highlight punches the wheel on the home screen
    watch("after the game", 8);
}

TEST_F(FeelOfAGame, TheGrownWheelStillClearsTheWaitingBall) {
    startStory();
    h.run(1.0);
    ASSERT_TRUE(h.ballWaiting());
    scoreUpTo(5);
    float closest = 1e9f;
    for (int i = 0; i < 3 * 60; ++i) {
        h.step();
        if (!h.ballWaiting()) continue;
        closest = std::min(closest, ballRect(g).bottom - wheelExtent(g).top);
    }
    EXPECT_GT(closest, 0.0f) << "the pulsing wheel runs into the waiting ball";
}

// Story and free play, at the grown wheel and at the pulse: the waiting ball and every frame
// of its fall stay clear of every shown HUD element.
TEST(Feel, TheBallsWayDownCrossesNoHudElement) {
    for (const bool story : {true, false}) {
        SCOPED_TRACE(story ? "story" : "free play");
        SceneHarness harness;
        Play p{harness};
        SceneHarness& h = harness;
        GameControllerScript& g = h.game();
        if (story)
            p.startStory();
        else
            p.startFreePlay();
        int framesSeen = 0;
        auto expectClear = [&](const char* when) {
            const Rect ball = ballRect(g);
            for (const auto& [name, r] : shownHud(h))
                ASSERT_FALSE(ball.overlaps(r)) << "the ball at y " << g.ball->transform().position().y << " crosses " << name << " ("
                                               << when << ", score " << g.scoreValue << ")";
        };
        // The first ball waits while the HUD slides in.
        for (int i = 0; i < 150; ++i) {
            h.step();
            if (g.ball && g.ball->activeInHierarchy()) expectClear("waiting at the start");
        }
        auto throwAndWatch = [&](int score) {
            g.scoreValue = score - 1;
            ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting() && h.engine().time().time() > g.nextFire; }, 5));
            h.aim(true);
            h.tap();
            for (int i = 0; i < 90; ++i) {
                h.step();
                if (!g.ball->activeInHierarchy()) continue;
                ++framesSeen;
                expectClear("thrown");
            }
        };
        throwAndWatch(1);
        throwAndWatch(2);
        throwAndWatch(5);  // the level-up message and the gift bar come up
        throwAndWatch(6);  // and the wheel pulses
        throwAndWatch(7);
        EXPECT_GT(framesSeen, 5 * 30);
        EXPECT_EQ(g.scoreValue, 7);
    }
}

TEST(Feel, ATapReachesTheBandInUnderHalfASecond) {
    // Round, triangular and square bands; the grown wheel a game starts with, and the wheel
    // at rest (levels 3, 7, ...), where the band is lowest.
    for (const char* wheel : {"Circle", "Triangle", "Square"}) {
        SCOPED_TRACE(wheel);
        SceneHarness h;
        Play p{h};
        GameControllerScript& g = h.game();
        Settings::freePlayWheelName = wheel;
        Settings::freePlayWheelColors = 3;
        g.restartInFreeplayMode();
        h.run(1.0);  // the grow is over
        ASSERT_NEAR(std::fabs(g.myCircle->localScale().x), 1.2f, 1e-3);
        const float grown = p.tapToContact();
        EXPECT_LE(grown, 0.45f);
        EXPECT_EQ(g.scoreValue, 1);
        p.scoreUpTo(10);  // level 3: back to rest
        h.run(1.0);
        ASSERT_NEAR(std::fabs(g.myCircle->localScale().x), 1.0f, 1e-3);
        const float resting = p.tapToContact();
        EXPECT_LE(resting, 0.5f);
        std::printf("[ feel     ] %s: tap to contact %.3f s grown, %.3f s at rest\n", wheel, grown, resting);
    }
}

TEST_F(FeelOfAGame, AScoreFlashesOnTheSegmentItHitAndAMissDoesNot) {
    startFreePlay();
    ASSERT_NE(g.landingFlash, nullptr);
    ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting() && h.engine().time().time() > g.nextFire; }, 5));
    h.aim(true);
    const std::string colour = g.ball->tag();
    h.tap();
    ASSERT_TRUE(h.runUntil([&] { return g.scoreValue == 1; }, 2));
    const engine::Vec3 ballAt = g.ball->transform().position();
    auto* flash = g.landingFlash->gameObject().getComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(g.landingFlash->showing());
    ASSERT_NE(flash->sprite, nullptr) << "the burst's picture is missing";
    // On the band under the ball, in the ball's colour, riding on the wheel.
    // (The wheel has turned on by the rest of the frame since the contact.)
    const engine::Vec3 at = g.landingFlash->transform().position(), hub = g.myCircle->position();
    EXPECT_NEAR(std::hypot(at.x - hub.x, at.y - hub.y), ballAt.y - ballRadius(g) - hub.y, 0.02f);
    EXPECT_NEAR(at.x, ballAt.x, 0.15f);
    const engine::Color want = LandingFlash::tintFor(WheelCatalog::colorForTag(colour));
    EXPECT_NEAR(flash->color.r, want.r, 0.02f);
    EXPECT_NEAR(flash->color.g, want.g, 0.02f);
    EXPECT_NEAR(flash->color.b, want.b, 0.02f);
    EXPECT_EQ(g.landingFlash->transform().parent(), g.myCircle);
    // Big enough to see at a glance: about a segment's width on the screen.
    const float onScreen = flash->sprite->worldWidth() * std::fabs(g.landingFlash->transform().lossyScale().x);
    h.run(LandingFlash::POP_SECONDS + 0.02);
    const float popped = flash->sprite->worldWidth() * std::fabs(g.landingFlash->transform().lossyScale().x);
    EXPECT_GT(popped, onScreen);
    EXPECT_NEAR(popped, LandingFlash::WORLD_SIZE, 0.05f);
    h.run(LandingFlash::FADE_SECONDS);
    EXPECT_FALSE(g.landingFlash->showing());
    // A wrong colour ends the game without a flash.
    ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting() && h.engine().time().time() > g.nextFire; }, 5));
    h.aim(false);
    h.tap();
    ASSERT_TRUE(h.runUntil([&] { return g.isGameOver; }, 2));
    h.step();
    EXPECT_FALSE(g.landingFlash->showing());
}
