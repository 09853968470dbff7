#pragma once
// The intro scene: the long-lived controllers, the loading canvas and the title screen.
namespace engine {
class Scene;
}

class IntroSceneBuilder {
public:
    static void Build(engine::Scene& scene);
};
