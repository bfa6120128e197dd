// The flash on the segment a scored ball hit: a burst that pops and fades where the ball
// landed, in the ball's colour, and turns on with the wheel. A score and a ball passing
// through no longer look alike.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

class LandingFlash : public engine::Component {
public:
    static constexpr float POP_SECONDS = 0.15f;
    static constexpr float FADE_SECONDS = 0.45f;
    /// The burst's width on screen at its full size, world units.
    static constexpr float WORLD_SIZE = 1.7f;
    /// How much of the ball's colour turns to white: a burst bright on a segment of its own colour.
    static constexpr float WHITE_MIX = 0.5f;
    /// The ball's colour as the burst shows it.
    static engine::Color tintFor(engine::Color ball);

    /// Shows the flash at `world` (the point the ball touched), riding on `wheel`.
    void flashAt(engine::Transform& wheel, engine::Vec3 world, engine::Color colour);
    /// True while the flash is visible.
    bool showing() const;

protected:
    void awake() override;

private:
    engine::SpriteRenderer* renderer_ = nullptr;
};
