#pragma once
// The battle scene: its canvases, the tank area with the road, and the battle controllers.
namespace engine {
class Scene;
}

class MainSceneBuilder {
public:
    static void Build(engine::Scene& scene);
};
