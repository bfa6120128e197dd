/*
 * Runs a Box2D world in fixed steps and keeps it in line with the transforms of the game objects.
 * Each step copies transforms to the bodies, tests the triggers that have no Rigidbody2D, advances
 * the world, copies dynamic bodies back and then calls onTriggerEnter2D. Those triggers have no
 * Box2D body: they keep a pose and shapes of their own, yet report through the same beginContact
 * and endContact as Box2D's contacts. The pairs in touching_ decide what counts as a new enter,
 * and enters_ holds the calls until the world has been stepped.
 */
#include "engine/Physics2D.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;
constexpr int MAX_STEPS_PER_FRAME = 5;
// Touching collider pairs held without allocating; more only grow the storage.
constexpr size_t PAIRS_RESERVED = 64;

// buildFixtures stores the collider in the fixture's user data. A fixture without one gives null,
// which beginContact and endContact ignore.
Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// How far apart the shapes' cores are (a circle's is its centre): the smaller, the deeper in.
float coreGap(const b2Shape& a, const b2Transform& xa, const b2Shape& b, int32 childB, const b2Transform& xb) {
    b2DistanceInput in;
    in.proxyA.Set(&a, 0);
    in.proxyB.Set(&b, childB);
    in.transformA = xa;
    in.transformB = xb;
    // Without the radii, two overlapping circles still give the distance of their centres; with
    // them, overlaps would come out as 0 and could not be ranked.
    in.useRadii = false;
    b2SimplexCache cache;
    // An empty cache makes b2Distance start afresh; the struct does not initialise itself.
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance;
}
}  // namespace

// Holds either kind of shape by value, so it can be built into again without allocating. isCircle
// picks the member shape() returns; valid is set by Collider2D::freeShape, while buildFixtures
// goes by the result of buildShape.
struct ColliderShape {
    b2CircleShape circle;
    b2PolygonShape polygon;
    bool isCircle = false;
    bool valid = false;
    const b2Shape& shape() const { return isCircle ? static_cast<const b2Shape&>(circle) : polygon; }
};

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
    // Bodies at rest stay awake, so Box2D goes on updating their contacts in each step.
    world_->SetAllowSleeping(false);
    touching_.reserve(PAIRS_RESERVED);
    carried_.reserve(PAIRS_RESERVED);
    arrivals_.reserve(PAIRS_RESERVED);
    enters_.reserve(PAIRS_RESERVED);
}

// The world owns the bodies and takes them with it, so the components' pointers to them are
// cleared here. The listener is taken off first, so that no callback reaches a half-destroyed
// Physics2D.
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
    std::erase(freeTriggers_, c);
    forgetPairsOf(c, false);
    // Waiting enters hold raw pointers to the collider, so they go with it.
    std::erase_if(enters_, [c](const Enter& e) { return e.trigger == c || e.other == c; });
}

void Physics2D::removeBody(Rigidbody2D* b) { std::erase(bodies_, b); }

// Drops the pairs c is part of. With carry they are also noted in carried_, and when the next step
// finds such a pair again, beginContact puts it back into touching_ without an enter.
void Physics2D::forgetPairsOf(Collider2D* c, bool carry) {
    for (size_t i = 0; i < touching_.size();) {
        const Pair p = touching_[i].pair;
        if (p.first != c && p.second != c) {
            ++i;
            continue;
        }
        if (carry && std::find(carried_.begin(), carried_.end(), p) == carried_.end()) carried_.push_back(p);
        // The last entry fills the gap and i stays, because the entry just moved in has not been
        // looked at yet.
        touching_[i] = touching_.back();
        touching_.pop_back();
    }
}

void Physics2D::forgetTriggerPairsOfBody(const Rigidbody2D* b) {
    // Box2D ends a disabled body's contacts at once; the triggers tested here do the same, so
    // a ball switched off and on again inside one frame enters anew.
    std::erase_if(touching_, [b](const Touch& t) {
        const auto [x, y] = t.pair;
        return (x->free_ && y->rigidbody_ == b) || (y->free_ && x->rigidbody_ == b);
    });
}

