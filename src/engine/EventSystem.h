// Pointer against the UI: raycasts (topmost first), presses and clicks, the selected element.
#pragma once
#include "engine/Math.h"

#include <vector>

namespace engine {

class Engine;
class GameObject;
class Graphic;
class Selectable;

class EventSystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    /// Every raycast-target graphic under the screen point, topmost first.
    void raycastAll(Vec2 screenPoint, std::vector<Graphic*>& hits) const;
    bool isPointerOverUI(Vec2 screenPoint) const;

    GameObject* currentSelected() const;
    void setSelected(GameObject* obj);

    /// Presses on pointer down, clicks on release over the same widget. Called each frame.
    void processPointer();

    Vec2 screenToWorld(Vec2 screenPoint) const;
    Vec2 worldToScreen(Vec2 worldPoint) const;

private:
    Selectable* selectableAt(Vec2 screenPoint) const;

    Engine& engine_;
    unsigned long long selectedId_ = 0;
    unsigned long long pressedId_ = 0;
    mutable std::vector<Graphic*> scratch_;
};

}  // namespace engine
