/*
 * Loads scenes by name through registered builders, either at once or spread over frames.
 * LoadAsync queues a request, and Tick moves the front one through its stages: build first, then
 * mark it ready. EndOfFrame makes the swap when that load is ready and its activation allowed.
 * Both ways end in SwapTo, which unloads the other scenes before it activates the new one.
 */
#include "engine/SceneManager.h"

#include <stdexcept>

#include "engine/Engine.h"

namespace engine {

namespace {
// Where a held load waits: everything is built, only activation is missing.
constexpr float kBuiltProgress = 0.45f;
constexpr float kReadyProgress = 0.9f;
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) {
    if (!builder) throw std::invalid_argument("scene \"" + name + "\" has no builder");
    if (builders_.count(name)) throw std::logic_error("scene \"" + name + "\" is registered twice");
    builders_.emplace(std::move(name), std::move(builder));
}

const SceneManager::SceneBuilder& SceneManager::BuilderOf(std::string_view name) const {
    auto it = builders_.find(name);
    if (it == builders_.end()) throw std::invalid_argument("no scene named \"" + std::string(name) + "\" is registered");
    return it->second;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadAsync(std::string name) {
    // Called just for its check: an unknown name throws here, at the caller, and not later in
    // Tick.
    BuilderOf(name);
    auto op = std::make_shared<AsyncLoad>();
    op->sceneName = std::move(name);
    queue_.push_back(Pending{op, engine_.Clock().frameCount});
    return op;
}

Scene& SceneManager::Build(const std::string& name) {
    const SceneBuilder builder = BuilderOf(name);  // a copy: the builder may register scenes
    Scene& scene = engine_.CreateScene(name);
    try {
        builder(scene);
    } catch (...) {
        engine_.UnloadScene(scene);
        throw;
    }
    return scene;
}

void SceneManager::LoadNow(std::string name) { SwapTo(Build(name)); }

Scene* SceneManager::Active() const { return engine_.ActiveScene(); }

void SceneManager::Tick() {
    if (queue_.empty()) return;
    Pending& p = queue_.front();
    // The request's own frame does no work, so a caller sees progress start at 0.
    if (p.requestFrame == engine_.Clock().frameCount) return;
    // With one Tick per frame, a request made in frame 5 builds in frame 6 (progress 0.45) and is
    // ready in frame 7 (0.9), whose EndOfFrame can already swap.
    if (p.stage == 0) {
        std::shared_ptr<AsyncLoad> op = p.op;
        try {
            Scene& scene = Build(op->sceneName);
            queue_.front().scene = &scene;
        } catch (...) {
            // A failed load leaves the queue so that the next one can advance; its isDone stays
            // false.
            queue_.pop_front();
            throw;
        }
        queue_.front().stage = 1;
        op->progress = kBuiltProgress;
    } else if (p.stage == 1) {
        p.stage = 2;
        p.op->progress = kReadyProgress;
    }
}

void SceneManager::EndOfFrame() {
    if (queue_.empty() || queue_.front().stage != 2 || !queue_.front().op->allowActivation) return;
    // Taken off the queue before the swap, so callbacks run by it no longer see this load in
    // Loading(). isDone is set after the swap, when the scene is already active.
    Pending p = std::move(queue_.front());
    queue_.pop_front();
    SwapTo(*p.scene);
    p.op->progress = 1;
    p.op->isDone = true;
}

void SceneManager::SwapTo(Scene& incoming) {
    for (Scene* old : engine_.LoadedScenes())
        if (old != &engine_.PersistentScene() && old != &incoming) engine_.UnloadScene(*old);
    // Every object of the new scene wakes here; their Start calls come in the next frame's pass.
    incoming.Activate();
    engine_.SetActiveScene(&incoming);
}

}  // namespace engine
