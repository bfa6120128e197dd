/*
 * Plays a short burst on the wheel where a ball landed. flashAt drops the tweens of an earlier
 * burst, hangs its object on the wheel so it turns along, then pops the sprite to full size while
 * fading it out. The renderer is off from awake until the first flash and again after each
 * finished fade. Without a sprite to draw, nothing happens.
 */
#include "game/LandingFlash.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/TweenShortcuts.h"

#include <algorithm>
#include <cmath>

void LandingFlash::awake() {
    renderer_ = gameObject().getComponent<engine::SpriteRenderer>();
    if (renderer_) renderer_->setEnabled(false);
}

void LandingFlash::flashAt(engine::Transform& wheel, engine::Vec3 world, engine::Color colour) {
    if (!renderer_ || !renderer_->sprite) return;
    engine::Transform& t = transform();
    auto& tw = engine().tweens();
    tw.killTarget(&t, false);
    tw.killTarget(renderer_, false);
    t.setParent(&wheel, false);
    t.setPosition(world);
    // The wheel's own scale (its size and its pulse) is undone, so every flash looks alike.
    const engine::Vec3 ws = wheel.lossyScale();
    const float wheelScale = std::max(std::fabs(ws.x), 1e-3f);
    // With a sprite 1 unit wide on a wheel of scale 2, full is 1.7 / 1 / 2 = 0.85, which the wheel
    // doubles back to 1.7. The 1e-3 floors prevent a division by zero.
    const float full = WORLD_SIZE / std::max(renderer_->sprite->worldWidth(), 1e-3f) / wheelScale;
    t.setLocalScale({full * 0.4f, full * 0.4f, 1});
    renderer_->color = tintFor(colour);
    renderer_->setEnabled(true);
    tw.scale(t, {full, full, 1}, POP_SECONDS)->setEase(engine::Ease::OutBack);
    engine::SpriteRenderer* r = renderer_;
    engine::fade(tw, *renderer_, 0.0f, FADE_SECONDS)->setEase(engine::Ease::InQuad).onComplete([r] { r->setEnabled(false); });
}

engine::Color LandingFlash::tintFor(engine::Color ball) {
    auto mix = [](float c) { return c + (1.0f - c) * WHITE_MIX; };
    return {mix(ball.r), mix(ball.g), mix(ball.b), 1.0f};
}

bool LandingFlash::showing() const { return renderer_ && renderer_->enabled() && renderer_->color.a > 0.01f; }
