// Room between the things a game shows at once, measured on the real scene: free play's own
// buttons beside the wheel at every scale it takes and clear of the HUD's messages; the story's
// figure, the continue prompt and the info bar each with clear space round it.
#include "harness/SceneHarness.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "engine/UI.h"
#include "progress/Settings.h"
#include "render/OffscreenRenderer.h"
#include "themes/WheelCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// World units (100 canvas reference pixels to a unit).
constexpr float MIN_WHEEL_GAP = 0.1f;
// Output pixels at 540x960.
constexpr float MIN_GAP_PX = 10;

struct Rect {
    float left, right, bottom, top;
};

Rect worldRectOf(const engine::GameObject& o) {
    engine::Vec2 c, s;
    o.getComponent<engine::RectTransform>()->worldRect(c, s);
    return {c.x - s.x / 2, c.x + s.x / 2, c.y - s.y / 2, c.y + s.y / 2};
}

// How far the rectangle lies from a circle (negative: they overlap).
float distance(const Rect& r, engine::Vec2 centre, float radius) {
    const float dx = std::max({r.left - centre.x, 0.0f, centre.x - r.right});
    const float dy = std::max({r.bottom - centre.y, 0.0f, centre.y - r.top});
    return std::hypot(dx, dy) - radius;
}

bool overlaps(const Rect& a, const Rect& b) { return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top; }

using Box = render::SceneRenderer::Box;
// The empty space between two boxes (negative: they overlap), the larger of the two axes.
float gap(const Box& a, const Box& b) { return std::max(std::fabs(a.x - b.x) - (a.w + b.w) / 2, std::fabs(a.y - b.y) - (a.h + b.h) / 2); }

struct Spacing : ::testing::Test {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

// Free play's three buttons, each with its caption, as world rectangles.
std::vector<std::pair<std::string, Rect>> sideButtons(GameControllerScript& g) {
    std::vector<std::pair<std::string, Rect>> out;
    for (int i = 0; i < 3; ++i) {
        const engine::GameObject& b = g.freePlaySelector->transform().child(i)->gameObject();
        if (!b.activeInHierarchy()) continue;
        out.push_back({b.name(), worldRectOf(b)});
        for (int k = 0; k < b.transform().childCount(); ++k)
            out.push_back(
                {b.name() + "/" + b.transform().child(k)->gameObject().name(), worldRectOf(b.transform().child(k)->gameObject())});
    }
    return out;
}

// A game through every animation of the wheel: the grown start, the pulse to its peak, the
// rest, the bounce. `check` runs after every frame; the largest scale seen comes back.
template <class Check>
float throughEveryScale(SceneHarness& h, Check check) {
    GameControllerScript& g = h.game();
    float largest = 0;
    auto watch = [&](const char* phase, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            h.step();
            if (h.ballWaiting()) h.aim(true);
            largest = std::max(largest, std::fabs(g.myCircle->lossyScale().x) / std::fabs(g.myCircle->parent()->lossyScale().x));
            check(phase);
            if (::testing::Test::HasFatalFailure()) return;
        }
    };
    auto scoreUpTo = [&](int score) {
        g.scoreValue = score - 1;
        h.throwBall(true);
        EXPECT_EQ(g.scoreValue, score);
    };
    watch("grown to start", 1.5);
    scoreUpTo(5);  // level 2 pulses, its message punches in
    watch("pulsing", 3.5);
    scoreUpTo(10);
    watch("resting", 2.5);
    scoreUpTo(15);
    watch("bouncing", 3);
    return largest;
}

// The wheel's circle: everything its picture may draw.
struct WheelCircle {
    engine::Vec2 centre;
    float radius;
};
WheelCircle wheelCircle(GameControllerScript& g) {
    const engine::Vec3 at = g.myCircle->position();
    return {{at.x, at.y}, EXTENT_RADIUS * std::fabs(g.myCircle->lossyScale().x)};
}
}  // namespace

// A free-play game through the grown start, the pulse to its peak, the rest and the bounce,
// the level-up messages and the best-score bar coming up: no frame brings the wheel or a
// message onto one of the buttons.
TEST_F(Spacing, FreePlayButtonsStayClearOfTheWheelAndTheMessagesAtEveryScale) {
    SceneHarness h;
    GameControllerScript& g = h.game();
    Settings::freePlayWheelName = "Circle";
    Settings::freePlayWheelColors = 3;
    g.restartInFreeplayMode();
    h.run(2.5);
    g.freePlaySelector->transform().child(2)->gameObject().setActive(true);  // the leaderboards, shown once reachable
    int messageFrames = 0;
    auto check = [&](const char* phase) {
        const WheelCircle wheel = wheelCircle(g);
        const auto buttons = sideButtons(g);
        ASSERT_EQ(buttons.size(), 9u) << phase;  // each with its caption and its glyph
        for (const auto& [name, r] : buttons) {
            ASSERT_GE(distance(r, wheel.centre, wheel.radius), MIN_WHEEL_GAP) << name << " touches the wheel (" << phase << ")";
            for (const engine::GameObject* message : {g.levelUpText, g.achievementInfoImage}) {
                if (!message->activeInHierarchy()) continue;
                ++messageFrames;
                ASSERT_FALSE(overlaps(r, worldRectOf(*message))) << message->name() << " lies on " << name << " (" << phase << ")";
            }
        }
    };
    EXPECT_NEAR(throughEveryScale(h, check), 1.5f, 0.03f) << "the pulse never reached its peak";
    EXPECT_GT(messageFrames, 60) << "no message was seen";
    g.scoreValue = 40;  // a new best score: the bar comes up under the prompt
    h.throwBall(false);
    for (int i = 0; i < 4 * 60 && !HasFatalFailure(); ++i) {
        h.step();
        check("lost");
    }
}

