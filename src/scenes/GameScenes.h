#pragma once
// Registers the game's three scenes and its object templates with the engine.
namespace engine {
class Engine;
class SceneObject;
class Scene;
}  // namespace engine

class GameScenes {
public:
    static void RegisterAll(engine::Engine& engine);
    // The camera every scene has: "Main Camera" with colour grading.
    static void AddMainCamera(engine::Scene& scene);
};
