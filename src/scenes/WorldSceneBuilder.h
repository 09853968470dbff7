#pragma once
// The world scene: the lobby.
namespace engine {
class Scene;
}

class WorldSceneBuilder {
public:
    static void Build(engine::Scene& scene);
};
