#include "engine/Physics2D.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;
constexpr int MAX_STEPS_PER_FRAME = 5;
// Touching collider pairs held without allocating; more only grow the storage.
constexpr size_t PAIRS_RESERVED = 64;

Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
}  // namespace

void followTransform(b2Body& body, const Transform& t);

}  // namespace engine

// b2World::Step times each of its phases for b2World::GetProfile, which nothing here reads;
// on a virtual machine's clock those dozen clock reads are a fifth of a game frame. The
// library calls its timer through the dynamic linker, so these take the place of its own in
// every program linking the engine: the step itself is untouched, its profile reads zero.
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }

namespace engine {

// Box2D forbids changing the world inside its callbacks: contacts are only recorded here.
class ContactRecorder : public b2ContactListener {
public:
    explicit ContactRecorder(Physics2D& p) : physics_(p) {}
    void BeginContact(b2Contact* c) override { physics_.beginContact(colliderOf(c->GetFixtureA()), colliderOf(c->GetFixtureB())); }
    void EndContact(b2Contact* c) override { physics_.endContact(colliderOf(c->GetFixtureA()), colliderOf(c->GetFixtureB())); }

private:
    Physics2D& physics_;
};

Physics2D::Physics2D() : world_(std::make_unique<b2World>(b2Vec2(0, GRAVITY))), recorder_(std::make_unique<ContactRecorder>(*this)) {
    world_->SetContactListener(recorder_.get());
    world_->SetAllowSleeping(false);
    touching_.reserve(PAIRS_RESERVED);
    carried_.reserve(PAIRS_RESERVED);
    enters_.reserve(PAIRS_RESERVED);
}

Physics2D::~Physics2D() {
    world_->SetContactListener(nullptr);
    for (Collider2D* c : colliders_) {
        c->ownBody_ = nullptr;
        c->built_ = false;
    }
    for (Rigidbody2D* b : bodies_) b->body_ = nullptr;
}

void Physics2D::removeCollider(Collider2D* c) {
    std::erase(colliders_, c);
    forgetPairsOf(c, false);
    std::erase_if(enters_, [c](const Enter& e) { return e.trigger == c || e.other == c; });
}

void Physics2D::removeBody(Rigidbody2D* b) { std::erase(bodies_, b); }

void Physics2D::forgetPairsOf(Collider2D* c, bool carry) {
    for (size_t i = 0; i < touching_.size();) {
        const Pair p = touching_[i].pair;
        if (p.first != c && p.second != c) {
            ++i;
            continue;
        }
        if (carry && std::find(carried_.begin(), carried_.end(), p) == carried_.end()) carried_.push_back(p);
        touching_[i] = touching_.back();
        touching_.pop_back();
    }
}

Physics2D::Touch* Physics2D::touchOf(const Pair& key) {
    for (Touch& t : touching_)
        if (t.pair == key) return &t;
    return nullptr;
}

void Physics2D::beginContact(Collider2D* a, Collider2D* b) {
    if (!a || !b) return;
    Pair key = a < b ? Pair{a, b} : Pair{b, a};
    // A collider of several fixtures enters once.
    if (Touch* t = touchOf(key)) {
        if (t->fixtures++ > 0) return;
    } else {
        touching_.push_back({key, 1});
    }
    if (std::find(carried_.begin(), carried_.end(), key) != carried_.end()) return;
    auto enter = [this](Collider2D* trigger, Collider2D* other) {
        enters_.push_back({trigger, other, trigger->gameObject().aliveToken(), other->gameObject().aliveToken()});
    };
    if (a->isTrigger) enter(a, b);
    if (b->isTrigger) enter(b, a);
    // The non-trigger side hears about it as well.
    if (a->isTrigger && !b->isTrigger)
        enter(b, a);
    else if (b->isTrigger && !a->isTrigger)
        enter(a, b);
}

void Physics2D::endContact(Collider2D* a, Collider2D* b) {
    if (!a || !b) return;
    Pair key = a < b ? Pair{a, b} : Pair{b, a};
    Touch* t = touchOf(key);
    if (t && --t->fixtures <= 0) {
        *t = touching_.back();
        touching_.pop_back();
    }
}

void Physics2D::simulate(float dt) {
    accumulator_ += dt;
    int steps = 0;
    while (accumulator_ + 1e-6f >= FIXED_STEP && steps < MAX_STEPS_PER_FRAME) {
        accumulator_ -= FIXED_STEP;
        step();
        ++steps;
    }
    if (steps == MAX_STEPS_PER_FRAME) accumulator_ = std::min(accumulator_, FIXED_STEP);
}

void Physics2D::step() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* c = colliders_[i];
        c->rebuildIfScaled();
        c->syncOwnBody();
    }
    for (Rigidbody2D* b : bodies_) b->pushTransform();
    world_->Step(FIXED_STEP, 8, 3);
    carried_.clear();
    for (Rigidbody2D* b : bodies_) b->pullTransform();
    ++stepsTaken_;

    // Deliver after the step; a handler may deactivate or destroy objects.
    for (size_t i = 0; i < enters_.size(); ++i) {
        Enter e = enters_[i];
        if (e.triggerAlive.expired() || e.otherAlive.expired()) continue;
        GameObject& obj = e.trigger->gameObject();
        if (!obj.activeInHierarchy() || !e.other->gameObject().activeInHierarchy()) continue;
        for (size_t k = 0; k < obj.components().size(); ++k) {
            Component& comp = *obj.components()[k];
            if (comp.isActiveAndEnabled()) comp.onTriggerEnter2D(*e.other);
        }
    }
    enters_.clear();
}

