// Screens that pause the game while shown (dialog, store, panels, menus, continue dialog,
// spinner) answer whether they are visible; an object without one counts as not visible.
#pragma once
#include "engine/GameObject.h"

class Overlay {
public:
    virtual ~Overlay() = default;
    virtual bool isOverlayVisible() const = 0;
};

/// True when the object carries a component that is an Overlay and says it is visible.
inline bool isOverlayShown(const engine::GameObject* carrier) {
    if (!carrier) return false;
    for (auto& c : carrier->components())
        if (auto* o = dynamic_cast<const Overlay*>(c.get())) return o->isOverlayVisible();
    return false;
}
