/*
 * Drives one frame of the engine and moves components and objects through their lives.
 * ActivateComponent puts an enabled component in the update lists and queues its Start; Step then
 * runs starts, per-frame hooks, scene work and destroys in a fixed order. Destruction is normally
 * queued and carried out late in the step, so callbacks can request it while lists are being
 * walked. Queues hold Ref handles, which are tested before use because a callback may have
 * destroyed the target.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/AudioSystem.h"
#include "engine/Component.h"
#include "engine/CredentialStore.h"
#include "engine/Paths.h"
#include "engine/Physics2D.h"
#include "engine/PointerInput.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/AudioClip.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"

namespace engine {

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      enabled_(&Component::updateSlot_),
      updaters_(&Component::updaterSlot_),
      lateUpdaters_(&Component::lateUpdaterSlot_) {
    // The folders must be settled before the services below are built from them.
    if (config_.dataDir.empty()) config_.dataDir = Paths::DefaultDataDir();
    if (config_.assetsDir.empty()) config_.assetsDir = Paths::DefaultAssetsDir();
    // Engines can nest: the one that was current is remembered here and put back by the
    // destructor.
    previous_ = current_;
    current_ = this;
    physics_ = std::make_unique<Physics2D>();
    pointer_ = std::make_unique<PointerInput>();
    scenes_ = std::make_unique<SceneManager>(*this);
    resources_ = std::make_unique<Resources>(config_.assetsDir);
    settings_ = std::make_unique<SettingsStore>(config_.dataDir / "settings.json");
    credentials_ = std::make_unique<CredentialStore>(config_.dataDir / "credentials.json");
    audio_ = std::make_unique<AudioSystem>();
    // A headless run never hears its sounds: it reads their lengths and decodes one only if a
    // real device is given to it and plays it.
    resources_->SetDecodeOnFirstPlay(config_.headless);
    // The callback uses resources_, which is declared before audio_ and so is destroyed after it.
    audio_->SetDecoder([this](const std::shared_ptr<const AudioClip>& clip) { return resources_->Decoded(clip); });
    app_ = std::make_unique<Application>(config_.dataDir);
    random_ = std::make_unique<Random>(config_.seed);
    // The persistent scene stays last in sceneList_; CreateScene relies on that.
    sceneList_.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
    persistent_ = sceneList_.back().get();
    persistent_->Activate();
}

Engine::~Engine() {
    // Callbacks run during teardown must reach this engine through Current(), even if another one
    // is current by now.
    current_ = this;
    // Objects go first, with their callbacks, while every service still exists.
    for (auto it = sceneList_.rbegin(); it != sceneList_.rend(); ++it) (*it)->Clear();
    sceneList_.clear();
    pendingStart_.clear();
    enabled_.Clear();
    updaters_.Clear();
    lateUpdaters_.Clear();
    current_ = previous_;
}

void Engine::NoEngine() { throw std::logic_error("no engine is running"); }

void Engine::Step(double dt) {
    time_.frameCount++;
    time_.unscaledDeltaTime = dt;
    // Only game time is scaled: with dt 0.02 and timeScale 0.5, deltaTime is 0.01 while
    // unscaledDeltaTime stays 0.02.
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;

    dispatcher_.RunDue();
    input_.BeginFrame();
    pointer_->Dispatch();
    RunStarts();
    RunUpdates();
    routines_.Tick(time_.frameCount, time_.deltaTime, time_.unscaledDeltaTime);
    scenes_->Tick();
    RunHook(lateUpdaters_, &Component::LateUpdate, &Component::noLateUpdate_, nullptr);
    physics_->ContactPass();
    RunDestroys();
    scenes_->EndOfFrame();
    audio_->Update(dt);
    if (renderer_) renderer_->Render(*this);
}

// Repeats until the queue is empty, so a component enabled by another's Start is started in the
// same frame. One that is disabled when its turn comes is dropped unstarted; ActivateComponent
// queues it again at its next enabling.
void Engine::RunStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (c && !c->started_ && c->enabledState_) {
                c->started_ = true;
                c->Start();
            }
        }
    }
}

void Engine::RunUpdates() {
    RunHook(updaters_, &Component::Update, &Component::noUpdate_, &Component::updateIdle_);
    enabled_.Compact();
}

void Engine::SetRenderer(Renderer* renderer) {
    renderer_ = renderer;
    if (!renderer || everDrawn_) return;
    // Never reset, so Drawn() stays true even after the renderer is taken away.
    everDrawn_ = true;
    // What a component skipped as only drawn is drawn from now on.
    for (std::size_t i = 0, n = updaters_.Size(); i < n; ++i)
        if (Component* c = updaters_.At(i)) c->updateIdle_ = false;
}

void Engine::RunHook(ComponentList& list, void (Component::*hook)(), bool Component::*empty,
                     bool Component::*idle) {
    // Components enabled during this walk have not started and wait for the next frame.
    for (std::size_t i = 0, n = list.Size(); i < n; ++i) {
        Component* c = list.At(i);
        if (!c || !c->started_ || !c->enabledState_ || (idle && c->*idle)) continue;
        (c->*hook)();
        // Still in the list means still alive: a component destroyed in its hook leaves first.
        if (list.At(i) == c && c->*empty) list.Remove(*c);
    }
    list.Compact();
}

// Awake runs once, on the first activation under an active owner, even if the component itself is
// disabled.
void Engine::ActivateComponent(Component& c) {
    SceneObject& owner = *c.owner_;
    if (!owner.activeInHierarchy_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Checked after Awake, which may have disabled the component, deactivated its owner or queued
    // its destruction.
    if (!c.enabled_ || c.enabledState_ || !owner.activeInHierarchy_ || c.destroyPending_) return;
    c.enabledState_ = true;
    c.updateIdle_ = false;
    enabled_.Add(c);
    // A hook already found to be the empty one keeps the component off that list when it is
    // enabled again.
    if (!c.noUpdate_) updaters_.Add(c);
    if (!c.noLateUpdate_) lateUpdaters_.Add(c);
    c.OnEnable();
    if (!c.started_) pendingStart_.emplace_back(&c);
}

void Engine::DeactivateComponent(Component& c, bool stopRoutines) {
    if (c.enabledState_) {
        // Cleared before OnDisable, so a nested deactivation from that callback does not call it
        // twice.
        c.enabledState_ = false;
        enabled_.Remove(c);
        updaters_.Remove(c);
        lateUpdaters_.Remove(c);
        c.OnDisable();
    }
    // Outside the block above, because a disabled component may still have routines.
    if (stopRoutines) routines_.StopAllOf(&c);
}

void Engine::ForgetComponent(Component& c) {
    enabled_.Remove(c);
    updaters_.Remove(c);
    lateUpdaters_.Remove(c);
    routines_.StopAllOf(&c);
}

Scene& Engine::CreateScene(std::string name) {
    // Inserts before the persistent scene: [A, P] becomes [A, B, P], and the new scene is at index
    // 3 - 2 = 1.
    sceneList_.insert(sceneList_.end() - 1, std::make_unique<Scene>(std::move(name)));
    return *sceneList_[sceneList_.size() - 2];
}

void Engine::UnloadScene(Scene& scene) {
    if (&scene == persistent_) return;
    scene.Clear();
    if (active_ == &scene) active_ = nullptr;
    std::erase_if(sceneList_, [&](auto& s) { return s.get() == &scene; });
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : sceneList_)
        if (s->Loaded()) out.push_back(s.get());
    return out;
}

void Engine::MarkSurvive(SceneObject& object) {
    // Marking a child carries its whole tree along, since only a root can change scene.
    SceneObject& root = object.Root();
    if (!root.scene_ || root.scene_ == persistent_) return;
    persistent_->AddRoot(root.scene_->TakeRoot(root));
}

SceneObject* Engine::FindObject(std::string_view nameOrPath) const {
    for (Scene* s : LoadedScenes()) {
        if (nameOrPath.find('/') != std::string_view::npos) {
            if (SceneObject* o = s->FindPath(nameOrPath); o && o->ActiveInHierarchy()) return o;
            continue;
        }
        // Depth-first by name over active objects, as a scene-wide find does.
        std::vector<SceneObject*> stack;
        // Pushed in reverse, so the first root is popped first.
        for (auto it = s->Roots().rbegin(); it != s->Roots().rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            // Skips the whole subtree, as its children are never pushed.
            if (!o->ActiveInHierarchy()) continue;
            if (o->Name() == nameOrPath) return o;
            for (std::size_t i = o->ChildCount(); i-- > 0;) stack.push_back(o->Child(i));
        }
    }
    return nullptr;
}

void Engine::QueueDestroy(SceneObject& object) {
    if (object.destroyPending_) return;
    // The flag keeps a second request from queuing the object twice, and stops ActivateComponent
    // from enabling a component marked the same way.
    object.destroyPending_ = true;
    destroyObjects_.emplace_back(&object);
}

void Engine::QueueDestroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyComponents_.emplace_back(&component);
}

namespace {
void TearDown(Engine& engine, SceneObject& o) {
    for (std::size_t i = 0; i < o.ChildCount(); ++i) TearDown(engine, *o.Child(i));
    for (auto& c : o.Components()) engine.DeactivateComponent(*c, true);
}
}  // namespace

void Engine::DestroyNow(SceneObject& object) {
    if (!object.Alive()) return;
    Ref<SceneObject> ref(&object);
    // Every component in the tree gets OnDisable before the first OnDestroy runs.
    TearDown(*this, object);
    // OnDestroy for every component that woke up, children first.
    std::vector<Component*> awake;
    object.GetComponentsInChildren<Component>(awake, true);
    std::reverse(awake.begin(), awake.end());
    for (Component* c : awake)
        if (c->awoken_) c->OnDestroy();
    // An OnDestroy callback may already have destroyed this object.
    if (!ref) return;
    std::unique_ptr<SceneObject> owned = object.Detach();
    owned.reset();
}

void Engine::RunDestroys() {
    // Destroys queued by callbacks in here are handled in the same frame; swapping each queue out
    // first keeps those additions from disturbing the batch being walked.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(destroyComponents_);
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            DeactivateComponent(*c, true);
            if (c->awoken_) c->OnDestroy();
            if (!ref) continue;
            SceneObject* owner = c->owner_;
            std::erase_if(owner->components_, [c](auto& p) { return p.get() == c; });
            owner->lookups_.clear();
        }
        std::vector<Ref<SceneObject>> objs;
        objs.swap(destroyObjects_);
        for (auto& ref : objs)
            if (SceneObject* o = ref.Get()) DestroyNow(*o);
    }
}

void Engine::BroadcastApplicationPause(bool pause) {
    // Works from a copy, since callbacks may change enabled_. A component disabled by an earlier
    // callback is still called; a destroyed one is skipped.
    std::vector<Ref<Component>> all;
    for (std::size_t i = 0; i < enabled_.Size(); ++i)
        if (Component* c = enabled_.At(i)) all.emplace_back(c);
    for (auto& ref : all)
        if (Component* c = ref.Get()) c->OnApplicationPause(pause);
}

void Engine::BroadcastApplicationQuit() {
    std::vector<Ref<Component>> all;
    for (std::size_t i = 0; i < enabled_.Size(); ++i)
        if (Component* c = enabled_.At(i)) all.emplace_back(c);
    for (auto& ref : all)
        if (Component* c = ref.Get()) c->OnApplicationQuit();
}

}  // namespace engine
