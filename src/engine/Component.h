#pragma once
// Base of every behaviour attached to a scene object. Lifecycle, in order:
// Awake (created) -> OnEnable -> Start (before the first Update) -> Update each frame
// -> OnDisable -> OnDestroy. Deactivating the object disables its components and stops their routines.
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider2D;
struct PointerEvent;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabledState_; }

    template <typename T>
    T* GetComponent() const;

    // Starts a routine owned by this component; it runs to its first wait at once.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId& id);  // clears the handle too
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // Destroys this component at the end of the frame.
    void Destroy();

    // Trigger contact (the other collider began to overlap one of this object's colliders).
    virtual void OnTriggerEnter(Collider2D& /*other*/) {}
    // Pointer events routed to this object (UI element or world collider).
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnDrag(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    virtual void OnPointerClick(const PointerEvent& /*e*/) {}
    // Application focus: pause is true when the application goes to the background.
    virtual void OnApplicationPause(bool /*pause*/) {}
    virtual void OnApplicationQuit() {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Not overridden, these tell the engine to stop calling them (until the component is enabled
    // again), so frames do not pay for the many components that never update.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    // An Update that found nothing to do may say so: the engine then stops calling Update (not
    // LateUpdate) until the component clears the mark, is enabled again, or the engine
    // gets a renderer (what an engine that draws nothing skips may matter then).
    void SetUpdateIdle(bool idle) { updateIdle_ = idle; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* owner_ = nullptr;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    bool updateIdle_ = false;
    bool enabled_ = true;
    bool enabledState_ = false;  // OnEnable was called and OnDisable not yet
    bool awoken_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    std::size_t updateSlot_ = static_cast<std::size_t>(-1);  // among the enabled components
    std::size_t updaterSlot_ = static_cast<std::size_t>(-1);
    std::size_t lateUpdaterSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine

#include "engine/SceneObject.h"

namespace engine {
template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
}  // namespace engine
