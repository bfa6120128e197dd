// The frame around the widget the keyboard or gamepad would press. It is drawn over every
// canvas, so it shows whatever the widget looks like and whichever screen it is on.
#include "render/SceneRenderer.h"

#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/Widgets.h"

#include <algorithm>
#include <cmath>

namespace render {

void SceneRenderer::drawFocusFrame(engine::Engine& engine) {
    engine::Selectable* s = engine.events().focused();
    if (!s) return;
    auto* rect = s->gameObject().getComponent<engine::RectTransform>();
    if (!rect) return;
    engine::Vec2 centre, size;
    rect->worldRect(centre, size);
    const engine::Vec2 at = proj_.toScreen(centre.x, centre.y);
    const float unit = static_cast<float>(viewport_.height) / 1280.0f;
    // A slow breath in brightness draws the eye without flickering.
    const float pulse = 0.75f + 0.25f * static_cast<float>(std::sin(engine.time().realtimePrecise() * 4.0));
    const float gap = 8 * unit, line = std::max(3.0f, 8 * unit), edge = std::max(1.0f, 3 * unit);
    const float w = size.x * proj_.ppu + 2 * gap, h = size.y * proj_.ppu + 2 * gap;
    const CachedTexture& white = textures_.white();
    auto frame = [&](float width, float height, float thickness, engine::Color c) {
        drawQuad(white, Quad{at.x, at.y - height * 0.5f + thickness * 0.5f, width, thickness}, c);
        drawQuad(white, Quad{at.x, at.y + height * 0.5f - thickness * 0.5f, width, thickness}, c);
        drawQuad(white, Quad{at.x - width * 0.5f + thickness * 0.5f, at.y, thickness, height - 2 * thickness}, c);
        drawQuad(white, Quad{at.x + width * 0.5f - thickness * 0.5f, at.y, thickness, height - 2 * thickness}, c);
    };
    // A dark rim on both sides keeps the bright line visible on light and dark screens.
    frame(w + 2 * edge, h + 2 * edge, line + 2 * edge, {0.05f, 0.05f, 0.12f, 0.8f});
    // Warm yellow breathing towards white.
    frame(w, h, line, {1.0f, 0.80f + 0.2f * pulse, 0.15f + 0.6f * pulse, 1.0f});
}

}  // namespace render