Physics2D::Touch* Physics2D::touchOf(const Pair& key) {
    for (Touch& t : touching_)
        if (t.pair == key) return &t;
    return nullptr;
}

void Physics2D::beginContact(Collider2D* a, Collider2D* b) {
    if (!a || !b) return;
    // The lower address comes first, so a pair has one key whichever way round it is reported.
    Pair key = a < b ? Pair{a, b} : Pair{b, a};
    // A collider of several fixtures enters once.
    if (Touch* t = touchOf(key)) {
        // With two fixtures inside, the count goes 1, 2 and back 1, 0; only the first begin gets
        // past here, and the last end removes the pair.
        if (t->fixtures++ > 0) return;
    } else {
        touching_.push_back({key, 1});
    }
    if (std::find(carried_.begin(), carried_.end(), key) != carried_.end()) return;
    // The tokens are taken now, so that step() can tell at delivery whether either object has gone
    // in the meantime.
    auto enter = [this](Collider2D* trigger, Collider2D* other) {
        enters_.push_back({trigger, other, trigger->gameObject().aliveToken(), other->gameObject().aliveToken()});
    };
    // Two triggers each hear of the other. With one trigger both sides hear, the trigger first.
    // With none, the pair is only kept in touching_.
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
    // A pair that forgetPairsOf has already dropped is not found here, and its late end does
    // nothing.
    if (t && --t->fixtures <= 0) {
        *t = touching_.back();
        touching_.pop_back();
    }
}

void Physics2D::simulate(float dt) {
    accumulator_ += dt;
    int steps = 0;
    // The small tolerance lets a frame that falls short of a full step by rounding alone still
    // take it.
    while (accumulator_ + 1e-6f >= FIXED_STEP && steps < MAX_STEPS_PER_FRAME) {
        accumulator_ -= FIXED_STEP;
        step();
        ++steps;
    }
    // Time that could not be caught up is dropped: a frame worth eight steps runs five, and the
    // three left over are cut to one, so a long stall does not burden the frames after it.
    if (steps == MAX_STEPS_PER_FRAME) accumulator_ = std::min(accumulator_, FIXED_STEP);
}

// The order matters. Scales come first, because the shapes must fit before anything is tested;
// transforms are pushed before the world moves and pulled after it. Free triggers are tested at
// the positions the last step left and only then moved.
void Physics2D::step() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D* c = colliders_[i];
        c->rebuildIfScaled();
        c->syncOwnBody();
        c->syncFreePose();
    }
    for (Rigidbody2D* b : bodies_) b->pushTransform();
    testFreeTriggers();
    world_->Step(FIXED_STEP, 8, 3);
    moveFreeTriggers();
    // Step has found the contacts of rebuilt colliders again by now; from here on a pair that
    // begins is a true enter.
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

// Where Box2D would test its sensor contacts in the step (the positions the last step left,
// the shapes of now) and with its own overlap test: the game sees the same enters.
// A body that reaches several triggers in one step meets the nearest to its middle first
// (the segment under the ball, not the neighbour its edge grazes).
void Physics2D::testFreeTriggers() {
    arrivals_.clear();
    for (Collider2D* t : freeTriggers_) testFreeTrigger(*t);
    // Reported only once all triggers are tested, so the order by gap holds across different
    // triggers.
    for (const Arrival& a : arrivals_) beginContact(a.trigger, a.other);
}

// Box2D's integration of a kinematic body in its island, step for step.
void Physics2D::moveFreeTriggers() {
    constexpr float h = FIXED_STEP;
    for (Collider2D* c : freeTriggers_) {
        Collider2D::Pose& p = c->pose_;
        if (!p.enabled) continue;
        b2Vec2 v{p.vx, p.vy};
        float w = p.spin;
        const b2Vec2 translation = h * v;
        // Shortens a move that is too long for one step and keeps its direction: 5 units under a
        // limit of 2 are scaled by 0.4.
        if (b2Dot(translation, translation) > b2_maxTranslationSquared) v *= b2_maxTranslation / translation.Length();
        const float rotation = h * w;
        if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
        b2Vec2 at{p.x, p.y};
        at += h * v;
        p.x = at.x;
        p.y = at.y;
        p.angle += h * w;
        // Sine and cosine are kept with the angle, so testFreeTrigger builds its transform without
        // computing them again.
        const b2Rot q(p.angle);
        p.sin = q.s;
        p.cos = q.c;
    }
}

