/*
 * Owns the root objects of a scene and decides when they go live. A root added before Activate is
 * not active, because its RefreshActive asks whether the scene is loaded; afterwards AddRoot wakes
 * it at once. InsertRoot and TakeRoot only move ownership and leave the active state to their
 * callers.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

Scene::~Scene() {
    // Teardown without callbacks: the engine clears scenes with callbacks before it goes.
    roots_.clear();
}

SceneObject& Scene::AddRoot(std::unique_ptr<SceneObject> root) {
    SceneObject& ref = *root;
    InsertRoot(std::move(root), roots_.size());
    ref.RefreshActive();
    return ref;
}

SceneObject& Scene::CreateRoot(std::string name) { return AddRoot(SceneObject::Create(std::move(name))); }

void Scene::InsertRoot(std::unique_ptr<SceneObject> root, std::size_t index) {
    root->parent_ = nullptr;
    root->scene_ = this;
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(std::min(index, roots_.size())), std::move(root));
}

std::unique_ptr<SceneObject> Scene::TakeRoot(SceneObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    roots_.erase(it);
    out->scene_ = nullptr;
    return out;
}

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->Name() == name) return r.get();
    return nullptr;
}

SceneObject* Scene::FindPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // A path without a slash is taken whole as the root's name; "A/B/C" finds root A and asks it
    // for "B/C".
    SceneObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->FindPath(path.substr(slash + 1));
}

void Scene::Activate() {
    // Set before the roots refresh, since they read it through IsLive and would otherwise stay
    // inactive.
    loaded_ = true;
    // A snapshot: creation callbacks may move roots to the persistent scene or add new ones.
    std::vector<Ref<SceneObject>> roots;
    for (auto& r : roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (r && r->GetScene() == this) r->RefreshActive();
    // Roots added by those callbacks.
    for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->RefreshActive();
}

void Scene::Clear() {
    // Each DestroyNow has to take its object out of roots_, or the loop below would not end.
    Engine& engine = Engine::Current();
    while (!roots_.empty()) engine.DestroyNow(*roots_.back());
    loaded_ = false;
}

}  // namespace engine
