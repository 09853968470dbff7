#pragma once
// Scenes registered by name as builder functions, loaded in the background with held activation.
namespace engine {
class Engine;
class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}
    // Advances running loads (after the routines of a frame).
    void Tick();
    // Applies a scene switch whose activation was allowed (after end-of-frame destroys).
    void EndOfFrame();
private:
    Engine& engine_;
};
}  // namespace engine