void Physics2D::testFreeTrigger(Collider2D& trigger) {
    const Collider2D::Pose& pose = trigger.pose_;
    if (!pose.enabled) return;
    b2Transform xt;
    xt.p.Set(pose.x, pose.y);
    xt.q.s = pose.sin;
    xt.q.c = pose.cos;
    for (Collider2D* other : colliders_) {
        // Box2D only brings a body that moves by itself (a dynamic one) into contact with these.
        Rigidbody2D* rb = other->rigidbody_;
        if (other->free_ || !rb || rb->type_ != BodyType::Dynamic || !rb->body_ || !rb->body_->IsEnabled()) continue;
        const b2Transform& xd = rb->body_->GetTransform();
        const Pair key = &trigger < other ? Pair{&trigger, other} : Pair{other, &trigger};
        Touch* t = touchOf(key);
        bool touching = false;
        float gap = std::numeric_limits<float>::max();
        // For a pair already touching, one overlap answers the question and the loops stop. For a
        // new pair they go on through all shapes, since the smallest gap decides its place among
        // the arrivals.
        for (b2Fixture* f = rb->body_->GetFixtureList(); f && (!touching || !t); f = f->GetNext()) {
            if (colliderOf(f) != other) continue;
            const b2Shape& shape = *f->GetShape();
            for (int32 child = 0; child < shape.GetChildCount() && (!touching || !t); ++child) {
                b2AABB box;
                shape.ComputeAABB(&box, xd, child);
                // The shape's box is brought into the trigger's own frame, where freeReach_ lies,
                // and both are treated as circles. A box of half size 0.3 by 0.4 reaches 0.5;
                // against a radius of 1, anything further than 1.5 is skipped without the exact
                // test.
                const b2Vec2 at = b2MulT(xt, box.GetCenter());
                const float reach = box.GetExtents().Length();
                for (size_t i = 0; i < trigger.freeReach_.size(); ++i) {
                    const Collider2D::Reach& r = trigger.freeReach_[i];
                    const float dx = at.x - r.x, dy = at.y - r.y, near = reach + r.radius;
                    if (dx * dx + dy * dy > near * near) continue;
                    // Asked for only after the circles meet, as this may have to build the shape.
                    const ColliderShape& mine = trigger.freeShape(static_cast<int>(i));
                    if (!mine.valid || !b2TestOverlap(&mine.shape(), 0, &shape, child, xt, xd)) continue;
                    touching = true;
                    if (t) break;  // already inside: nothing more to know
                    gap = std::min(gap, coreGap(mine.shape(), xt, shape, child, xd));
                }
            }
        }
        if (touching && !t) {
            // Kept in order as they come (std::stable_sort would allocate its buffer).
            auto at = std::upper_bound(arrivals_.begin(), arrivals_.end(), gap, [](float g, const Arrival& a) { return g < a.gap; });
            arrivals_.insert(at, {&trigger, other, gap});
        } else if (!touching && t) {
            // Set to 1 so that the single endContact brings the count to 0 and removes the pair.
            t->fixtures = 1;
            endContact(&trigger, other);
        }
    }
}

// ---- Rigidbody2D ----

void Rigidbody2D::awake() { ensureBody(); }

// Called from awake, onEnable and Collider2D::attach, whichever comes first; later calls find the
// body and return. The body starts disabled and takes part only after onEnable.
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
    // As bullets, dynamic bodies are also swept against each other, which keeps a fast one from
    // passing through another between two steps.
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
    // Placed before it is enabled, so its contacts start from where the object is now and not from
    // where it was switched off.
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
    engine().physics().forgetTriggerPairsOfBody(this);
}

