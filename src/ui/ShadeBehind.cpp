/*
 * Keeps the shade's active state equal to "some panel is active", checked every update.
 */
#include "ui/ShadeBehind.h"

#include <algorithm>

void ShadeBehind::update() {
    if (!shade) return;
    // Null panels count as hidden, and an empty list hides the shade.
    const bool show = std::any_of(panels.begin(), panels.end(), [](const engine::GameObject* p) { return p && p->activeSelf(); });
    if (shade->activeSelf() != show) shade->setActive(show);
}
