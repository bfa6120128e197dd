/*
 * Owns the game objects and drives their components through awake, enable, start, update, disable
 * and destroy. New components wait in pendingAwake_ until flushAwake() or onActivated() wakes
 * them, which also enlists them for runUpdates(). Destruction has two steps: destroyNow() runs the
 * callbacks and sets flags, and collectDestroyed() later frees the memory. In between, the lists
 * still hold destroyed entries, so the code that walks them tests destroyed_ first. The awoken_,
 * enabledCalled_ and started_ flags are set before their callbacks, so a callback that re-enters
 * the scene doesn't trigger itself again.
 */
#include "engine/Scene.h"

#include "engine/Engine.h"

#include <algorithm>

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() {
    // Tell components in creation order, then free everything at once.
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform_.parent()) destroyNow(*o);
}

GameObject& Scene::create(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), engine_.nextObjectId()));
    GameObject& obj = *objects_.back();
    if (parent) obj.transform_.setParent(&parent->transform_, false);
    return obj;
}

GameObject& Scene::instantiate(const Prefab& prefab) {
    GameObject& obj = prefab.build(*this);
    flushAwake();
    return obj;
}

// The pose is set before flushAwake(), so awake() and onEnable() already see the final position
// and rotation.
GameObject& Scene::instantiate(const Prefab& prefab, Vec3 position, Vec3 eulerAngles) {
    GameObject& obj = prefab.build(*this);
    obj.transform_.setPosition(position);
    obj.transform_.setEulerAngles(eulerAngles);
    flushAwake();
    return obj;
}

// Parented before waking, because an inactive parent must hold back awake() until it is activated.
GameObject& Scene::instantiate(const Prefab& prefab, Transform& parent, bool worldPositionStays) {
    GameObject& obj = prefab.build(*this);
    obj.transform_.setParent(&parent, worldPositionStays);
    flushAwake();
    return obj;
}

// Only schedules: the object stays usable until collectDestroyed() finds its time reached. A
// negative delay counts as zero, and a delay of 2 asked for at time 10 falls due at 12.
void Scene::destroy(GameObject& object, float delaySeconds) {
    if (object.destroyed_) return;
    doomed_.push_back({&object, engine_.time().timePrecise() + std::max(0.0f, delaySeconds)});
}

GameObject* Scene::find(const std::string& name) const {
    for (auto& o : objects_)
        if (o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void Scene::findGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) const {
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
}

GameObject* Scene::byId(unsigned long long id) const {
    // A destroyed object stays in the list until collectDestroyed(), so a matching id alone
    // doesn't mean it is alive.
    for (auto& o : objects_)
        if (o->id_ == id) return o->destroyed_ ? nullptr : o.get();
    return nullptr;
}

void Scene::registerComponent(Component& c) {
    c.sequence_ = nextSequence_++;
    pendingAwake_.push_back(&c);
}

// Lower execution order first, then creation order: order -1 with sequence 9 comes before order 0
// with sequence 2. Sequence numbers are unique, so no two components tie, and enlist() can rely on
// the same order for its binary search.
bool Scene::updatesEarlier(const Component* a, const Component* b) {
    const int oa = a->executionOrder(), ob = b->executionOrder();
    return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
}

void Scene::enlist(Component& c) {
    // Only awoken components are walked each frame: the many on objects never shown yet stay
    // out. One that existed when this frame's updates began takes its place at once, so it is
    // updated this frame when its turn is still to come, as if it had been listed all along.
    if (!updating_ || c.sequence_ >= updatingSequenceLimit_) {
        toAdd_.push_back(&c);
        return;
    }
    const auto at = std::lower_bound(updateList_.begin(), updateList_.end(), &c, updatesEarlier);
    const size_t position = static_cast<size_t>(at - updateList_.begin());
    updateList_.insert(at, &c);
    ++updatingEnd_;
    // Inserting at or before the current slot pushes the running component one further. With index
    // 5 and an insert at 3 it now sits at 6; without this step the loop would update it a second
    // time. The inserted one is then already passed and waits for the next frame.
    if (position <= updatingIndex_) ++updatingIndex_;
}

void Scene::onActivated(GameObject& obj) {
    // Indexed, with the size read each time round, because the callbacks may add components to the
    // object.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            enlist(c);
            c.awake();
        }
        if (c.enabled_ && !c.enabledCalled_) {
            c.enabledCalled_ = true;
            c.onEnable();
        }
    }
}