// The story's rows under the wheel (its stars, its bar and figure) through the grown start,
// the pulse, the rest and the bounce: the wheel never reaches them.
TEST_F(Spacing, TheStoryRowsStayClearOfTheWheelAtEveryScale) {
    SceneHarness h;
    GameControllerScript& g = h.game();
    ASSERT_TRUE(h.script("play story Circle 3\n"));
    std::vector<const engine::GameObject*> rows{&g.percentageInStory->gameObject(), &g.percentageInStoryText->gameObject()};
    for (int k = 0; k < g.HUDStars->transform().childCount(); ++k) rows.push_back(&g.HUDStars->transform().child(k)->gameObject());
    auto check = [&](const char* phase) {
        const WheelCircle wheel = wheelCircle(g);
        for (const engine::GameObject* row : rows)
            ASSERT_GE(distance(worldRectOf(*row), wheel.centre, wheel.radius), MIN_WHEEL_GAP)
                << row->name() << " touches the wheel at scale " << wheel.radius / EXTENT_RADIUS << " (" << phase << ")";
    };
    EXPECT_NEAR(throughEveryScale(h, check), 1.5f, 0.03f) << "the pulse never reached its peak";
}

// The story's figure ("24%") above the prompt's strip, and the prompt above the info bar,
// each with clear space at every count of the prompt (its button grows to 1.4 times first).
TEST_F(Spacing, TheStoryFigurePromptAndBarKeepClearSpaceAtEveryCount) {
    for (const bool story : {true, false}) {
        SCOPED_TRACE(story ? "story" : "free play");
        SceneHarness h;
        GameControllerScript& g = h.game();
        ASSERT_TRUE(h.script(story ? "play story Hearts 3\nwait 1.5\n" : "play freeplay\nwait 2.5\n"));
        g.scoreValue = story ? 12 : 30;  // in free play a new best score: the bar comes up
        g.updateScoreText();
        h.throwBall(true);
        h.throwBall(false);
        bool barSeen = false;
        for (int frame = 0; frame < 10 * 60; frame += 12) {
            h.step(12);
            if (!g.continueTextObject->activeInHierarchy()) break;
            SCOPED_TRACE(frame);
            render::OffscreenRenderer r;
            r.recordLayout(true);
            std::string error;
            ASSERT_TRUE(r.render(h.engine(), error)) << error;
            auto boxOf = [&](const engine::GameObject& o) {
                const engine::Camera& cam = *h.engine().mainCamera();
                const float ppu = static_cast<float>(r.height()) / (2 * cam.orthographicSize);
                engine::Vec2 c, s;
                o.getComponent<engine::RectTransform>()->worldRect(c, s);
                const engine::Vec3 cp = cam.transform().position();
                return Box{(c.x - cp.x) * ppu + r.width() / 2.0f, r.height() / 2.0f - (c.y - cp.y) * ppu, s.x * ppu, s.y * ppu};
            };
            const Box strip = boxOf(*g.continueTextObject);
            const Box button = boxOf(*g.continueTextButton);
            if (story) {
                const render::SceneRenderer::DrawnText* figure = nullptr;
                for (const auto& t : r.drawnTexts())
                    if (t.text == g.percentageInStoryText) figure = &t;
                ASSERT_NE(figure, nullptr) << "the story's figure is not drawn";
                EXPECT_GE(gap(figure->box, strip), MIN_GAP_PX) << "\"" << g.percentageInStoryText->text << "\" crowds the prompt";
                EXPECT_GE(gap(boxOf(g.percentageInStory->gameObject()), strip), MIN_GAP_PX);
            }
            if (g.achievementInfoImage->activeInHierarchy()) {
                barSeen = true;
                const Box bar = boxOf(*g.achievementInfoImage);
                EXPECT_GE(gap(bar, strip), MIN_GAP_PX) << "the bar crowds the prompt";
                EXPECT_GE(gap(bar, button), MIN_GAP_PX) << "the bar crowds the prompt's button";
            }
        }
        if (!story) {
            EXPECT_TRUE(barSeen);
        }
    }
}
