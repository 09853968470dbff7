#pragma once
// Scenes registered by name as builder functions, loaded in the background with held activation.
// A load replaces every loaded scene except the one of objects that survive scene changes.
// Unknown scene names throw std::invalid_argument.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class Scene;

// A running background load. The builder runs over the frames after the request and progress
// rises to 0.9, where it waits until allowActivation is true; at the end of that frame the old
// scenes are unloaded, the new one turns live and active, progress becomes 1 and isDone true.
class AsyncLoad {
public:
    std::string sceneName;
    float progress = 0;
    bool allowActivation = true;
    bool isDone = false;
};

class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // A name can be registered once.
    void Register(std::string name, SceneBuilder builder);
    bool Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

    // Loads wait in order of request; only the first advances.
    std::shared_ptr<AsyncLoad> LoadAsync(std::string name);
    // Builds, swaps and activates at once: for the first scene and tests, never from a callback
    // of an object that the swap would destroy.
    void LoadNow(std::string name);
    Scene* Active() const;
    bool Loading() const { return !queue_.empty(); }

    // Advances running loads (after the routines of a frame).
    void Tick();
    // Applies a scene switch whose activation was allowed (after end-of-frame destroys).
    void EndOfFrame();

private:
    struct Pending {
        std::shared_ptr<AsyncLoad> op;
        std::uint64_t requestFrame = 0;
        Scene* scene = nullptr;  // built, not yet loaded
        int stage = 0;
    };

    const SceneBuilder& BuilderOf(std::string_view name) const;
    Scene& Build(const std::string& name);
    void SwapTo(Scene& incoming);

    Engine& engine_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::deque<Pending> queue_;
};

}  // namespace engine
