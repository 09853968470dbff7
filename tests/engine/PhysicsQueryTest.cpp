/*
 * Checks the point, circle, box, ray and collider queries of the physics system against a live
 * scene. Each test places colliders through the fixture, sometimes changes their state or
 * transforms, then queries at once; a frame is stepped only where a destroyed object has to go.
 * Expected results are names in order, collider addresses or distances worked out by hand. Box
 * sizes here are full widths, so a 1 x 1 box reaches 0.5 from its centre.
 */
#include <cmath>
#include <random>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

using PhysicsQuery = PhysicsFixture;

TEST_F(PhysicsQuery, HitsComeInCreationOrderWhateverTheRegistrationOrder) {
    auto& a = Circle("A", {0, 0}, 1);
    auto& b = Box("B", {0.2f, 0}, {1, 1});
    auto& c = Circle("C", {-0.2f, 0}, 1);
    // A registers again after B and C.
    a.SetEnabled(false);
    a.SetEnabled(true);
    // C leaves and returns through its owner rather than its own flag. A list kept in registration
    // order would now read B, A, C, which is what the expectations below rule out.
    c.Owner().SetActive(false);
    c.Owner().SetActive(true);
    EXPECT_EQ(Names(physics.OverlapPointAll({0, 0})), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(physics.OverlapPoint({0, 0}), &a);
    EXPECT_EQ(Names(physics.OverlapCircleAll({0.5f, 0}, 0.1f)), (std::vector<std::string>{"A", "B", "C"}));
    (void)b;
}

TEST_F(PhysicsQuery, DisabledAndInactiveCollidersAreNotFound) {
    auto& a = Circle("A", {0, 0}, 1);
    auto& b = Circle("B", {0, 0}, 1);
    SceneObject& parent = scene.CreateRoot("Parent");
    auto& child = parent.CreateChild("Child").AddComponent<CircleCollider2D>(1.0f);
    a.SetEnabled(false);
    parent.SetActive(false);
    EXPECT_EQ(Names(physics.OverlapPointAll({0, 0})), (std::vector<std::string>{"B"}));
    // Only B is left on the ray: A is disabled and Child is inactive through its parent.
    EXPECT_TRUE(physics.RaycastAll({-5, 0}, {1, 0}, 10).size() == 1);
    parent.SetActive(true);
    // A stays disabled, so the two hits are B and Child; waking the parent is enough to bring
    // Child back.
    EXPECT_EQ(physics.OverlapPointAll({0, 0}).size(), 2u);
    EXPECT_TRUE(child.Registered());
    b.Owner().Destroy();
    // The frame runs between Destroy and the next query, so the test makes no claim about hits in
    // between.
    engine.Step();
    EXPECT_EQ(Names(physics.OverlapPointAll({0, 0})), (std::vector<std::string>{"Child"}));
}

TEST_F(PhysicsQuery, ShapeFollowsParentRotationScaleAndOffset) {
    SceneObject& parent = scene.CreateRoot("Parent");
    parent.GetTransform().SetLocalPosition({2, 0, 0});
    parent.GetTransform().SetLocalEuler({0, 0, 90});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    SceneObject& child = parent.CreateChild("Child");
    // The parent doubles (1, 0) to (2, 0), turns it to (0, 2) and adds its own (2, 0), giving (2,
    // 2).
    child.GetTransform().SetLocalPosition({1, 0, 0});
    auto& box = child.AddComponent<BoxCollider2D>(Vec2{1, 0.2f});
    box.SetOffset({0.5f, 0});
    // Child at (2, 2); the offset, doubled and turned, puts the centre at (2, 3); the box stands upright 2 x 0.4.
    EXPECT_EQ(physics.OverlapPoint({2, 3.9f}), &box);
    EXPECT_EQ(physics.OverlapPoint({2, 2.15f}), &box);
    // Upright, the box spans x 1.8 to 2.2 and y 2 to 4, so 2.3 is just outside. Lying flat about
    // the same centre it would hold this point.
    EXPECT_EQ(physics.OverlapPoint({2.3f, 3}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({3, 3}), nullptr);
}

// Compares the collider's pose with the full transform down a chain of five nested objects, so
// errors that build up with depth show. Distributions may give other numbers on another standard
// library, hence the comparison of two computed poses instead of fixed values.
TEST_F(PhysicsQuery, PoseMatchesTheTransformAtAnyDepth) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-3, 3), ang(-180, 180), scl(0.3f, 2.0f);
    SceneObject* o = &scene.CreateRoot("L0");
    for (int depth = 1; depth <= 5; ++depth) {
        o = &o->CreateChild("L" + std::to_string(depth));
        o->GetTransform().SetLocalPosition({pos(rng), pos(rng), pos(rng)});
        o->GetTransform().SetLocalEuler({0, 0, depth % 2 ? ang(rng) : 0.0f});
        // Depth 3 flips y, so everything from there down is checked under a mirrored ancestor as
        // well.
        o->GetTransform().SetLocalScale({scl(rng), depth == 3 ? -scl(rng) : scl(rng), scl(rng)});
        auto& c = o->AddComponent<CircleCollider2D>(0.1f);
        const Pose2D pose = c.WorldPose();
        const Vec3 expected = o->GetTransform().Position();
        EXPECT_NEAR(pose.position.x, expected.x, 1e-3f) << "depth " << depth;
        EXPECT_NEAR(pose.position.y, expected.y, 1e-3f) << "depth " << depth;
        EXPECT_NEAR(pose.rotationDeg, o->GetTransform().WorldRotationZ(), 1e-3f);
        EXPECT_NEAR(pose.scale.y, o->GetTransform().LossyScale().y, 1e-4f);
    }
}

