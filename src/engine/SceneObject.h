#pragma once
// A named object of a scene: one transform, any number of components, ordered children.
// A parent owns its children; a scene owns its root objects.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Ref.h"
#include "engine/Transform.h"

namespace engine {

class Component;
class Scene;

class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;

    // A detached object: its components wake up when it is placed in a loaded scene.
    static std::unique_ptr<SceneObject> Create(std::string name);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        ++layerChanges_;
    }
    // Counts every change of any object's layer, so a pass that groups by layer can tell at a
    // glance that none changed.
    static std::uint64_t LayerChanges() { return layerChanges_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    // Hierarchy.
    SceneObject* Parent() const { return parent_; }
    SceneObject& Root();
    Scene* GetScene() const;
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    SceneObject* FindChild(std::string_view name) const;
    SceneObject* FindPath(std::string_view path) const;  // "a/b/c" below this object
    SceneObject& AddChild(std::unique_ptr<SceneObject> child, bool keepWorld = false);
    SceneObject& CreateChild(std::string name);
    // Moves this object under another parent (or to the root of its scene with nullptr).
    void SetParent(SceneObject* parent, bool keepWorld = true);
    bool IsChildOf(const SceneObject& ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0) - 1); }

    // Components.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c));
        return ref;
    }
    // The first component of type T. Hot paths ask the same objects for the same types every
    // frame (what a collider belongs to), so each answer is kept until a component comes or goes.
    template <typename T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups_)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        lookups_.push_back({type, found});
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && IsLive()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && IsLive()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Destroys this object (and its children) at the end of the frame.
    void Destroy();
    bool IsPendingDestroy() const { return destroyPending_; }

    // In a loaded scene (not a detached template under construction).
    bool IsLive() const;

private:
    friend class Scene;
    friend class Engine;
    friend class Component;

    void AttachComponent(std::unique_ptr<Component> c);
    void RefreshActive();
    void SetHierarchyActive(bool active);
    std::unique_ptr<SceneObject> Detach();

    // What every frame reads comes first and together: the chain checks read the parent and
    // the transform, the contact pass the layer.
    int layer_ = 0;
    static inline std::uint64_t layerChanges_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    SceneObject* parent_ = nullptr;
    Transform transform_{*this};
    std::string name_;
    std::string tag_ = "Untagged";
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // Answers of GetComponent by type (an empty answer too); cleared whenever components_ changes.
    struct Lookup {
        const std::type_info* type;
        void* found;
    };
    mutable std::vector<Lookup> lookups_;
};

}  // namespace engine
