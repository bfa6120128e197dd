// A loaded scene: owns its objects, runs their components' life cycle, answers lookups and
// copies templates. Scene-wide lookups see only objects active in the hierarchy.
#pragma once
#include "engine/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

/// A template: a named factory that builds a fresh object tree in a scene.
struct Prefab {
    std::string name;
    std::function<GameObject&(Scene&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }

    GameObject& create(std::string name, GameObject* parent = nullptr);
    /// Copies a template at its own position.
    GameObject& instantiate(const Prefab& prefab);
    GameObject& instantiate(const Prefab& prefab, Vec3 position, Vec3 eulerAngles);
    /// Copies a template under a parent, keeping its world placement or its local one.
    GameObject& instantiate(const Prefab& prefab, Transform& parent, bool worldPositionStays);
    /// Destroys the object and everything below it at the end of the frame, or after a delay
    /// of game time.
    void destroy(GameObject& object, float delaySeconds = 0);

    GameObject* find(const std::string& name) const;
    GameObject* findWithTag(const std::string& tag) const;
    void findGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// Looks an object up by id; null once destroyed.
    GameObject* byId(unsigned long long id) const;

    // Frame steps, called by the Engine in this order.
    void flushAwake();
    void runUpdates();
    void collectDestroyed();

    /// Destroys every root object not kept across scenes and takes the next scene's name.
    void beginLoad(std::string nextName);

private:
    void registerComponent(Component& c);
    /// Puts an awoken component on the update list.
    void enlist(Component& c);
    /// The update order: execution order, then creation.
    static bool updatesEarlier(const Component* a, const Component* b);
    void onActivated(GameObject& obj);
    void onDeactivated(GameObject& obj);
    void destroyNow(GameObject& obj);

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> pendingAwake_;
    std::vector<Component*> updateList_;
    std::vector<Component*> toAdd_;
    // The walk of runUpdates, which enlist may lengthen while it runs.
    bool updating_ = false;
    size_t updatingIndex_ = 0, updatingEnd_ = 0;
    unsigned long long updatingSequenceLimit_ = 0;  // components made before the walk began
    struct Doomed {
        GameObject* object;
        double at;
    };
    std::vector<Doomed> doomed_;
    bool anyDestroyed_ = false;
    unsigned long long nextSequence_ = 1;

    friend class GameObject;
};

}  // namespace engine
