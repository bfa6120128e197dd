/*
 * Creates the wheel's objects in the scene and hands the game controller the recipes for the ball,
 * the particle effects and the wheels' colliders. Most effects are prefabs, meaning a name plus a
 * function that builds the object when a copy is wanted; the wheel, its centre trigger, the
 * landing flash, the stick and the game over particles are real objects from the start. A collider
 * set groups a wheel's segments by colour under tagged children. Sorting orders place the stick at
 * 4, the wheel at 5, the ball at 20 and the flash at 21.
 */
#include "app/scene/WheelAndBall.h"

#include "app/scene/WorldLayout.h"

#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/Rendering.h"
#include "game/BallComponents.h"
#include "game/GameControllerScript.h"
#include "game/LandingFlash.h"
#include "themes/Constants.h"
#include "themes/WheelCatalog.h"

#include <map>

using engine::GameObject;
using engine::Prefab;
using engine::Scene;

namespace {
using worldlayout::BALL_HOME;
using worldlayout::BALL_RADIUS;
// The ball vanishes here, in the wheel's units: wide enough that it is gone before it
// reaches the score in the hub, inside every band's inner edge (a triangle's is nearest).
constexpr float CENTER_TRIGGER_RADIUS = 0.9f;

// Everything is captured by value, since the function runs long after the arguments are gone. The
// life value sets both how long a particle lasts and how long the system runs. With destroyAfter
// left at 0 no timed removal is added; level-up effects pass 3 seconds, well over their particles'
// 1.2 or 1.3.
Prefab particles(const std::string& name, int burst, float speed, float life, float size, engine::Color colour, float destroyAfter = 0) {
    return {name, [=](Scene& s) -> GameObject& {
                auto& o = s.create(name);
                auto& ps = o.addComponent<engine::ParticleSystem>();
                ps.burstCount = burst;
                ps.startSpeed = speed;
                ps.startLifetime = life;
                ps.startSize = size;
                ps.startColor = colour;
                ps.duration = life;
                if (destroyAfter > 0) o.addComponent<DestroyByTimeScript>().lifeTime = destroyAfter;
                return o;
            }};
}

// A themed score effect: the main burst plus a named sub-effect that takes the ball colour.
Prefab themedScore(const std::string& name, const std::string& sub) {
    // The second system sits on a child named after sub, so it can be found and coloured apart
    // from the main burst. No colour is set here on either one.
    return {name, [=](Scene& s) -> GameObject& {
                auto& o = s.create(name);
                auto& ps = o.addComponent<engine::ParticleSystem>();
                ps.burstCount = 24;
                ps.startSpeed = 4;
                auto& child = s.create(sub, &o);
                auto& inner = child.addComponent<engine::ParticleSystem>();
                inner.burstCount = 10;
                inner.startSpeed = 2;
                inner.startSize = 0.3f;
                return o;
            }};
}

Prefab ballPrefab() {
    return {"Ball", [](Scene& s) -> GameObject& {
                auto& ball = s.create("Ball");
                ball.setTag("RedBall");
                ball.transform().setPosition(BALL_HOME);
                auto& body = ball.addComponent<engine::Rigidbody2D>(engine::BodyType::Dynamic);
                // Without gravity the dynamic body waits at its home position until other code
                // gives it gravity or speed.
                body.setGravityScale(0);
                ball.addComponent<engine::CircleCollider2D>().radius = BALL_RADIUS;
                // The picture and its rotation script sit on a child, while the body and the
                // collider stay on the parent.
                auto& sprite = s.create("BallSprite", &ball);
                sprite.addComponent<engine::SpriteRenderer>().sortingOrder = 20;
                sprite.addComponent<RotateBall>();
                return ball;
            }};
}
}  // namespace

// Makes one child per colour, tagged with that colour and carrying a trigger for all of its
// segments. The wheel's description is looked up when a copy is built, not here, so the wheel name
// is captured as a string of its own.
Prefab segmentSetPrefab(const std::string& wheel, int colors) {
    const std::string name = WheelCatalog::segmentSetName(colors, wheel);
    return {name, [wheel, colors, name](Scene& s) -> GameObject& {
                auto& set = s.create(name);
                const WheelDescription* d = WheelCatalog::find(wheel, colors);
                // A wheel with no description for this count yields a set without children, and so
                // without colliders.
                if (!d) return set;
                // Segments of one colour are collected under its index: two segments of one
                // polygon each become a single collider with two paths. The map is ordered, so the
                // children are created by ascending index.
                std::map<int, std::vector<std::vector<engine::Vec2>>> byColour;
                for (const auto& seg : d->segments)
                    for (auto& poly : d->triggerPolygons(seg)) byColour[seg.colorIndex].push_back(std::move(poly));
                for (auto& [index, polys] : byColour) {
                    const std::string tag(WheelCatalog::tagForIndex(index, colors));
                    auto& part = s.create(tag, &set);
                    part.setTag(tag);
                    auto& collider = part.addComponent<engine::PolygonCollider2D>();
                    // A trigger reports the ball's contact without pushing it back.
                    collider.isTrigger = true;
                    // The polygons can be moved out, as the map is local to this call and not read
                    // again.
                    collider.paths = std::move(polys);
                    part.addComponent<CollideWithWheelScript>();
                }
                return set;
            }};
}

