// 2D physics on Box2D: rigid bodies with gravity scale, circle and convex polygon colliders,
// trigger contacts delivered after the step on the main thread. Triggers without a rigid body
// (the wheel's segments) are tested here against the moving bodies instead of living in
// Box2D's tree, which would re-sort every piece of a turning wheel each step.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

#include <memory>
#include <utility>
#include <vector>

class b2Body;
class b2World;

namespace engine {

class Collider2D;
class Rigidbody2D;

class Physics2D {
public:
    Physics2D();
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    /// Runs as many fixed steps as `dt` seconds of game time hold (at most a few per frame)
    /// and delivers the trigger enters each step found.
    void simulate(float dt);
    /// One fixed step, then its trigger enters.
    void step();

    static constexpr float FIXED_STEP = 1.0f / 60.0f;
    static constexpr float GRAVITY = -9.81f;
    int stepsTaken() const { return stepsTaken_; }
    b2World& world() { return *world_; }

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class ContactRecorder;
    void addCollider(Collider2D* c) { colliders_.push_back(c); }
    void removeCollider(Collider2D* c);
    void addBody(Rigidbody2D* b) { bodies_.push_back(b); }
    void removeBody(Rigidbody2D* b);
    void beginContact(Collider2D* a, Collider2D* b);
    void endContact(Collider2D* a, Collider2D* b);
    void forgetPairsOf(Collider2D* c, bool carry);
    void forgetTriggerPairsOfBody(const Rigidbody2D* b);
    void testFreeTriggers();
    void moveFreeTriggers();
    void testFreeTrigger(Collider2D& trigger);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<class ContactRecorder> recorder_;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> freeTriggers_;  // tested by us, see above
    std::vector<Rigidbody2D*> bodies_;
    using Pair = std::pair<Collider2D*, Collider2D*>;
    struct Touch {
        Pair pair;
        int fixtures;  // fixture contacts of the pair
    };
    // Flat and reserved up front: a ball touching a new segment must not allocate mid-game.
    // Only a handful of pairs touch at once, so a linear search beats a tree.
    std::vector<Touch> touching_;
    Touch* touchOf(const Pair& key);
    std::vector<Pair> carried_;  // pairs whose fixtures were rebuilt while touching
    struct Enter {
        Collider2D* trigger;
        Collider2D* other;
        std::weak_ptr<void> triggerAlive, otherAlive;
    };
    std::vector<Enter> enters_;
    struct Arrival {
        Collider2D* trigger;
        Collider2D* other;
        float gap;  // between the shapes' cores when they met
    };
    std::vector<Arrival> arrivals_;
    float accumulator_ = 0;
    int stepsTaken_ = 0;
};

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
public:
    explicit Rigidbody2D(BodyType type = BodyType::Dynamic) : type_(type) {}
    BodyType bodyType() const { return type_; }
    float gravityScale() const { return gravityScale_; }
    /// Also wakes the body, so a waiting ball falls at once.
    void setGravityScale(float g);
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    void setFixedRotation(bool on) { fixedRotation_ = on; }
    b2Body* body() const { return body_; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Physics2D;
    friend class Collider2D;
    void ensureBody();
    void pushTransform();
    void pullTransform();

    BodyType type_;
    float gravityScale_ = 1;
    bool fixedRotation_ = true;
    b2Body* body_ = nullptr;
    Vec3 lastPosition_{};
    float lastAngle_ = 0;
};

/// One shape of a collider, built for a scale; defined beside Box2D in the engine.
struct ColliderShape;

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;
    bool isTrigger = false;
    Vec2 offset{};
    /// The rigid body this collider belongs to, if any (its own object's).
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    /// How many shapes the collider is made of.
    virtual int shapeCount() const = 0;
    /// Shape `i` for the given world scale in the body's frame; false (logged) when it has none.
    virtual bool buildShape(int i, Vec2 scale, ColliderShape& out) const = 0;
    /// A circle around shape `i` in the object's unscaled units: {centre, radius}.
    virtual std::pair<Vec2, float> shapeBounds(int i) const = 0;

private:
    friend class Physics2D;
    void attach();
    void detach();
    void rebuildIfScaled();
    void syncOwnBody();
    void syncFreePose();
    void buildFixtures(b2Body& body);
    void destroyFixtures();
    void refreshFreeBounds();
    const ColliderShape& freeShape(int i);

    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* ownBody_ = nullptr;  // colliders without a rigid body follow their transform
    Vec2 builtScale_{1, 1};
    bool built_ = false;
    bool free_ = false;  // a trigger without a rigid body: no fixtures, its shapes are kept here
    // Built for builtScale_ when first needed: a scaling wheel rebuilds only what a ball nears.
    std::vector<ColliderShape> freeShapes_;
    std::vector<unsigned> freeShapeScale_;  // the scale generation each shape was built for
    struct Reach {
        float x, y, radius;  // around a shape, scaled, in the body's frame
    };
    std::vector<Reach> freeBounds_;  // unscaled, found once
    std::vector<Reach> freeReach_;
    // It moves as Box2D moves a kinematic body, to the same bits, without being one: a body
    // of its own would cost an island in every step.
    struct Pose {
        float x = 0, y = 0, angle = 0;
        float sin = 0, cos = 1;  // of the angle
        float vx = 0, vy = 0, spin = 0;
        bool enabled = false;
        void place(float atX, float atY, float angleRadians);
    } pose_;
    unsigned scaleGeneration_ = 1;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    int shapeCount() const override { return 1; }
    bool buildShape(int i, Vec2 scale, ColliderShape& out) const override;
    std::pair<Vec2, float> shapeBounds(int i) const override;
};

/// One or more convex polygons of up to 8 points each, in the object's local units.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<std::vector<Vec2>> paths;

protected:
    int shapeCount() const override { return static_cast<int>(paths.size()); }
    bool buildShape(int i, Vec2 scale, ColliderShape& out) const override;
    std::pair<Vec2, float> shapeBounds(int i) const override;
};

}  // namespace engine
