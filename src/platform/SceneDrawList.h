#pragma once
// What a frame draws, back to front: the images and texts of the loaded scenes with their
// rectangles in canvas units, turn, mirroring and clip. Canvases come in the UI tree's order (sort
// order, then hierarchy); images and texts outside every canvas are world objects, seen through the
// main camera and drawn in hierarchy order below every canvas of sort order 0 and above, and above
// canvases of negative sort order (backdrops).
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Rect.h"

namespace engine {
class Engine;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace platform {

struct DrawItem {
    const engine::Image* image = nullptr;
    const engine::Text* text = nullptr;
    const engine::ParticleSystem* particles = nullptr;  // its live particles, in its object's space
    engine::Rect rect;              // canvas units, before the turn
    engine::Vec2 pivot;             // the canvas point the element turns about
    float rotation = 0;             // degrees, counter-clockwise
    bool flipX = false;
    bool flipY = false;
    engine::Rect clip = engine::Rect::Infinite();
    float unitScale = 1;            // canvas units per unit of the element's own size (font sizes)
};

class SceneDrawList {
public:
    static void Collect(const engine::Engine& engine, std::vector<DrawItem>& out);
};

}  // namespace platform
