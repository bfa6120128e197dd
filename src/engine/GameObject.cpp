/*
 * Keeps each object's cached activity in step with its ancestors and tells the scene about
 * changes. A change takes two passes: the flags of the subtree are refreshed first, then the scene
 * is told, parent before children, so whatever it runs in answer already sees the new flags.
 * Components use the same cached flag to decide whether an enable or disable callback is due.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, unsigned long long id)
    : scene_(scene), name_(std::move(name)), id_(id), transform_(*this), alive_(std::make_shared<char>(0)) {}

GameObject::~GameObject() = default;

void GameObject::refreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool now = active_ && !destroyed_ && (!parent || parent->gameObject().activeInHierarchy_);
    // A subtree whose flag stays as it was has nothing below it to change either.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (Transform* ch : transform_.children()) ch->gameObject().refreshActiveInHierarchy();
}

void GameObject::setActive(bool active) {
    if (active == active_) return;
    // Read before the flag changes. Under an inactive parent the value is the same afterwards, so
    // nobody is notified.
    bool was = activeInHierarchy();
    active_ = active;
    refreshActiveInHierarchy();
    propagateActivation(was);
}

void GameObject::propagateActivation(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    // Children follow only if their own flag lets the change through.
    if (now)
        scene_.onActivated(*this);
    else
        scene_.onDeactivated(*this);
    for (Transform* ch : transform_.children()) {
        GameObject& c = ch->gameObject();
        // A child whose own flag is off was inactive before and stays so, and nothing below it
        // changes either.
        if (c.active_) c.propagateActivation(wasActive);
    }
}

void GameObject::attach(std::unique_ptr<Component> c) {
    // The owner is set and the component stored before the scene hears of it, so its accessors
    // already work during registration.
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_.registerComponent(ref);
}

GameObject* GameObject::findInChildren(const std::string& name) const {
    for (Transform* ch : transform_.children()) {
        GameObject& c = ch->gameObject();
        if (c.name_ == name) return &c;
        if (GameObject* deeper = c.findInChildren(name)) return deeper;
    }
    return nullptr;
}

// Component's accessors live here because they need the full GameObject.
Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // Before the component has awoken, or under an inactive object, only the flag is stored.
    // enabledCalled_ keeps onEnable and onDisable strictly alternating, and is set before each
    // callback so that a nested call does not repeat it.
    if (!awoken_ || !owner_->activeInHierarchy()) return;
    if (on && !enabledCalled_) {
        enabledCalled_ = true;
        onEnable();
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
}

// The routine is tied to the life of the object, not of this component.
RoutineHandle Component::startRoutine(Routine routine) { return engine().routines().start(std::move(routine), owner_->aliveToken()); }

void Component::stopRoutine(RoutineHandle handle) { engine().routines().stop(handle); }

}  // namespace engine
