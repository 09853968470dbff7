#pragma once
// A component that is the one reachable instance of its kind. Asking for Instance() before one
// exists finds one in the loaded scenes or creates a hidden holder object that survives scene changes.
#include <string>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Engine.h"

template <typename T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (!_instance) _instance = engine::Engine::Current().FindObjectOfType<T>();
        if (!_instance) {
            auto& holder = engine::Engine::Current().PersistentScene().CreateRoot(HolderName());
            holder.AddComponent<T>();  // its Awake takes itself as the instance
        }
        return _instance.Get();
    }
    static bool HasInstance() { return static_cast<bool>(_instance); }
    // False on a duplicate whose object is being destroyed; derived Awake steps check it.
    bool IsTheInstance() const { return _instance.Get() == this; }

protected:
    void Awake() override {
        engine::Engine::Current().MarkSurvive(Owner());
        if (_instance && _instance.Get() != this) {
            Owner().Destroy();
            return;
        }
        _instance = static_cast<T*>(this);
    }

private:
    static std::string HolderName() {
        std::string n = typeid(T).name();
        // Strip the length prefix of mangled names ("14SceneController").
        std::size_t i = 0;
        while (i < n.size() && n[i] >= '0' && n[i] <= '9') ++i;
        return n.substr(i);
    }

    static inline engine::Ref<T> _instance;
};