void Scene::onDeactivated(GameObject& obj) {
    for (auto& c : obj.components_)
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
}

// awake() may register more components, and the index loop picks them up in the same pass. Those
// on inactive objects are dropped from the list here and woken by onActivated() instead.
void Scene::flushAwake() {
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i];
        if (c->destroyed_ || c->awoken_ || !c->owner_->activeInHierarchy()) continue;
        c->awoken_ = true;
        enlist(*c);
        c->awake();
        // Checked again because awake() may have disabled the component or deactivated its object.
        if (c->enabled_ && !c->enabledCalled_ && c->owner_->activeInHierarchy()) {
            c->enabledCalled_ = true;
            c->onEnable();
        }
    }
    pendingAwake_.clear();
}

void Scene::runUpdates() {
    if (!toAdd_.empty()) {
        updateList_.insert(updateList_.end(), toAdd_.begin(), toAdd_.end());
        toAdd_.clear();
        std::stable_sort(updateList_.begin(), updateList_.end(), updatesEarlier);
    }
    bool idle = false;
    updating_ = true;
    updatingSequenceLimit_ = nextSequence_;
    // Index and end are members so that enlist() can shift them when it inserts in mid-loop;
    // iterators would be invalidated by that insert.
    for (updatingIndex_ = 0, updatingEnd_ = updateList_.size(); updatingIndex_ < updatingEnd_; ++updatingIndex_) {
        Component* c = updateList_[updatingIndex_];
        if (c->destroyed_ || !c->awoken_ || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;
        if (!c->started_) {
            c->started_ = true;
            c->start();
            // start() may have destroyed or disabled the component, which must then get no
            // update().
            if (c->destroyed_ || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;
        }
        c->update();
        // Only noted here; erasing inside the loop would shift the entries still to come.
        idle = idle || c->updatesNothing_;
    }
    updating_ = false;
    // Most components (pictures, texts, colliders) have nothing to do per frame, and walking
    // past them is most of the walk; they are started by now, so they leave the list.
    if (idle) std::erase_if(updateList_, [](const Component* c) { return c->updatesNothing_; });
}

void Scene::destroyNow(GameObject& obj) {
    if (obj.destroyed_) return;
    // Children first, so a component's onDestroy still sees its parent.
    while (!obj.transform_.children_.empty()) destroyNow(obj.transform_.children_.back()->gameObject());
    // Read before any flag changes, since destroying the object alters its active state.
    bool wasActive = obj.activeInHierarchy();
    for (auto& c : obj.components_) {
        if (wasActive && c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
        // A component that was never woken gets no onDestroy().
        if (c->awoken_) c->onDestroy();
        c->destroyed_ = true;
    }
    obj.destroyed_ = true;
    obj.refreshActiveInHierarchy();
    obj.alive_.reset();
    obj.transform_.setParent(nullptr, false);
    anyDestroyed_ = true;
}

void Scene::collectDestroyed() {
    if (!doomed_.empty()) {
        const double now = engine_.time().timePrecise();
        // Index loop: onDestroy may schedule more.
        for (size_t i = 0; i < doomed_.size();) {
            if (doomed_[i].at <= now + 1e-9) {
                GameObject* o = doomed_[i].object;
                // Removed before destroyNow(), whose callbacks may append to doomed_ and move its
                // storage. The next entry slides into slot i, so i stays; an entry appended with
                // no delay is handled in this same loop.
                doomed_.erase(doomed_.begin() + static_cast<long>(i));
                destroyNow(*o);
            } else {
                ++i;
            }
        }
    }
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    auto dead = [](const Component* c) { return c->destroyed_; };
    // The lists of plain pointers are purged first, as their tests read the components and objects
    // that the last line frees.
    std::erase_if(updateList_, dead);
    std::erase_if(toAdd_, dead);
    std::erase_if(pendingAwake_, dead);
    std::erase_if(doomed_, [](const Doomed& d) { return d.object->destroyed_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

void Scene::beginLoad(std::string nextName) {
    // A scene change keeps the same object store: everything not kept goes, then the next
    // scene's builder fills it again.
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->transform_.parent() && !o->keepAcrossScenes_) destroyNow(*o);
    // Cancels timed destruction still pending on kept objects, so collectDestroyed() only frees
    // what was just destroyed.
    doomed_.clear();
    collectDestroyed();
    name_ = std::move(nextName);
}

}  // namespace engine
