// Components of the ball and the wheel's segment sets.
#pragma once
#include "engine/Component.h"
#include "engine/Physics2D.h"

class GameControllerScript;

/// On each coloured segment; the segment's own tag is its colour.
class CollideWithWheelScript : public engine::Component {
public:
    GameControllerScript* gameController = nullptr;
    void onTriggerEnter2D(engine::Collider2D& other) override;

protected:
    void start() override;
};

/// On the wheel's centre: whatever enters is hidden (the ball, after its contact).
class CollideWithCenterScript : public engine::Component {
public:
    void onTriggerEnter2D(engine::Collider2D& other) override;
};

/// The spin of the falling ball's sprite: 400 degrees per second clockwise by default.
class RotateBall : public engine::Component {
public:
    static constexpr float ROTATE_TIME_BALL = 0.5f;
    static constexpr float WAIT_TIME = 0.0f;
    float timer = 0;
    float rotationAngle = 200;
    bool turnedOn = false;
    engine::Transform* myTransform = nullptr;

protected:
    void awake() override;
    void update() override;
};

/// Destroys its object `lifeTime` seconds after it starts.
class DestroyByTimeScript : public engine::Component {
public:
    float lifeTime = 1;

protected:
    void start() override;
};
