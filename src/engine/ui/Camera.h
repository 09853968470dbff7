#pragma once
// The view onto the world. The reference canvas is 720 x 1280 canvas units with its origin at the
// bottom-left; one world unit is 100 canvas units, and the camera's position is the canvas centre.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Camera : public Component {
public:
    ~Camera() override;
    static constexpr float kUnitsPerWorld = 100.0f;
    static constexpr Vec2 kCanvasSize{720.0f, 1280.0f};
    // Where a scene without a camera object looks from.
    static constexpr Vec3 kDefaultPosition{0.0f, 0.0f, -10.0f};

    // The first enabled camera, or nullptr when the scenes have none.
    static Camera* Main();

    // Canvas point of a world point, through this camera.
    Vec2 WorldToCanvas(Vec3 world) const;
    // World point under a canvas point, `depth` in front of the camera.
    Vec3 CanvasToWorld(Vec2 canvas, float depth = 10.0f) const;

    // The same through the main camera (or the default view when there is none).
    static Vec2 WorldToScreen(Vec3 world);
    static Vec3 ScreenToWorld(Vec2 canvas, float depth = 10.0f);

    static Vec2 WorldToCanvasFrom(Vec3 eye, Vec3 world);
    static Vec3 CanvasToWorldFrom(Vec3 eye, Vec2 canvas, float depth);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
