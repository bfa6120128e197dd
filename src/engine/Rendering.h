// What the renderer draws: sprites with tint, the orthographic camera, particle effects.
// The data lives here; src/render draws it.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"

#include <vector>

namespace engine {

class SpriteRenderer : public Component {
public:
    const Sprite* sprite = nullptr;
    Color color = Color::white();
    int sortingOrder = 0;
    bool flipX = false;
};

class Camera : public Component {
public:
    float orthographicSize = 6.4f;  // half the visible height, world units
    Color backgroundColor = Color::black();
};

/// A small CPU emitter: a burst and/or a rate of particles flying out from the object.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age, life, size;
        Color color;
    };

    Color startColor = Color::white();
    float startSize = 0.2f;
    float startSpeed = 3.0f;
    float startLifetime = 0.8f;
    float duration = 1.0f;  // seconds the emitter runs after play()
    int burstCount = 30;    // particles at play()
    float rate = 0;         // particles per second while running
    float gravity = 0;      // world units per second squared, downwards
    bool loop = false;
    bool playOnAwake = false;
    int sortingOrder = 10;
    const Sprite* sprite = nullptr;

    void play();
    void stop(bool clear = false);
    bool isPlaying() const { return playing_ || !particles_.empty(); }
    bool isEmitting() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }
    int timesPlayed() const { return timesPlayed_; }

protected:
    void awake() override;
    void update() override;

private:
    void emit(int count);
    std::vector<Particle> particles_;
    float runTime_ = 0;
    float emitDebt_ = 0;
    bool playing_ = false;
    int timesPlayed_ = 0;
};

}  // namespace engine