void Rigidbody2D::onDestroy() {
    if (!body_) return;
    auto& physics = engine().physics();
    physics.removeBody(this);
    // The fixtures that colliders put on this body go with it. body_ is null afterwards, and
    // destroyFixtures returns on that instead of walking freed fixtures.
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
    // lastPosition_ is what the last push or pull left, so a difference means other code has moved
    // the object. The teleport leaves the body's velocity as it was.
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
    // The world is flat, so the object keeps its own z.
    Vec3 now{p.x, p.y, old.z};
    transform().setPosition(now);
    // Read back instead of copied from now: pushTransform compares exactly, and rounding inside
    // the transform must not pass for a move.
    lastPosition_ = transform().position();
    if (!fixedRotation_) {
        Vec3 e = transform().eulerAngles();
        e.z = body_->GetAngle() / DEG;
        transform().setEulerAngles(e);
        lastAngle_ = body_->GetAngle();
    }
}

// ---- Collider2D ----

Collider2D::Collider2D() = default;
Collider2D::~Collider2D() = default;

void Collider2D::awake() { attach(); }

// Chooses where the collider lives. With a Rigidbody2D its fixtures go on that body; a trigger
// without one becomes free and has no body; a solid one without gets a kinematic body of its own.
// awake and onEnable both call this, and built_ makes the second call do nothing.
void Collider2D::attach() {
    if (built_) return;
    auto& physics = engine().physics();
    rigidbody_ = gameObject().getComponent<Rigidbody2D>();
    free_ = isTrigger && !rigidbody_;
    b2Body* body = nullptr;
    if (rigidbody_) {
        rigidbody_->ensureBody();
        body = rigidbody_->body_;
    } else if (!free_) {
        if (!ownBody_) {
            b2BodyDef def;
            def.type = b2_kinematicBody;
            def.enabled = false;
            ownBody_ = physics.world().CreateBody(&def);
        }
        body = ownBody_;
    }
    Vec3 s = transform().lossyScale();
    // Signs are dropped, so a mirrored object with scale -1 has the collider of scale 1.
    builtScale_ = {std::abs(s.x), std::abs(s.y)};
    if (free_) {
        freeShapes_.assign(static_cast<size_t>(shapeCount()), {});
        freeShapeScale_.assign(freeShapes_.size(), 0);
        freeBounds_.clear();
        for (int i = 0; i < shapeCount(); ++i) {
            auto [centre, radius] = shapeBounds(i);
            freeBounds_.push_back({centre.x, centre.y, radius});
        }
        refreshFreeBounds();
        physics.freeTriggers_.push_back(this);
    } else {
        buildFixtures(*body);
    }
    // Must be set before syncFreePose, which returns at once while the collider is not built.
    built_ = true;
    physics.addCollider(this);
    syncOwnBody();
    syncFreePose();
}

void Collider2D::buildFixtures(b2Body& body) {
    ColliderShape built;
    for (int i = 0; i < shapeCount(); ++i) {
        // A shape that buildShape refuses is left out and the others are still made. CreateFixture
        // clones the shape, so one ColliderShape serves the whole loop.
        if (!buildShape(i, builtScale_, built)) continue;
        b2FixtureDef def;
        def.shape = &built.shape();
        def.isSensor = isTrigger;
        def.density = 1.0f;
        def.friction = 0.0f;
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        body.CreateFixture(&def);
    }
}

// Scales the bounding circles by the larger axis, so they still cover a shape stretched unevenly:
// under scale (2, 3), centre (1, 1) and radius 0.5 become (2, 3) and 1.5 plus the skin.
void Collider2D::refreshFreeBounds() {
    const float grow = std::max(builtScale_.x, builtScale_.y);
    freeReach_.resize(freeBounds_.size());
    for (size_t i = 0; i < freeReach_.size(); ++i) {
        const Reach& b = freeBounds_[i];
        // Polygons carry Box2D's skin around them.
        freeReach_[i] = {b.x * builtScale_.x, b.y * builtScale_.y, b.radius * grow + 2 * b2_polygonRadius};
    }
}

// Builds shape i when first needed after a scale change and keeps it until the next. A refusal is
// kept too, so a bad path is logged once per change and not at each test.
const ColliderShape& Collider2D::freeShape(int i) {
    const auto k = static_cast<size_t>(i);
    if (freeShapeScale_[k] != scaleGeneration_) {
        freeShapes_[k].valid = buildShape(i, builtScale_, freeShapes_[k]);
        freeShapeScale_[k] = scaleGeneration_;
    }
    return freeShapes_[k];
}

