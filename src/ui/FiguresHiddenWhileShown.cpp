/*
 * Each frame reduces the screens to one covered flag and switches the renderers of every figure
 * and its descendants to the opposite.
 */
#include "ui/FiguresHiddenWhileShown.h"

#include "engine/Rendering.h"
#include "engine/Transform.h"

namespace {
void drawBelow(engine::GameObject& o, bool drawn) {
    if (auto* r = o.getComponent<engine::SpriteRenderer>()) r->setEnabled(drawn);
    if (auto* p = o.getComponent<engine::ParticleSystem>()) p->setEnabled(drawn);
    for (engine::Transform* child : o.transform().children()) drawBelow(child->gameObject(), drawn);
}
}  // namespace

void FiguresHiddenWhileShown::update() {
    bool covered = false;
    for (const engine::GameObject* s : screens) covered = covered || (s && s->activeInHierarchy());
    // A null place or a figure not made yet is skipped.
    for (engine::GameObject* const* f : figures)
        if (f && *f) drawBelow(**f, !covered);
}