TEST_F(PhysicsQuery, TiltedParentIsPlacedByTheFullTransform) {
    SceneObject& parent = scene.CreateRoot("Mirror");
    parent.GetTransform().SetLocalEuler({0, 180, 0});  // a mirror about the vertical axis
    SceneObject& child = parent.CreateChild("Child");
    child.GetTransform().SetLocalPosition({1, 0, 0});
    auto& c = child.AddComponent<CircleCollider2D>(0.2f);
    // Half a turn about y carries local x = 1 to world x = -1. A pose built from the z rotation
    // alone would leave the circle at 1.
    EXPECT_EQ(physics.OverlapPoint({-1, 0}), &c);
    EXPECT_EQ(physics.OverlapPoint({1, 0}), nullptr);
}

TEST_F(PhysicsQuery, RaycastOrdersByDistanceThenCreation) {
    Circle("Far", {6, 0}, 0.5f);
    Box("Near", {2, 0}, {1, 1}, 45);
    auto& tie = Circle("TieFirst", {4, 0}, 0.5f);
    Circle("TieSecond", {4, 0}, 0.5f);
    tie.SetEnabled(false);  // registers again after its twin
    tie.SetEnabled(true);
    Circle("Off", {4, 3}, 0.5f);
    const auto hits = physics.RaycastAll({0, 0}, {3, 0}, 10);  // direction need not be unit length
    ASSERT_EQ(hits.size(), 4u);
    const char* order[] = {"Near", "TieFirst", "TieSecond", "Far"};
    const float dist[] = {2 - 0.70710678f, 3.5f, 3.5f, 5.5f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(hits[i].collider->Owner().Name(), order[i]);
        EXPECT_NEAR(hits[i].distance, dist[i], 1e-4f);
        EXPECT_NEAR(hits[i].point.x, dist[i], 1e-4f);
        EXPECT_NEAR(hits[i].point.y, 0, 1e-5f);
    }
    // A reach of 3.6 takes in Near and both twins at 3.5 but stops short of Far at 5.5.
    EXPECT_EQ(physics.RaycastAll({0, 0}, {1, 0}, 3.6f).size(), 3u);
    auto first = physics.Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->collider->Owner().Name(), "Near");
    EXPECT_FALSE(physics.Raycast({0, 0}, {-1, 0}, 10));
}