void Collider2D::destroyFixtures() {
    b2Body* body = rigidbody_ ? rigidbody_->body_ : ownBody_;
    if (!body || free_) return;
    for (b2Fixture* f = body->GetFixtureList(); f;) {
        // Fetched before DestroyFixture frees f. Several colliders can share one body, so only
        // this collider's fixtures are removed.
        b2Fixture* next = f->GetNext();
        if (colliderOf(f) == this) body->DestroyFixture(f);
        f = next;
    }
}

void Collider2D::rebuildIfScaled() {
    if (!built_) return;
    Vec3 s = transform().lossyScale();
    Vec2 now{std::abs(s.x), std::abs(s.y)};
    // Compared with the scale last built, not with that of the last step, so slow growth adds up:
    // at 0.00004 a step the third step passes the limit.
    if (std::abs(now.x - builtScale_.x) < 1e-4f && std::abs(now.y - builtScale_.y) < 1e-4f) return;
    if (free_) {
        // Its shapes are remade when a body comes near them; whoever is inside stays inside.
        builtScale_ = now;
        ++scaleGeneration_;
        refreshFreeBounds();
        return;
    }
    b2Body* body = rigidbody_ ? rigidbody_->body_ : ownBody_;
    if (!body) return;
    // A scaled collider is rebuilt; whoever was inside stays inside without a second enter.
    engine().physics().forgetPairsOf(this, true);
    destroyFixtures();
    builtScale_ = now;
    buildFixtures(*body);
}

void Collider2D::syncOwnBody() {
    if (!ownBody_) return;
    bool active = isActiveAndEnabled();
    if (ownBody_->IsEnabled() != active) {
        ownBody_->SetEnabled(active);
        if (active) {
            Vec3 p = transform().position();
            // A body just switched on is put straight in place, so it does not sweep there from
            // its old position.
            ownBody_->SetTransform({p.x, p.y}, transform().eulerAngles().z * DEG);
        }
    }
    if (!active) return;
    followTransform(*ownBody_, transform());
}

namespace {
// Kinematic bodies reach their transform by velocity within the step, the way Box2D moves
// them cheapest (SetTransform would move every fixture's proxy a second time). Jumps are
// teleported.
struct Follow {
    bool jump;
    b2Vec2 position;  // of a jump
    float angle;
    b2Vec2 velocity;  // otherwise
    float spin;
};

Follow follow(b2Vec2 now, float angleNow, const Transform& t) {
    Vec3 p = t.position();
    float angle = t.eulerAngles().z * DEG;
    // Takes the shorter way round: from 350 to 10 degrees is +20, not -340.
    float da = std::remainder(angle - angleNow, 2 * std::numbers::pi_v<float>);
    b2Vec2 dp{p.x - now.x, p.y - now.y};
    if (dp.LengthSquared() > 1.0f || std::abs(da) > 0.6f) return {true, {p.x, p.y}, angle, {0, 0}, 0};
    // Dividing by the step length gives the speed that covers the whole distance in one step. An
    // offset of (0.5, 0.5) is followed this way; (1, 1), with squared length 2, is a jump.
    return {false, {}, 0, {dp.x / Physics2D::FIXED_STEP, dp.y / Physics2D::FIXED_STEP}, da / Physics2D::FIXED_STEP};
}
}  // namespace

void Collider2D::Pose::place(float atX, float atY, float angleRadians) {
    x = atX;
    y = atY;
    angle = angleRadians;
    const b2Rot q(angleRadians);
    sin = q.s;
    cos = q.c;
}

void followTransform(b2Body& body, const Transform& t) {
    const Follow f = follow(body.GetPosition(), body.GetAngle(), t);
    if (f.jump) {
        body.SetTransform(f.position, f.angle);
        // Without this the body would drift on from its new place at its former speed.
        body.SetLinearVelocity({0, 0});
        body.SetAngularVelocity(0);
        return;
    }
    body.SetLinearVelocity(f.velocity);
    body.SetAngularVelocity(f.spin);
}

