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
    auto& c = zone.addComponent<CircleCollider2D>();
    c.isTrigger = true;
    c.radius = 1.0f;
    auto& counter = zone.addComponent<Counter>();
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
