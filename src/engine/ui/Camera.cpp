/*
 * Converts between world and canvas points by a shift and a fixed scale, with no perspective.
 * Enabled cameras sit in one shared list, and its first entry is the eye for the static
 * conversions.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Enabled cameras in the order they were enabled; a camera leaves the list when it is disabled,
// which also happens before it is destroyed.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

Camera::~Camera() { std::erase(EnabledCameras(), this); }

void Camera::OnEnable() { EnabledCameras().push_back(this); }
void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

// Disabling and enabling the front camera again puts it at the back, so another enabled camera
// becomes the main one.
Camera* Camera::Main() {
    auto& list = EnabledCameras();
    return list.empty() ? nullptr : list.front();
}

Vec2 Camera::WorldToCanvasFrom(Vec3 eye, Vec3 world) {
    // With the eye at x 0, y 0, world (1, 2) gives canvas (460, 840).
    return Vec2{world.x - eye.x, world.y - eye.y} * kUnitsPerWorld + kCanvasSize * 0.5f;
}

Vec3 Camera::CanvasToWorldFrom(Vec3 eye, Vec2 canvas, float depth) {
    const Vec2 w = (canvas - kCanvasSize * 0.5f) / kUnitsPerWorld;
    // Depth counts from the eye: z -10 with depth 10 lands on the plane z = 0.
    return {w.x + eye.x, w.y + eye.y, eye.z + depth};
}

Vec2 Camera::WorldToCanvas(Vec3 world) const { return WorldToCanvasFrom(GetTransform().Position(), world); }

Vec3 Camera::CanvasToWorld(Vec2 canvas, float depth) const {
    return CanvasToWorldFrom(GetTransform().Position(), canvas, depth);
}

Vec2 Camera::WorldToScreen(Vec3 world) {
    const Camera* c = Main();
    return WorldToCanvasFrom(c ? c->GetTransform().Position() : kDefaultPosition, world);
}

Vec3 Camera::ScreenToWorld(Vec2 canvas, float depth) {
    const Camera* c = Main();
    return CanvasToWorldFrom(c ? c->GetTransform().Position() : kDefaultPosition, canvas, depth);
}

}  // namespace engine
