// One component of a type per process: the first one made (or found) stays for good, later
// ones destroy themselves as they wake.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <string>

template <class T>
class GenericSingletonClass : public engine::Component {
public:
    static inline T* instance = nullptr;

    /// The one instance: the component already there, else one found in `scene`, else a new
    /// object named after the type carrying a fresh one.
    static T* Instance(engine::Scene& scene, const std::string& typeName) {
        if (instance) return instance;
        if (T* found = scene.findObjectOfType<T>(true)) {
            instance = found;
            return instance;
        }
        engine::GameObject& o = scene.create(typeName);
        T& t = o.addComponent<T>();
        if (!instance) instance = &t;
        return instance;
    }

protected:
    void awake() override {
        gameObject().setKeepAcrossScenes(true);
        if (instance && instance != static_cast<T*>(this)) {
            scene().destroy(gameObject());
            return;
        }
        instance = static_cast<T*>(this);
    }
    void onDestroy() override {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }
};
