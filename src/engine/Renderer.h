#pragma once
// Draws the loaded scenes; the headless run has none.
namespace engine {
class Engine;
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(Engine& engine) = 0;
};
}  // namespace engine
