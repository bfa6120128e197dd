#include "engine/Engine.h"

#include <box2d/box2d.h>

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct Counter : Component {
    int enters = 0;
    std::string lastTag;
    void onTriggerEnter2D(Collider2D& other) override {
        ++enters;
        lastTag = other.gameObject().tag();
    }
};

GameObject& makeBall(Scene& scene, Vec3 at) {
    auto& ball = scene.create("ball");
    ball.setTag("RedBall");
    ball.transform().setPosition(at);
    auto& body = ball.addComponent<Rigidbody2D>(BodyType::Dynamic);
    body.setGravityScale(0);
    ball.addComponent<CircleCollider2D>().radius = 0.3f;
    return ball;
}

// A ring sector from `from` to `to` degrees made of convex quads, as the wheel builds them.
PolygonCollider2D& addSector(GameObject& obj, float from, float to, float inner, float outer) {
    auto& poly = obj.addComponent<PolygonCollider2D>();
    poly.isTrigger = true;
    const float DEG = 3.14159265f / 180.0f;
    for (float a = from; a < to - 0.01f; a += 15) {
        float b = std::min(a + 15, to);
        poly.paths.push_back({{inner * std::cos(a * DEG), inner * std::sin(a * DEG)},
                              {outer * std::cos(a * DEG), outer * std::sin(a * DEG)},
                              {outer * std::cos(b * DEG), outer * std::sin(b * DEG)},
                              {inner * std::cos(b * DEG), inner * std::sin(b * DEG)}});
    }
    return poly;
}

// A round trigger of that radius on the object, and what counts its enters.
Counter& makeRoundZone(GameObject& zone, float radius) {
    auto& c = zone.addComponent<CircleCollider2D>();
    c.isTrigger = true;
    c.radius = radius;
    return zone.addComponent<Counter>();
}

struct PhysicsFixture : ::testing::Test {
    Engine eng{"/nonexistent"};
    Scene& scene = eng.scene();
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) eng.frame(1.0 / 60);
    }
};
}  // namespace

TEST_F(PhysicsFixture, FallingBallEntersTheRotatingSectorOnTopExactlyOnce) {
    auto& wheel = scene.create("circle");
    auto& segment = scene.create("segment", &wheel);
    segment.setTag("RedBall");
    addSector(segment, 60, 120, 2.2f, 2.8f);  // on top at the start
    auto& counter = segment.addComponent<Counter>();
    auto& ball = makeBall(scene, {0, 7, 0});
    scene.flushAwake();
    run(0.5);
    EXPECT_EQ(counter.enters, 0);  // gravity scale 0: it waits
    EXPECT_NEAR(ball.transform().position().y, 7.0f, 1e-4);

    ball.getComponent<Rigidbody2D>()->setGravityScale(2);
    for (int i = 0; i < 120; ++i) {
        wheel.transform().rotate({0, 0, 1}, 30.0f / 60.0f);  // slow turn; the sector stays on top
        eng.frame(1.0 / 60);
    }
    EXPECT_EQ(counter.enters, 1);  // several fixtures, one enter
    EXPECT_EQ(counter.lastTag, "RedBall");
}

TEST_F(PhysicsFixture, TurnedAwaySectorIsMissedAndDeactivatedBodiesStopMoving) {
    auto& wheel = scene.create("circle");
    auto& segment = scene.create("segment", &wheel);
    addSector(segment, 60, 120, 2.2f, 2.8f);
    auto& counter = segment.addComponent<Counter>();
    wheel.transform().setLocalEulerAngles({0, 0, 180});  // the sector is now at the bottom
    auto& ball = makeBall(scene, {0, 7, 0});
    scene.flushAwake();
    ball.getComponent<Rigidbody2D>()->setGravityScale(2);
    run(0.9);  // passes the top of the ring, not yet the bottom
    EXPECT_EQ(counter.enters, 0);

    ball.setActive(false);
    ball.transform().setPosition({0, 7, 0});
    ball.getComponent<Rigidbody2D>()->setGravityScale(0);
    ball.setActive(true);
    run(0.5);
    EXPECT_NEAR(ball.transform().position().y, 7.0f, 1e-3);  // velocity forgotten
}

TEST_F(PhysicsFixture, GrowingTriggerDoesNotReportTheSameBallTwice) {
    auto& zone = scene.create("zone");
    auto& counter = makeRoundZone(zone, 1.0f);
    makeBall(scene, {0, 0.5f, 0});
    scene.flushAwake();
    run(0.1);
    ASSERT_EQ(counter.enters, 1);
    for (int i = 0; i < 30; ++i) {
        zone.transform().setLocalScale({1 + i * 0.02f, 1 + i * 0.02f, 1});
        eng.frame(1.0 / 60);
    }
    EXPECT_EQ(counter.enters, 1);
}