// ---- Rigidbody2D ----

void Rigidbody2D::awake() { ensureBody(); }

void Rigidbody2D::ensureBody() {
    if (body_) return;
    auto& physics = engine().physics();
    b2BodyDef def;
    def.type = type_ == BodyType::Dynamic ? b2_dynamicBody : type_ == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody;
    Vec3 p = transform().position();
    def.position.Set(p.x, p.y);
    def.angle = transform().eulerAngles().z * DEG;
    def.gravityScale = gravityScale_;
    def.fixedRotation = fixedRotation_;
    def.bullet = type_ == BodyType::Dynamic;
    def.enabled = false;
    body_ = physics.world().CreateBody(&def);
    lastPosition_ = p;
    lastAngle_ = def.angle;
    physics.addBody(this);
}

void Rigidbody2D::onEnable() {
    ensureBody();
    Vec3 p = transform().position();
    body_->SetTransform({p.x, p.y}, transform().eulerAngles().z * DEG);
    lastPosition_ = p;
    body_->SetEnabled(true);
}

void Rigidbody2D::onDisable() {
    if (!body_) return;
    // A body switched off forgets its motion, so a reused ball waits still.
    body_->SetLinearVelocity({0, 0});
    body_->SetAngularVelocity(0);
    body_->SetEnabled(false);
}

void Rigidbody2D::onDestroy() {
    if (!body_) return;
    auto& physics = engine().physics();
    physics.removeBody(this);
    physics.world().DestroyBody(body_);
    body_ = nullptr;
}

