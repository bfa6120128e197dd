// Pointer against the UI: raycasts (topmost first), presses and clicks, the selected element.
// Keyboard and gamepad against the UI: arrows and Tab move a visible focus between the
// widgets the pointer could press, the press key presses the focused one.
#pragma once
#include "engine/Math.h"
#include "engine/Navigation.h"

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
    /// Moves the focus and presses the focused widget from this frame's keys. Called each
    /// frame after the pointer.
    void processNavigation();

    /// The widget the keyboard or gamepad would press, drawn with a focus frame; null when
    /// the player last used the pointer or nothing holds the focus.
    Selectable* focused() const;
    bool focusVisible() const { return focusVisible_; }
    /// While off (a game is being played), a focus whose widget goes away stays away, so the
    /// press key goes on tapping the game.
    void setAutoFocus(bool on) { autoFocus_ = on; }
    /// Every widget the focus can go to now: shown, interactable, on the screen and not
    /// covered by anything the pointer would hit first.
    void focusableWidgets(std::vector<Selectable*>& out) const;

    Vec2 screenToWorld(Vec2 screenPoint) const;
    Vec2 worldToScreen(Vec2 worldPoint) const;

private:
    Selectable* selectableAt(Vec2 screenPoint) const;
    bool reachable(const Selectable& s) const;
    Selectable* startingWidget() const;
    navigation::Box screenBox(const Selectable& s) const;

    Engine& engine_;
    unsigned long long selectedId_ = 0;
    unsigned long long pressedId_ = 0;
    bool focusVisible_ = false;
    bool autoFocus_ = true;
    double lastSubmit_ = -1e9;  // real seconds
    mutable std::vector<Graphic*> scratch_;
};

}  // namespace engine
