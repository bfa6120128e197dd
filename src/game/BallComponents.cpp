/*
 * Turns a ball's contact with a wheel segment into a score or a lost game by comparing their tags,
 * and hides whatever reaches the centre. The sprite's spin and the timed destruction run on their
 * own.
 */
#include "game/BallComponents.h"

#include "engine/Engine.h"
#include "game/GameControllerScript.h"

void CollideWithWheelScript::start() {
    if (auto* obj = scene().findWithTag("GameController")) gameController = obj->getComponent<GameControllerScript>();
}

void CollideWithWheelScript::onTriggerEnter2D(engine::Collider2D& other) {
    // The contact can come before start() when the set was created this frame.
    if (!gameController) start();
    if (!gameController || gameController->isGamePaused) return;
    engine::GameObject& entering = other.gameObject();
    // The first segment touched decides: the ball loses its colour tag below, so a neighbouring
    // segment met in the same fall is ignored until spawnBall tags the ball again.
    if (entering.tag() == "DoNotTriggerAgain") return;
    const std::string tag = entering.tag();
    if (tag == gameObject().tag())
        gameController->increaseScore(tag);
    else
        gameController->GameOver(true, true, false);
    entering.setTag("DoNotTriggerAgain");
}

void CollideWithCenterScript::onTriggerEnter2D(engine::Collider2D& other) { other.gameObject().setActive(false); }

void RotateBall::awake() { myTransform = &transform(); }

void RotateBall::update() {
    if (!turnedOn) return;
    float dt = engine().time().deltaTime();
    timer += dt;
    while (timer > ROTATE_TIME_BALL) timer -= ROTATE_TIME_BALL;
    if (timer < ROTATE_TIME_BALL) myTransform->rotate({0, 0, -1}, rotationAngle * dt * 2, engine::Space::World);
}

void DestroyByTimeScript::start() { scene().destroy(gameObject(), lifeTime); }
