/*
 * Keeps the tree of scene objects: who owns an object, how it moves, and whether it is active. A
 * parent owns its children and a scene its roots; scene_ is set on roots alone, so GetScene climbs
 * up first. An object is active when its own flag is on and its parent is active or, for a root,
 * its scene is loaded. SetActive, AddChild and SetParent end in RefreshActive, which passes a
 * change down the tree through SetHierarchyActive.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
    MarkDead();
    lookups_.clear();
    components_.clear();
    children_.clear();
}

std::unique_ptr<SceneObject> SceneObject::Create(std::string name) {
    return std::make_unique<SceneObject>(std::move(name));
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

Scene* SceneObject::GetScene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

bool SceneObject::IsLive() const {
    Scene* s = GetScene();
    return s && s->Loaded();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : IsLive();
    SetHierarchyActive(parentActive && activeSelf_);
}

void SceneObject::SetHierarchyActive(bool active) {
    if (activeInHierarchy_ == active) return;
    // Stored before the callbacks, so that one which calls SetActive(false) runs a complete nested
    // pass, after which the check in the loop ends this one.
    activeInHierarchy_ = active;
    Engine& engine = Engine::Current();
    // Indices, not iterators: callbacks may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (active) {
            if (!activeInHierarchy_) return;  // a callback turned the object off again
            engine.ActivateComponent(*components_[i]);
        } else {
            engine.DeactivateComponent(*components_[i], true);
        }
    }
    // A copy of the list, since callbacks may add, destroy or move children during the walk; the
    // parent check skips those moved elsewhere. A child whose own flag is off stays inactive under
    // an active parent.
    std::vector<Ref<SceneObject>> children;
    children.reserve(children_.size());
    for (auto& c : children_) children.emplace_back(c.get());
    for (auto& c : children)
        if (c && c->parent_ == this) c->RefreshActive();
}

void SceneObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    lookups_.clear();
    // On an inactive object the component just waits; SetHierarchyActive activates it when the
    // object turns active.
    if (activeInHierarchy_) Engine::Current().ActivateComponent(ref);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

SceneObject* SceneObject::FindPath(std::string_view path) const {
    const SceneObject* o = this;
    while (o && !path.empty()) {
        const std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // An empty part stays on the same object, so "A//B" equals "A/B" and an empty path returns
        // this object.
        o = part.empty() ? o : o->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(o);
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child, bool keepWorld) {
    SceneObject& ref = *child;
    // Read before the parent link changes, as the new parent would alter the result. Unlike
    // SetParent, this keeps the position alone, not rotation or scale.
    const Vec3 world = child->transform_.Position();
    child->parent_ = this;
    child->scene_ = nullptr;
    child->transform_.MarkChanged();
    children_.push_back(std::move(child));
    if (keepWorld) ref.transform_.SetPosition(world);
    ref.RefreshActive();
    return ref;
}

SceneObject& SceneObject::CreateChild(std::string name) { return AddChild(Create(std::move(name))); }

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    // Ownership passes to the caller, and the object dies if the result is dropped. A root without
    // a scene gives null, because its owner is elsewhere. The active state is not touched here.
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [this](auto& c) { return c.get() == this; });
        self = std::move(*it);
        list.erase(it);
        parent_ = nullptr;
        transform_.MarkChanged();
    } else if (scene_) {
        self = scene_->TakeRoot(*this);
    }
    return self;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    // A move under itself or one of its own descendants would make the object own itself, so it is
    // ignored, like a move to the present parent.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
    // Fetched before Detach, which cuts the links that lead to the scene; the branch for a null
    // parent still needs it.
    Scene* scene = GetScene();
    if (!parent_ && !scene) return;  // a detached root is owned by its caller
    const Vec3 position = transform_.Position();
    const float rotation = transform_.WorldRotationZ();
    const Vec3 scale = transform_.LossyScale();
    std::unique_ptr<SceneObject> self = Detach();
    transform_.MarkChanged();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        scene->InsertRoot(std::move(self), scene->roots_.size());
    }
    if (keepWorld) {
        transform_.SetPosition(position);
        transform_.SetWorldRotationZ(rotation);
        const Vec3 ps = parent ? parent->transform_.LossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent of scale 2 gives local scale 3. On an axis where the
        // parent's scale is 0, the world value is used as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    // Comes last, so callbacks find the final place and transform. A move between two active
    // parents changes no state and therefore triggers none.
    RefreshActive();
}

int SceneObject::SiblingIndex() const {
    // A detached root has no list of siblings; the search through its own children cannot find it
    // and the result is 0.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list || list->empty()) return;
    const int from = SiblingIndex();
    // The index counts in the finished list: moving A to 2 in A, B, C, D first leaves B, C, D and
    // then gives B, C, A, D.
    const int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto item = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(item));
}

void SceneObject::Destroy() { Engine::Current().QueueDestroy(*this); }

}  // namespace engine