// The order of what a step's enters tell: trigger tag and the step it came in.
struct Met : Component {
    std::vector<std::pair<std::string, int>>* log = nullptr;
    void onTriggerEnter2D(Collider2D&) override { log->push_back({gameObject().tag(), engine().physics().stepsTaken()}); }
};

TEST_F(PhysicsFixture, ABallReachingTwoSegmentsInOneStepMeetsTheOneUnderItsMiddleFirst) {
    struct Case {
        float ballX;
        const char* first;
    };
    // The segments meet on top, at x = 0: blue to the right of it, red to the left.
    for (const Case& c : {Case{0.06f, "BlueBall"}, Case{-0.06f, "RedBall"}, Case{0.12f, "BlueBall"}, Case{-0.12f, "RedBall"}}) {
        Engine eng{"/nonexistent"};
        Scene& s = eng.scene();
        std::vector<std::pair<std::string, int>> log;
        auto& wheel = s.create("circle");
        for (auto [tag, from] : {std::pair{"BlueBall", 30.0f}, std::pair{"RedBall", 90.0f}}) {
            auto& segment = s.create(tag, &wheel);
            segment.setTag(tag);
            addSector(segment, from, from + 60, 2.2f, 2.8f);
            segment.addComponent<Met>().log = &log;
        }
        auto& ball = makeBall(s, {c.ballX, 7, 0});
        s.flushAwake();
        ball.getComponent<Rigidbody2D>()->setGravityScale(2);
        for (int i = 0; i < 60 && log.size() < 2; ++i) eng.frame(1.0 / 60);
        ASSERT_EQ(log.size(), 2u) << "x " << c.ballX;
        ASSERT_EQ(log[0].second, log[1].second) << "x " << c.ballX << ": both in one step, or this shows no order";
        EXPECT_EQ(log[0].first, c.first) << "x " << c.ballX;
    }
}

// A scaling trigger is tested at the size it has now, however often it changes.
TEST_F(PhysicsFixture, AScalingTriggerMeetsTheBallItGrowsOntoOncePerArrival) {
    auto& zone = scene.create("zone");
    auto& square = zone.addComponent<PolygonCollider2D>();
    square.isTrigger = true;
    square.paths = {{{-1, -1}, {0, -1}, {0, 1}, {-1, 1}}, {{0, -1}, {1, -1}, {1, 1}, {0, 1}}};
    auto& counter = zone.addComponent<Counter>();
    makeBall(scene, {1.6f, 0, 0});  // waits beside the square
    scene.flushAwake();
    auto scaleTo = [&](float from, float to) {
        for (int i = 0; i <= 30; ++i) {
            const float k = from + (to - from) * static_cast<float>(i) / 30;
            zone.transform().setLocalScale({k, k, 1});
            eng.frame(1.0 / 60);
        }
    };
    run(0.2);
    EXPECT_EQ(counter.enters, 0);
    scaleTo(1, 1.6f);
    EXPECT_EQ(counter.enters, 1);
    scaleTo(1.6f, 1.7f);  // still inside
    EXPECT_EQ(counter.enters, 1);
    scaleTo(1.7f, 0.8f);  // away from it
    scaleTo(0.8f, 1.5f);  // and onto it again
    EXPECT_EQ(counter.enters, 2);
}

// Switching either side off ends the contact at once, as Box2D ends its own: back on
// inside the trigger within the same frame is a new arrival.
TEST_F(PhysicsFixture, ABallOrTriggerSwitchedOffAndOnInsideEntersAgain) {
    auto& zone = scene.create("zone");
    auto& counter = makeRoundZone(zone, 1.0f);
    auto& ball = makeBall(scene, {0, 0.5f, 0});
    scene.flushAwake();
    run(0.1);
    ASSERT_EQ(counter.enters, 1);
    ball.setActive(false);
    ball.setActive(true);
    run(0.1);
    EXPECT_EQ(counter.enters, 2);
    zone.setActive(false);
    zone.setActive(true);
    run(0.1);
    EXPECT_EQ(counter.enters, 3);
    run(0.5);
    EXPECT_EQ(counter.enters, 3);  // staying inside is no arrival
}

// The step's profile is never read: its dozen clock reads a step are not made at all.
TEST(PhysicsClock, BoxStepsReadNoClock) {
    b2World world(b2Vec2(0, -10));
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    std::vector<b2Body*> bodies;
    // A pile that takes the library well over a microsecond (its clock's grain) a step.
    for (int i = 0; i < 400; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(static_cast<float>(i % 20) * 0.9f, static_cast<float>(i / 20) * 0.9f);
        bodies.push_back(world.CreateBody(&def));
        bodies.back()->CreateFixture(&circle, 1);
    }
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60, 8, 3);
    EXPECT_LT(bodies.front()->GetPosition().y, 0) << "the steps themselves ran";
    EXPECT_EQ(world.GetProfile().step, 0);
    EXPECT_EQ(world.GetProfile().collide, 0);
    EXPECT_EQ(world.GetProfile().solve, 0);
}
