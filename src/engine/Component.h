// Base of everything attached to a scene object. The engine calls awake() once when the
// component exists and its object is active, start() before its first update(), update()
// every frame while its object is active in the hierarchy.
#pragma once
#include <string>

namespace engine {

class Collider2D;
class Engine;
class GameObject;
class Scene;
class Transform;
struct Routine;
using RoutineHandle = unsigned long long;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Starts a routine owned by this component; it runs to its first wait at once.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);

    /// Lower runs earlier in the frame; the game controller runs last.
    virtual int executionOrder() const { return 0; }

protected:
    Component() = default;
    virtual void awake() {}
    virtual void start() {}
    /// Components that do not override this leave the frame's update list after one call.
    virtual void update() { updatesNothing_ = true; }
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

public:
    virtual void onTriggerEnter2D(Collider2D& other) {}

private:
    GameObject* owner_ = nullptr;
    unsigned long long sequence_ = 0;  // creation order, breaks ties in update order
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool enabledCalled_ = false;
    bool updatesNothing_ = false;  // its update() is the empty one: not called again

    friend class GameObject;
    friend class Scene;
};

}  // namespace engine