// Does for a free trigger's pose what syncOwnBody does for a body. The speeds set here are used by
// moveFreeTriggers; after a jump they are zero.
void Collider2D::syncFreePose() {
    if (!free_ || !built_) return;
    const bool active = isActiveAndEnabled();
    if (pose_.enabled != active) {
        pose_.enabled = active;
        if (active) {
            Vec3 p = transform().position();
            pose_.place(p.x, p.y, transform().eulerAngles().z * DEG);
        }
    }
    if (!active) return;
    const Follow f = follow({pose_.x, pose_.y}, pose_.angle, transform());
    if (f.jump) pose_.place(f.position.x, f.position.y, f.angle);
    pose_.vx = f.velocity.x;
    pose_.vy = f.velocity.y;
    pose_.spin = f.spin;
}

void Collider2D::onEnable() {
    attach();
    syncOwnBody();
    syncFreePose();
}

void Collider2D::onDisable() {
    if (ownBody_) ownBody_->SetEnabled(false);
    pose_.enabled = false;
    // Without a body there is no Box2D contact to end, so the pairs are dropped by hand and
    // switching the trigger on again enters anew.
    if (free_ && built_) engine().physics().forgetPairsOf(this, false);
}

void Collider2D::onDestroy() { detach(); }

// Fixtures go before the collider's own body, whose list destroyFixtures walks. With built_ false
// again, attach can build the collider anew.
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

bool CircleCollider2D::buildShape(int, Vec2 scale, ColliderShape& out) const {
    out.isCircle = true;
    // A circle stays a circle under uneven scale and takes the larger axis: radius 0.5 under (2,
    // 3) becomes 1.5, while the offset is scaled per axis.
    out.circle.m_radius = radius * std::max(scale.x, scale.y);
    out.circle.m_p.Set(offset.x * scale.x, offset.y * scale.y);
    return true;
}

std::pair<Vec2, float> CircleCollider2D::shapeBounds(int) const { return {offset, radius}; }

// Returns false for a path it cannot use, after logging it; callers then go without that shape.
bool PolygonCollider2D::buildShape(int i, Vec2 scale, ColliderShape& out) const {
    const auto& path = paths[static_cast<size_t>(i)];
    if (path.size() < 3 || path.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
        Log::line("PolygonCollider2D: skipped a path of " + std::to_string(path.size()) + " points on " + gameObject().name());
        return false;
    }
    b2Vec2 pts[b2_maxPolygonVertices];
    for (size_t k = 0; k < path.size(); ++k) pts[k].Set((path[k].x + offset.x) * scale.x, (path[k].y + offset.y) * scale.y);
    // Box2D asserts on degenerate polygons; refuse them here instead.
    float area2 = 0;
    for (size_t k = 0; k < path.size(); ++k) {
        const b2Vec2& a = pts[k];
        const b2Vec2& b = pts[(k + 1) % path.size()];
        // Sums up twice the signed area, 2 for a unit square. The sign depends on the winding, so
        // the test below uses the absolute value and takes either direction.
        area2 += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area2) < 1e-4f) {
        Log::line("PolygonCollider2D: degenerate path on " + gameObject().name());
        return false;
    }
    out.isCircle = false;
    // Set takes the convex hull of the points, so a concave path collides as its hull.
    out.polygon.Set(pts, static_cast<int32>(path.size()));
    return true;
}

// The circle lies around the mean of the points and reaches the farthest one, so it covers the
// polygon without being the smallest possible. Corners (0, 0), (2, 0), (2, 2) and (0, 2) give
// centre (1, 1) and radius 1.41. Scale is left to refreshFreeBounds.
std::pair<Vec2, float> PolygonCollider2D::shapeBounds(int i) const {
    const auto& path = paths[static_cast<size_t>(i)];
    if (path.empty()) return {offset, 0};
    Vec2 centre{};
    for (const Vec2& p : path) centre = {centre.x + p.x, centre.y + p.y};
    centre = {centre.x / static_cast<float>(path.size()), centre.y / static_cast<float>(path.size())};
    float far2 = 0;
    for (const Vec2& p : path) far2 = std::max(far2, (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y));
    return {{centre.x + offset.x, centre.y + offset.y}, std::sqrt(far2)};
}

}  // namespace engine
