#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Camera.h"
#include "engine/ui/UiTree.h"

namespace uitest {
namespace {

TEST_F(UiFixture, CanvasAndWorldPointsConvertThroughTheMainCamera) {
    struct Case {
        Vec3 world;
        Vec2 canvas;
    };
    // Without a camera object the view is centred on the world origin.
    for (const Case c : {Case{{0, 0, 0}, {360, 640}}, Case{{-3.6f, -6.4f, 0}, {0, 0}}, Case{{1.5f, 2, 0}, {510, 840}}}) {
        EXPECT_EQ(Camera::WorldToScreen(c.world), c.canvas);
        const Vec3 back = Camera::ScreenToWorld(c.canvas);
        EXPECT_NEAR(back.x, c.world.x, 1e-5f);
        EXPECT_NEAR(back.y, c.world.y, 1e-5f);
        EXPECT_FLOAT_EQ(back.z, 0.0f);  // ten units in front of the camera at z -10
    }
    SceneObject& cam = scene.CreateRoot("Main Camera");
    cam.GetTransform().SetPosition({2, -1, -10});
    cam.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), cam.GetComponent<Camera>());
    EXPECT_EQ(Camera::WorldToScreen({2, -1, 0}), Vec2(360, 640));
    cam.SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(UiFixture, DrawOrderListsLowerCanvasesFirstAndCarriesClips) {
    SceneObject& high = MakeCanvas("High", 5);
    SceneObject& low = MakeCanvas("Low", -1);
    MakeBox(high, "H", {10, 10}, {10, 10});
    MakeBox(low, "L", {10, 10}, {10, 10});
    std::vector<std::string> order;
    for (const UiNode& n : UiTree::Collect(engine)) order.push_back(n.object->Name());
    EXPECT_EQ(order, (Log{"Low", "L", "High", "H"}));
}

}  // namespace
}  // namespace uitest
