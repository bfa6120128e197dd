/*
 * Recomputes the camera's half height from the window's aspect, leaving it alone without a camera
 * or a real window size.
 */
#include "game/ViewFit.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"

void ViewFit::fit() {
    auto* camera = gameObject().getComponent<engine::Camera>();
    const engine::Screen& screen = engine().screen();
    if (!camera || screen.width <= 0 || screen.height <= 0) return;
    const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    // Half width is half height times aspect: at 1:2 the size becomes 6.4 * 0.5625 / 0.5 = 7.2,
    // and 7.2 * 0.5 gives the same 3.6 units as at 9:16.
    camera->orthographicSize = aspect < narrowestAspect ? halfHeight * narrowestAspect / aspect : halfHeight;
}
