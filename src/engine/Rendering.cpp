/*
 * Runs particle effects on the CPU. play() resets the run's clock and emits a burst, then each
 * update() adds particles at the set rate, moves them all and drops the expired ones. Emission and
 * particle life are separate: stop() without clear, or a run reaching its duration, ends only the
 * emission, and particles already out fly on until they age away.
 */
#include "engine/Rendering.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <cmath>
#include <numbers>

namespace engine {

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

void ParticleSystem::play() {
    playing_ = true;
    runTime_ = 0;
    emitDebt_ = 0;
    ++timesPlayed_;
    if (particles_.capacity() < static_cast<size_t>(burstCount) + 16) particles_.reserve(static_cast<size_t>(burstCount) + 16);
    emit(burstCount);
}

void ParticleSystem::stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::emit(int count) {
    auto& rng = engine().random();
    if (engine().unseen()) {
        // The same numbers drawn in the same order: the game's own randomness stays in step.
        for (int i = 0; i < count; ++i) {
            // These stand for the angle, speed and lifetime draws below; a draw added, removed or
            // reordered there must change here too.
            rng.range(0.0f, 2 * std::numbers::pi_v<float>);
            rng.range(0.4f, 1.0f);
            rng.range(0.6f, 1.0f);
        }
        return;
    }
    Vec3 origin = transform().position();
    for (int i = 0; i < count; ++i) {
        float a = rng.range(0.0f, 2 * std::numbers::pi_v<float>);
        float s = startSpeed * rng.range(0.4f, 1.0f);
        particles_.push_back(
            {origin, {std::cos(a) * s, std::sin(a) * s, 0}, 0, startLifetime * rng.range(0.6f, 1.0f), startSize, startColor});
    }
}

void ParticleSystem::update() {
    if (!playing_ && particles_.empty()) return;
    float dt = engine().time().deltaTime();
    if (playing_) {
        runTime_ += dt;
        if (rate > 0) {
            // The fraction left over carries to the next frame: at rate 30 and 60 frames a second
            // each frame adds 0.5, so one particle comes out every second frame instead of none.
            emitDebt_ += rate * dt;
            int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            emit(n);
        }
        if (runTime_ >= duration) {
            if (loop)
                runTime_ = 0;
            else
                playing_ = false;
        }
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace engine
