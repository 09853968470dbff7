#pragma once
// The engine: owns the scenes and every engine service, and runs one frame per Step(dt).
// Frame order: posted calls -> input -> component updates -> routines -> trigger contacts
// -> end-of-frame destroys and scene switches -> render.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ComponentList.h"
#include "engine/Dispatcher.h"
#include "engine/Input.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

class Physics2D;
class PointerInput;
class SceneManager;
class Resources;
class SettingsStore;
class CredentialStore;
class AudioSystem;
class Application;
class Random;
class Renderer;

struct EngineConfig {
    std::filesystem::path dataDir;    // user data folder (settings, credentials, records)
    std::filesystem::path assetsDir;  // CSV tables, atlases, sounds
    std::uint64_t seed = 1;           // seed of the shared random generator
    bool headless = true;
};

class Engine {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;

    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run. Game code reaches the services through it.
    // Inline: components ask for it every frame.
    static Engine& Current() {
        if (!current_) [[unlikely]]
            NoEngine();
        return *current_;
    }
    static bool HasCurrent() { return current_ != nullptr; }

    // One frame of `dt` real seconds (scaled by the time scale for game time).
    void Step(double dt = kFixedStep);

    const EngineConfig& Config() const { return config_; }
    TimeState& Clock() { return time_; }
    RoutineScheduler& Routines() { return routines_; }
    Dispatcher& Dispatch() { return dispatcher_; }
    Input& Keys() { return input_; }
    Physics2D& Physics() { return *physics_; }
    PointerInput& Pointer() { return *pointer_; }
    SceneManager& Scenes() { return *scenes_; }
    Resources& Res() { return *resources_; }
    SettingsStore& Settings() { return *settings_; }
    CredentialStore& Credentials() { return *credentials_; }
    AudioSystem& Audio() { return *audio_; }
    Application& App() { return *app_; }
    Random& Rand() { return *random_; }
    void SetRenderer(Renderer* renderer);
    // Whether anything may draw this engine: a window's engine, or a headless one that was given a
    // renderer (a driven run in a window). Work whose only effect is a picture is skipped when not.
    bool Drawn() const { return !config_.headless || everDrawn_; }
    Renderer* GetRenderer() const { return renderer_; }

    // Scenes: the loaded ones, and the scene of objects that survive scene changes.
    Scene& CreateScene(std::string name);
    void UnloadScene(Scene& scene);
    Scene& PersistentScene() { return *persistent_; }
    std::vector<Scene*> LoadedScenes() const;
    Scene* ActiveScene() const { return active_; }
    void SetActiveScene(Scene* scene) { active_ = scene; }
    // Moves the root of this object into the persistent scene.
    void MarkSurvive(SceneObject& object);

    // Lookups over every loaded scene.
    SceneObject* FindObject(std::string_view nameOrPath) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : LoadedScenes())
            for (auto& root : s->Roots())
                if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : LoadedScenes())
            for (auto& root : s->Roots()) root->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }

    // Deferred destruction, done at the end of the frame.
    void QueueDestroy(SceneObject& object);
    void QueueDestroy(Component& component);
    // Destroys at once; for scene unloads and teardown, never from inside a callback of the object.
    void DestroyNow(SceneObject& object);

    // Lifecycle plumbing used by SceneObject and Component.
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c, bool stopRoutines);
    void ForgetComponent(Component& c);

    // Sends the application pause / quit callbacks to every live component.
    void BroadcastApplicationPause(bool pause);
    void BroadcastApplicationQuit();

private:
    [[noreturn]] static void NoEngine();
    static inline Engine* current_ = nullptr;  // the engine of the main thread

    void RunStarts();
    void RunUpdates();
    // One per-frame hook on every started, enabled member of list; a member whose hook is the
    // empty one of the base class leaves the list.
    // `idle`, when given, is the mark of components that asked to be passed over for now.
    void RunHook(ComponentList& list, void (Component::*hook)(), bool Component::*empty, bool Component::*idle);
    void RunDestroys();

    EngineConfig config_;
    TimeState time_;
    RoutineScheduler routines_;
    Dispatcher dispatcher_;
    Input input_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<PointerInput> pointer_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<CredentialStore> credentials_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<Random> random_;
    Renderer* renderer_ = nullptr;
    bool everDrawn_ = false;

    std::vector<std::unique_ptr<Scene>> sceneList_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;

    ComponentList enabled_;  // in the order they were enabled
    ComponentList updaters_;
    ComponentList lateUpdaters_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    Engine* previous_ = nullptr;
};

}  // namespace engine