TEST_F(PhysicsQuery, ZeroDirectionRayFindsWhatHoldsTheOrigin) {
    Circle("Under", {0, 0}, 0.5f);
    Circle("Beside", {2, 0}, 0.5f);
    // With no direction the reach of 15 has no effect: the origin is 0.1 from the centre of Under,
    // inside its radius of 0.5, while Beside begins at x = 1.5.
    const auto hits = physics.RaycastAll({0.1f, 0}, {0, 0}, 15);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider->Owner().Name(), "Under");
    EXPECT_EQ(hits[0].distance, 0.0f);
}

TEST_F(PhysicsQuery, BadQueryInputFindsNothing) {
    Circle("A", {0, 0}, 1);
    const float nan = std::nanf("");
    EXPECT_TRUE(physics.OverlapPointAll({nan, 0}).empty());
    EXPECT_TRUE(physics.OverlapCircleAll({0, 0}, nan).empty());
    // One bad component is enough to reject the ray. Its origin lies inside A, so a test of the
    // origin alone would report a hit.
    EXPECT_TRUE(physics.RaycastAll({0, 0}, {nan, 1}, 5).empty());
    EXPECT_TRUE(physics.RaycastAll({-5, 0}, {1, 0}, -1).empty());
    EXPECT_EQ(physics.RaycastAll({0, 0}, {1, 0}, -1).size(), 1u);  // a ray of no length still starts inside
}

TEST_F(PhysicsQuery, FiltersByTagLayerAndTrigger) {
    auto& enemy = Circle("Enemy1", {0, 0}, 1);
    enemy.Owner().SetTag("Enemy");
    auto& block = Circle("Block1", {0, 0}, 1);
    block.Owner().SetTag("Block");
    block.Owner().SetLayer(5);
    EXPECT_EQ(Names(physics.OverlapCircleAll({0, 0}, 0.5f, {.tag = "Enemy"})), (std::vector<std::string>{"Enemy1"}));
    EXPECT_EQ(Names(physics.OverlapPointAll({0, 0}, {.layerMask = 1u << 5})), (std::vector<std::string>{"Block1"}));
    // Both circles drop out, so colliders made by the fixture count as triggers unless told
    // otherwise.
    EXPECT_TRUE(physics.OverlapPointAll({0, 0}, {.includeTriggers = false}).empty());
    // Matches part of a tag: "lock" is found within "Block".
    EXPECT_TRUE(block.TagContains("lock"));
}

TEST_F(PhysicsQuery, OverlapColliderSkipsItsOwnObject) {
    auto& range = Circle("Range", {0, 0}, 2);
    range.Owner().AddComponent<BoxCollider2D>(Vec2{1, 1});
    Circle("Inside", {1, 0}, 0.2f);
    Circle("Outside", {3, 0}, 0.2f);
    // The box on Range's own object overlaps the circle too, and is left out because the owner is
    // the same. Outside starts at x = 2.8, beyond the radius of 2.
    EXPECT_EQ(Names(physics.OverlapCollider(range)), (std::vector<std::string>{"Inside"}));
    auto& capsule = Object("Beam", {0, 5}).AddComponent<CapsuleCollider2D>(Vec2{0.2f, 10});
    // The beam spans y 0 to 10 and meets both the circle and the box of Range. Results are per
    // collider, so the name comes twice.
    EXPECT_EQ(Names(physics.OverlapCollider(capsule)), (std::vector<std::string>{"Range", "Range"}));
}

TEST_F(PhysicsQuery, OverlapBoxHonoursItsAngle) {
    Circle("Above", {0, 1.5f}, 0.1f);
    // Lying flat the box reaches only y = 0.25, below the circle's lowest point at 1.4; turned by
    // 90 degrees it reaches y = 2.
    EXPECT_TRUE(physics.OverlapBoxAll({0, 0}, {4, 0.5f}, 0).empty());
    EXPECT_EQ(physics.OverlapBoxAll({0, 0}, {4, 0.5f}, 90).size(), 1u);
}

}  // namespace