void Rigidbody2D::setGravityScale(float g) {
    gravityScale_ = g;
    if (body_) {
        body_->SetGravityScale(g);
        body_->SetAwake(true);
    }
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return {};
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

void Rigidbody2D::pushTransform() {
    if (!body_ || !body_->IsEnabled()) return;
    Vec3 p = transform().position();
    float angle = transform().eulerAngles().z * DEG;
    if (type_ == BodyType::Kinematic) {
        followTransform(*body_, transform());
        return;
    }
    if (!(p == lastPosition_) || std::abs(angle - lastAngle_) > 1e-6f) {
        // A dynamic or static body moved by code is teleported.
        body_->SetTransform({p.x, p.y}, angle);
        lastPosition_ = p;
        lastAngle_ = angle;
    }
}

void Rigidbody2D::pullTransform() {
    if (!body_ || !body_->IsEnabled() || type_ != BodyType::Dynamic) return;
    b2Vec2 p = body_->GetPosition();
    Vec3 old = transform().position();
    Vec3 now{p.x, p.y, old.z};
    transform().setPosition(now);
    lastPosition_ = transform().position();
    if (!fixedRotation_) {
        Vec3 e = transform().eulerAngles();
        e.z = body_->GetAngle() / DEG;
        transform().setEulerAngles(e);
        lastAngle_ = body_->GetAngle();
    }
}

// ---- Collider2D ----

void Collider2D::awake() { attach(); }

void Collider2D::attach() {
    if (built_) return;
    auto& physics = engine().physics();
    rigidbody_ = gameObject().getComponent<Rigidbody2D>();
    b2Body* body = nullptr;
    if (rigidbody_) {
        rigidbody_->ensureBody();
        body = rigidbody_->body_;
    } else {
        if (!ownBody_) {
            b2BodyDef def;
            def.type = b2_kinematicBody;
            def.enabled = false;
            ownBody_ = physics.world().CreateBody(&def);
        }
        body = ownBody_;
    }
    Vec3 s = transform().lossyScale();
    builtScale_ = {std::abs(s.x), std::abs(s.y)};
    buildFixtures(*body, builtScale_, {});
    built_ = true;
    physics.addCollider(this);
    syncOwnBody();
}

void Collider2D::addFixture(b2Body& body, const void* shape) {
    b2FixtureDef def;
    def.shape = static_cast<const b2Shape*>(shape);
    def.isSensor = isTrigger;
    def.density = 1.0f;
    def.friction = 0.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body.CreateFixture(&def);
}

void Collider2D::destroyFixtures() {
    b2Body* body = rigidbody_ ? rigidbody_->body_ : ownBody_;
    if (!body) return;
    for (b2Fixture* f = body->GetFixtureList(); f;) {
        b2Fixture* next = f->GetNext();
        if (colliderOf(f) == this) body->DestroyFixture(f);
        f = next;
    }
}

void Collider2D::rebuildIfScaled() {
    if (!built_) return;
    Vec3 s = transform().lossyScale();
    Vec2 now{std::abs(s.x), std::abs(s.y)};
    if (std::abs(now.x - builtScale_.x) < 1e-4f && std::abs(now.y - builtScale_.y) < 1e-4f) return;
    b2Body* body = rigidbody_ ? rigidbody_->body_ : ownBody_;
    if (!body) return;
    // A scaled collider is rebuilt; whoever was inside stays inside without a second enter.
    engine().physics().forgetPairsOf(this, true);
    destroyFixtures();
    builtScale_ = now;
    buildFixtures(*body, now, {});
}

void Collider2D::syncOwnBody() {
    if (!ownBody_) return;
    bool active = isActiveAndEnabled();
    if (ownBody_->IsEnabled() != active) {
        ownBody_->SetEnabled(active);
        if (active) {
            Vec3 p = transform().position();
            ownBody_->SetTransform({p.x, p.y}, transform().eulerAngles().z * DEG);
        }
    }
    if (!active) return;
    followTransform(*ownBody_, transform());
}

void followTransform(b2Body& body, const Transform& t) {
    // Kinematic bodies reach their transform by velocity within the step, the way Box2D
    // moves them cheapest (SetTransform would move every fixture's proxy a second time).
    // Jumps are teleported.
    Vec3 p = t.position();
    float angle = t.eulerAngles().z * DEG;
    b2Vec2 now = body.GetPosition();
    float da = std::remainder(angle - body.GetAngle(), 2 * std::numbers::pi_v<float>);
    b2Vec2 dp{p.x - now.x, p.y - now.y};
    if (dp.LengthSquared() > 1.0f || std::abs(da) > 0.6f) {
        body.SetTransform({p.x, p.y}, angle);
        body.SetLinearVelocity({0, 0});
        body.SetAngularVelocity(0);
        return;
    }
    body.SetLinearVelocity({dp.x / Physics2D::FIXED_STEP, dp.y / Physics2D::FIXED_STEP});
    body.SetAngularVelocity(da / Physics2D::FIXED_STEP);
}

void Collider2D::onEnable() {
    attach();
    syncOwnBody();
}

void Collider2D::onDisable() {
    if (ownBody_) ownBody_->SetEnabled(false);
}

void Collider2D::onDestroy() { detach(); }

void Collider2D::detach() {
    auto& physics = engine().physics();
    if (built_) {
        destroyFixtures();
        physics.removeCollider(this);
    }
    if (ownBody_) {
        physics.world().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    built_ = false;
}

void CircleCollider2D::buildFixtures(b2Body& body, Vec2 scale, Vec2 shift) {
    b2CircleShape shape;
    shape.m_radius = radius * std::max(scale.x, scale.y);
    shape.m_p.Set((offset.x + shift.x) * scale.x, (offset.y + shift.y) * scale.y);
    addFixture(body, &shape);
}

void PolygonCollider2D::buildFixtures(b2Body& body, Vec2 scale, Vec2 shift) {
    for (const auto& path : paths) {
        if (path.size() < 3 || path.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
            Log::line("PolygonCollider2D: skipped a path of " + std::to_string(path.size()) + " points on " + gameObject().name());
            continue;
        }
        b2Vec2 pts[b2_maxPolygonVertices];
        for (size_t i = 0; i < path.size(); ++i)
            pts[i].Set((path[i].x + offset.x + shift.x) * scale.x, (path[i].y + offset.y + shift.y) * scale.y);
        // Box2D asserts on degenerate polygons; refuse them here instead.
        float area2 = 0;
        for (size_t i = 0; i < path.size(); ++i) {
            const b2Vec2& a = pts[i];
            const b2Vec2& b = pts[(i + 1) % path.size()];
            area2 += a.x * b.y - b.x * a.y;
        }
        if (std::abs(area2) < 1e-4f) {
            Log::line("PolygonCollider2D: degenerate path on " + gameObject().name());
            continue;
        }
        b2PolygonShape shape;
        shape.Set(pts, static_cast<int32>(path.size()));
        addFixture(body, &shape);
    }
}

}  // namespace engine
