// Null-safe lookups in the object tree: each answers null where the object, the child or the
// component is missing, so a screen built without one of its parts still runs.
#pragma once
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/UI.h"

#include <string>

namespace engine {

template <class T>
T* componentOf(const GameObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}

inline RectTransform* rectOf(const GameObject* o) { return componentOf<RectTransform>(o); }
inline Text* textOf(const GameObject* o) { return componentOf<Text>(o); }

/// The child at `index` in sibling order.
inline GameObject* childAt(const GameObject* o, int index) {
    if (!o || index < 0 || index >= o->transform().childCount()) return nullptr;
    return &o->transform().child(index)->gameObject();
}

/// The first object called `name` below `o` (Transform::find's search).
inline GameObject* childNamed(const GameObject* o, const std::string& name) {
    Transform* t = o ? o->transform().find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

template <class T>
T* childComponent(const GameObject* o, const std::string& name) {
    return componentOf<T>(childNamed(o, name));
}

}  // namespace engine