void buildWheelAndBall(Scene& scene, GameControllerScript& c) {
    // The wheel's animations scale and lift the root; this parent puts it in its place.
    auto& placement = scene.create("WheelPlacement");
    placement.transform().setPosition(worldlayout::WHEEL_AT);
    const float k = worldlayout::WHEEL_BASE_SCALE;
    placement.transform().setLocalScale({k, k, 1});
    // The wheel object is a child of the placement and keeps its own scale free for animation. The
    // centre trigger and the flash are its children and follow it.
    auto& circle = scene.create("circle", &placement);
    circle.addComponent<engine::SpriteRenderer>().sortingOrder = 5;
    c.circle = &circle;

    // The centre stays with the wheel but is no segment: the set's children are its colours.
    auto& centre = scene.create("WheelCenter", &circle);
    auto& centreCollider = centre.addComponent<engine::CircleCollider2D>();
    centreCollider.isTrigger = true;
    centreCollider.radius = CENTER_TRIGGER_RADIUS;
    centre.addComponent<CollideWithCenterScript>();

    auto& flash = scene.create("LandingFlash", &circle);
    auto& flashRenderer = flash.addComponent<engine::SpriteRenderer>();
    flashRenderer.sprite = scene.engine().resources().loadSprite("Sprites/score_burst");
    flashRenderer.sortingOrder = 21;  // over the ball
    c.landingFlash = &flash.addComponent<LandingFlash>();

    // Hangs on the placement and not on the wheel, so it keeps its place below while the wheel
    // itself moves or scales.
    auto& stick = scene.create("LollipopStick", &placement);
    stick.setTag("LollipopStick");
    stick.transform().setLocalPosition({0, -4.2f, 0.1f});
    auto& stickRenderer = stick.addComponent<engine::SpriteRenderer>();
    stickRenderer.sprite = scene.engine().resources().loadSprite("Sprites/lollipop_stick");
    stickRenderer.sortingOrder = 4;
    // Only the renderer is off; the tagged object stays in the scene.
    stickRenderer.setEnabled(false);

    // From here on the controller's fields receive recipes; no ball or burst is created by these
    // assignments.
    c.prefabBall = ballPrefab();
    c.prefabBallDropped = particles("BallDropped", 12, 1.5f, 0.4f, 0.12f, engine::Color::white());
    c.prefabBallSpawn = particles("BallSpawn", 16, 1.2f, 0.5f, 0.15f, engine::Color::white());
    c.prefabLevelUp = particles("LevelUp", 60, 6, 1.2f, 0.25f, Constants::colorYellowBallEffect, 3);
    c.prefabLevelUpPlanets = particles("LevelUpPlanets", 70, 7, 1.3f, 0.3f, Constants::colorBlueBallEffect, 3);
    c.prefabLevelUpBoyslife = particles("LevelUpBoyslife", 70, 7, 1.3f, 0.3f, Constants::colorRedBallEffect, 3);
    c.prefabLevelUpBackschool = particles("LevelUpBackschool", 60, 6, 1.2f, 0.25f, Constants::colorBlueBallEffect, 3);
    c.prefabLevelUpHearts = particles("LevelUpHearts", 60, 6, 1.2f, 0.3f, Constants::colorRedBallEffect, 3);
    c.prefabLevelUpHalloween = particles("LevelUpHalloween", 60, 6, 1.2f, 0.3f, Constants::colorHalloweenHUDText, 3);
    c.prefabLevelUpChristmas = particles("LevelUpChristmas", 60, 6, 1.2f, 0.3f, Constants::colorWhiteBallEffect, 3);
    c.prefabBallScored = particles("BallScored", 24, 4, 0.6f, 0.18f, engine::Color::white());
    c.prefabBallScoredHearts = themedScore("BallScoredHearts", "Hearts");
    c.prefabBallScoredBirthday = themedScore("BallScoredBirthday", "Birthday");
    c.prefabBallScoredSummertime = themedScore("BallScoredSummertime", "Summertime");
    c.prefabBallScoredBackschool = themedScore("BallScoredBackschool", "Backschool");
    c.prefabUnlockItem = particles("UnlockItem", 40, 5, 1.0f, 0.2f, Constants::colorYellowBallEffect, 2);

    // Unlike the prefabs above, this is an object already in the scene, and the controller's field
    // points straight at it.
    auto& gameOver = scene.create("GameOverParticle");
    auto& gameOverPs = gameOver.addComponent<engine::ParticleSystem>();
    gameOverPs.burstCount = 50;
    gameOverPs.startColor = Constants::colorRedBallEffect;
    c.prefabGameOver = &gameOver;

    // Adds a set for each wheel with each colour count, all counts of one wheel before the next
    // wheel. Starting from an empty list, wheel w with n colours is at w * (MAX_COLORS -
    // MIN_COLORS + 1) + n - MIN_COLORS.
    for (std::string_view wheel : WheelCatalog::wheelNames())
        for (int n = WheelCatalog::MIN_COLORS; n <= WheelCatalog::MAX_COLORS; ++n)
            c.wheelColliders.push_back(segmentSetPrefab(std::string(wheel), n));
}
