#pragma once
// A set of root objects loaded together. Objects of a loaded scene are live: their components
// receive callbacks. The engine keeps one extra scene for objects that survive scene changes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SceneObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    bool Loaded() const { return loaded_; }

    // Takes a root object; in a loaded scene its components wake up now.
    SceneObject& AddRoot(std::unique_ptr<SceneObject> root);
    SceneObject& CreateRoot(std::string name);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    SceneObject* FindRoot(std::string_view name) const;
    // "Root/child/..." from the scene's roots.
    SceneObject* FindPath(std::string_view path) const;

    // Turns the scene live: every root object activates (Awake, OnEnable) in order.
    void Activate();
    // Destroys every object now, with their disable and destroy callbacks.
    void Clear();

private:
    friend class SceneObject;
    friend class Engine;

    std::unique_ptr<SceneObject> TakeRoot(SceneObject& root);
    void InsertRoot(std::unique_ptr<SceneObject> root, std::size_t index);

    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
