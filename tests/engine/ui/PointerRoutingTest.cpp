/*
 * Scripted presses, moves and releases in canvas coordinates go into a live engine, and the tests
 * check which object receives them and in what order. Probes append to the fixture's one log, so
 * its order is the delivery order across objects. Press, MoveTo and Release each run a frame after
 * their event, while Click hands over press and release before a single frame. Boxes lie centred
 * on their position, and without a camera object 100 canvas units match one world unit around the
 * canvas centre (360, 640).
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

// Both boxes cover the same square. Top is created first, so hierarchy order alone would give the
// click to B; only the sort order 10 against 0 makes A win.
TEST_F(UiFixture, HigherSortOrderWinsOverLaterHierarchy) {
    SceneObject& top = MakeCanvas("Top", 10);
    SceneObject& bottom = MakeCanvas("Bottom", 0);  // later in the hierarchy, lower order
    AddProbe(MakeBox(top, "A", {100, 100}, {100, 100}));
    AddProbe(MakeBox(bottom, "B", {100, 100}, {100, 100}));
    Click({100, 100});
    EXPECT_EQ(log, (Log{"A:down", "A:up", "A:click"}));
}

// First spans x 50 to 150 and Second x 70 to 170, so x 110 lies in both and x 60 only in First.
TEST_F(UiFixture, LaterSiblingIsOnTopAndSiblingOrderCanChangeIt) {
    SceneObject& canvas = MakeCanvas("C");
    SceneObject& first = MakeBox(canvas, "First", {100, 100}, {100, 100});
    SceneObject& second = MakeBox(canvas, "Second", {120, 100}, {100, 100});
    AddProbe(first);
    AddProbe(second);
    Click({110, 100});
    first.SetAsLastSibling();
    Click({110, 100});
    Click({60, 100});  // only the first box reaches there
    EXPECT_EQ(log, (Log{"Second:down", "Second:up", "Second:click", "First:down", "First:up", "First:click",
                        "First:down", "First:up", "First:click"}));
}

TEST_F(UiFixture, ChildrenDrawAboveTheirParentAndPassThroughWhenNotRaycastTargets) {
    SceneObject& canvas = MakeCanvas("C");
    SceneObject& panel = MakeBox(canvas, "Panel", {200, 200}, {300, 300});
    AddProbe(panel);
    SceneObject& child = MakeBox(panel, "Child", {0, 0}, {50, 50});
    Probe& childProbe = AddProbe(child);
    (void)childProbe;
    // Placed at panel-local (100, 0), which is canvas (300, 200), where the second click lands.
    // The click must reach the panel through the label.
    SceneObject& label = panel.CreateChild("Label");
    label.GetTransform().SetLocalPosition({100, 0, 0});
    label.AddComponent<Text>("hello");  // texts do not take input unless asked
    Click({200, 200});
    Click({300, 200});
    EXPECT_EQ(log, (Log{"Child:down", "Child:up", "Child:click", "Panel:down", "Panel:up", "Panel:click"}));
}

TEST_F(UiFixture, PressBubblesFromAPictureToTheNearestHandler) {
    SceneObject& canvas = MakeCanvas("C");
    SceneObject& button = MakeBox(canvas, "Button", {200, 200}, {200, 80});
    int clicks = 0;
    button.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    SceneObject& icon = MakeBox(button, "Icon", {0, 0}, {40, 40});  // an image without a handler
    Click({200, 200});
    EXPECT_EQ(clicks, 1);
    // The raycast still reports the icon, the topmost image. Finding the button is a separate walk
    // up the parents, so hit object and handler may differ.
    EXPECT_EQ(Pointer().Raycast({200, 200}), &icon);
}

TEST_F(UiFixture, UiIsHitBeforeWorldCollidersAndTheLastCreatedColliderIsOnTop) {
    // Two overlapping world objects around world (1, 1) = canvas (460, 740).
    SceneObject& older = scene.CreateRoot("Older");
    older.GetTransform().SetPosition({1, 1, 0});
    older.AddComponent<BoxCollider2D>(Vec2{1, 1});
    AddProbe(older);
    SceneObject& newer = scene.CreateRoot("Newer");
    newer.GetTransform().SetPosition({1.2f, 1, 0});
    newer.AddComponent<BoxCollider2D>(Vec2{1, 1});
    AddProbe(newer);
    engine.Step();

    // Canvas x 470 is world x 1.1, inside both colliders: Older spans 0.5 to 1.5 and Newer 0.7 to
    // 1.7. The later click at 420 is world 0.6, which only Older covers.
    Click({470, 740});
    SceneObject& canvas = MakeCanvas("C");
    AddProbe(MakeBox(canvas, "Panel", {470, 740}, {50, 50}));
    Click({470, 740});
    Click({420, 740});  // outside the panel, only the older collider
    EXPECT_EQ(log, (Log{"Newer:down", "Newer:up", "Newer:click", "Panel:down", "Panel:up", "Panel:click",
                        "Older:down", "Older:up", "Older:click"}));
}

// An image that takes input stops the press even if neither it nor its parents handle it. The
// press does not fall through to a sibling below or to the world collider, which also lies under
// the canvas centre.
TEST_F(UiFixture, AFullScreenBlockImageTakesEverythingBeneathIt) {
    SceneObject& world = scene.CreateRoot("World");
    world.AddComponent<BoxCollider2D>(Vec2{2, 2});
    AddProbe(world);
    SceneObject& canvas = MakeCanvas("Popups", 100);
    Button& under = MakeBox(canvas, "Lobby", {360, 640}, {200, 200}).AddComponent<Button>();
    int clicks = 0;
    under.onClick.AddListener([&] { ++clicks; });
    SceneObject& block = MakeBox(canvas, "Block", {360, 640}, {720, 1280});  // an image, no handler
    Click({360, 640});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log.empty());
    // Removing the block and repeating the same click shows that the block alone kept the button
    // from being reached.
    block.SetActive(false);
    Click({360, 640});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, WorldHitsFollowTheMainCamera) {
    SceneObject& cam = scene.CreateRoot("Main Camera");
    // With the camera at x 5 the canvas centre looks at world (5, 0). Seen from the origin, the
    // same click would miss the target, which spans only x 4.75 to 5.25.
    cam.GetTransform().SetPosition({5, 0, -10});
    cam.AddComponent<Camera>();
    SceneObject& target = scene.CreateRoot("Target");
    target.GetTransform().SetPosition({5, 0, 0});
    target.AddComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
    Probe& probe = AddProbe(target);
    engine.Step();
    Click({360, 640});  // the canvas centre looks at the camera's position
    // Down, up and click. This must be a fatal check, since the lines below index into the list.
    ASSERT_EQ(probe.events.size(), 3u);
    EXPECT_FLOAT_EQ(probe.events[0].worldPosition.x, 5.0f);
    EXPECT_FLOAT_EQ(probe.events[0].worldPosition.y, 0.0f);
}

TEST_F(UiFixture, ClickNeedsDownAndUpOnTheSameElement) {
    SceneObject& canvas = MakeCanvas("C");
    AddProbe(MakeBox(canvas, "A", {100, 100}, {100, 100}));
    AddProbe(MakeBox(canvas, "B", {300, 100}, {100, 100}));
    Press({100, 100});
    // A release away from the last position first sends a drag to the pressed object, hence A:drag
    // before A:up.
    Release({300, 100});  // released over B: A's press ends, nobody clicks
    Press({500, 500});    // on nothing
    Release({100, 100});
    EXPECT_EQ(log, (Log{"A:down", "A:drag", "A:up"}));
    // The release point decides, not the path: out and back in still clicks.
    log.clear();
    Press({100, 100});
    MoveTo({300, 100});
    // Going from 300 back to 110 is movement too, so this release accounts for the second A:drag.
    Release({110, 100});
    EXPECT_EQ(log, (Log{"A:down", "A:drag", "A:drag", "A:up", "A:click"}));
}

TEST_F(UiFixture, DragsCarryDeltasAndPressPositionToThePressedObject) {
    SceneObject& canvas = MakeCanvas("C");
    Probe& probe = AddProbe(MakeBox(canvas, "A", {100, 100}, {100, 100}));
    Press({100, 100});
    // Two moves without a frame between them stay two events. Each delta counts from the previous
    // position: (130, 90) - (100, 100) = (30, -10), then (400, 400) - (130, 90) = (270, 310).
    Pointer().Move({130, 90});
    Pointer().Move({400, 400});  // far outside: the drag stays with the pressed object
    engine.Step();
    EXPECT_TRUE(Pointer().IsPressed());
    EXPECT_EQ(Pointer().Position(), Vec2(400, 400));
    // Same position as the last move, so no further drag is sent and the total stays at four
    // events.
    Release({400, 400});
    EXPECT_FALSE(Pointer().IsPressed());
    ASSERT_EQ(probe.events.size(), 4u);  // down, drag, drag, up
    EXPECT_EQ(probe.events[1].delta, Vec2(30, -10));
    EXPECT_EQ(probe.events[2].delta, Vec2(270, 310));
    EXPECT_EQ(probe.events[2].pressPosition, Vec2(100, 100));
    EXPECT_EQ(probe.events[2].pressed.Get(), &probe.Owner());
    // Nothing that takes input lies under (400, 400). The up event still goes to the pressed
    // object, but its hit is empty.
    EXPECT_EQ(probe.events[3].hit.Get(), nullptr);
}

TEST_F(UiFixture, NotInteractableButtonSwallowsThePressWithoutClicking) {
    SceneObject& canvas = MakeCanvas("C");
    AddProbe(MakeBox(canvas, "Under", {200, 200}, {300, 300}));
    // A sibling of Under, not its child, and drawn above it. The press must end at the button
    // instead of going on to the probe below.
    SceneObject& b = MakeBox(canvas, "B", {200, 200}, {100, 100});
    Button& button = b.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    button.SetInteractable(false);
    Click({200, 200});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log.empty());  // the disabled button still covers what lies beneath
    button.SetInteractable(true);
    Click({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, PressStateIsQueryableInTheFrameItHappens) {
    struct Watcher : Component {
        std::vector<std::string> seen;
        void Update() override {
            PointerInput& p = Engine::Current().Pointer();
            // Pressed is tested before released, so a press and release within one frame are noted
            // in that order.
            if (p.WasPressedThisFrame()) seen.push_back("pressed");
            if (p.WasReleasedThisFrame()) seen.push_back("released");
        }
    };
    Watcher& w = scene.CreateRoot("W").AddComponent<Watcher>();
    engine.Step();
    Press({1, 1});
    // A frame without input: if the pressed flag outlived its frame, the list would hold an extra
    // "pressed" here.
    engine.Step();
    Release({1, 1});
    // Press and release share this frame, and both flags must be visible in it.
    Click({1, 1});
    EXPECT_EQ(w.seen, (Log{"pressed", "released", "pressed", "released"}));
}

TEST_F(UiFixture, ASecondPressWithoutReleaseEndsTheFirstWithoutClick) {
    SceneObject& canvas = MakeCanvas("C");
    AddProbe(MakeBox(canvas, "A", {100, 100}, {100, 100}));
    AddProbe(MakeBox(canvas, "B", {300, 100}, {100, 100}));
    Press({100, 100});
    // The same pointer goes down again without a release. A gets its up before B gets its down,
    // with neither a drag nor a click.
    Press({300, 100});
    Release({300, 100});
    EXPECT_EQ(log, (Log{"A:down", "A:up", "B:down", "B:up", "B:click"}));
}

TEST_F(UiFixture, DestroyingThePressedObjectMidPressIsSafe) {
    SceneObject& canvas = MakeCanvas("C");
    SceneObject& a = MakeBox(canvas, "A", {100, 100}, {100, 100});
    AddProbe(a);
    Press({100, 100});
    // The press is still held when its target goes away. The later move and release must not reach
    // the destroyed probe, yet the release must still clear the pressed state.
    a.Destroy();
    engine.Step();
    MoveTo({120, 100});
    Release({120, 100});
    EXPECT_EQ(log, (Log{"A:down"}));
    EXPECT_FALSE(Pointer().IsPressed());
}

TEST_F(UiFixture, InactiveObjectsAndDisabledCanvasesTakeNoInput) {
    SceneObject& canvas = MakeCanvas("C");
    SceneObject& a = MakeBox(canvas, "A", {100, 100}, {100, 100});
    AddProbe(a);
    a.SetActive(false);
    Click({100, 100});
    // Active again before the canvas is disabled, so the second click tests the canvas alone.
    a.SetActive(true);
    canvas.GetComponent<Canvas>()->SetEnabled(false);
    Click({100, 100});
    EXPECT_TRUE(log.empty());
}

TEST_F(UiFixture, PointersAreTrackedSeparately) {
    SceneObject& canvas = MakeCanvas("C");
    AddProbe(MakeBox(canvas, "A", {100, 100}, {100, 100}));
    AddProbe(MakeBox(canvas, "B", {300, 100}, {100, 100}));
    // Pointers 0 and 1 are down at once. Releasing 1 clicks B and leaves the press on A untouched,
    // so A can still click later.
    Pointer().Press({100, 100}, 0);
    Pointer().Press({300, 100}, 1);
    Pointer().Release({300, 100}, 1);
    engine.Step();
    EXPECT_TRUE(Pointer().IsPressed(0));
    EXPECT_FALSE(Pointer().IsPressed(1));
    // The helper passes no pointer id, and this release ends the press made with pointer 0.
    Release({100, 100});
    EXPECT_EQ(log, (Log{"A:down", "B:down", "B:up", "B:click", "A:up", "A:click"}));
}

TEST_F(UiFixture, ScaledParentsScaleTheRectangle) {
    SceneObject& canvas = MakeCanvas("C");
    SceneObject& group = canvas.CreateChild("Group");
    group.GetTransform().SetLocalPosition({200, 200, 0});
    group.GetTransform().SetLocalScale({2, 2, 1});
    SceneObject& a = MakeBox(group, "A", {0, 0}, {50, 50});  // 100 x 100 on screen
    // With the pivot at its lower corner and the parent's scale of 2, the box spans 200 to 300 on
    // both axes. Point (290, 290) would miss without the scale, and x 190 lies just outside the
    // left edge.
    a.GetTransform().SetPivot({0, 0});
    AddProbe(a);
    Click({290, 290});
    Click({190, 200});
    EXPECT_EQ(log, (Log{"A:down", "A:up", "A:click"}));
}

TEST_F(UiFixture, WorldSpaceCanvasElementsAreSeenThroughTheCamera) {
    // A world-space canvas at world scale: 100 canvas units per world unit.
    SceneObject& root = scene.CreateRoot("WorldCanvas");
    root.AddComponent<Canvas>().SetScreenSpace(false);
    root.GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    SceneObject& tile = MakeBox(root, "Tile", {144, 0}, {144, 144});  // world (1.44, 0)
    AddProbe(tile);
    // The tile's centre at world x 1.44 appears at canvas x 360 + 144 = 504, with a half width of
    // 72. So 564 is inside the right edge at 576, and 584 in the next click is outside.
    Click({360 + 144 + 60, 640});
    Click({360 + 144 + 80, 640});
    EXPECT_EQ(log, (Log{"Tile:down", "Tile:up", "Tile:click"}));
}

}  // namespace
}  // namespace uitest
