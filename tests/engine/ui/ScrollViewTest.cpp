#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace uitest {
namespace {

// A 200 x 200 viewport at (300, 300) holding a 600-unit-wide, 800-unit-tall content whose top-left
// corner starts at the viewport's top-left.
struct ScrollFixture : UiFixture {
    SceneObject& canvas = MakeCanvas("C");
    SceneObject& view = MakeBox(canvas, "View", {300, 300}, {200, 200});
    ScrollView& scroll = view.AddComponent<ScrollView>();
    SceneObject& content = view.CreateChild("Content");

    ScrollFixture() {
        content.GetTransform().SetSize({600, 800});
        content.GetTransform().SetPivot({0, 1});
        content.GetTransform().SetLocalPosition({-100, 100, 0});
        scroll.SetContent(&content);
        scroll.inertia = false;
    }
    Vec2 ContentPos() const { return content.GetTransform().LocalPosition().XY(); }
};

TEST_F(ScrollFixture, DragMovesTheContentWithThePointer) {
    Drag({350, 300}, {300, 330});
    EXPECT_EQ(ContentPos(), Vec2(-150, 130));
    scroll.vertical = false;
    Drag({300, 300}, {280, 400});
    EXPECT_EQ(ContentPos(), Vec2(-170, 130));
}

TEST_F(ScrollFixture, ClampedContentKeepsTheViewportCovered) {
    Drag({300, 300}, {390, 250});  // right and down: past the left and top edges
    EXPECT_EQ(ContentPos(), Vec2(-100, 100));
    Drag({390, 210}, {210, 390});
    Drag({390, 210}, {210, 390});
    Drag({390, 210}, {210, 390});
    Drag({390, 210}, {210, 390});  // far left and up: stops at the right and bottom edges
    EXPECT_EQ(ContentPos(), Vec2(-500, 700));
    EXPECT_EQ(scroll.NormalizedPosition(), Vec2(1, 0));
}

TEST_F(ScrollFixture, NormalizedPositionRoundTrips) {
    EXPECT_EQ(scroll.NormalizedPosition(), Vec2(0, 1));  // left edge, top edge
    Vec2 reported{-1, -1};
    scroll.onValueChanged.AddListener([&](Vec2 n) { reported = n; });
    scroll.SetNormalizedPosition({0.5f, 0.5f});
    EXPECT_EQ(ContentPos(), Vec2(-300, 400));
    EXPECT_EQ(reported, Vec2(0.5f, 0.5f));
}

TEST_F(ScrollFixture, ContentOutsideTheViewportIsClippedForInput) {
    AddProbe(MakeBox(canvas, "Under", {300, 300}, {700, 700}));
    view.SetAsLastSibling();
    // A row of the content that hangs below the viewport.
    SceneObject& row = MakeBox(content, "Row", {300, -150}, {600, 100});  // x 200..800, y 200..300
    AddProbe(row);
    Click({300, 250});  // inside the viewport: the row is there
    Click({450, 250});  // the row continues here, but clipped: what lies beneath gets it
    EXPECT_EQ(log, (Log{"Row:down", "Row:up", "Row:click", "Under:down", "Under:up", "Under:click"}));
}

TEST_F(ScrollFixture, DraggingFromAButtonScrollsInsteadOfClicking) {
    SceneObject& b = MakeBox(content, "Item", {100, -100}, {200, 200});
    int clicks = 0;
    b.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    Click({300, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ContentPos(), Vec2(-100, 100));

    Drag({300, 300}, {300, 360});
    EXPECT_EQ(clicks, 1);
    // The first threshold's worth of movement is the button's; the rest scrolls.
    EXPECT_GT(ContentPos().y, 140);
    EXPECT_LT(ContentPos().y, 160);

    // Small trembling on a button is still a click.
    Press({300, 300});
    MoveTo({303, 302});
    Release({303, 302});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScrollFixture, InertiaGlidesAfterReleaseAndStopsAtTheEdge) {
    scroll.inertia = true;
    Press({300, 300});
    for (int i = 1; i <= 5; ++i) MoveTo({300 - 10.0f * i, 300});
    Release({300 - 50.0f, 300});
    const float released = ContentPos().x;
    engine.Step();
    engine.Step();
    EXPECT_LT(ContentPos().x, released);
    for (int i = 0; i < 600; ++i) engine.Step();
    EXPECT_EQ(scroll.Velocity(), Vec2(0, 0));
    EXPECT_GE(ContentPos().x, -500);
}

TEST_F(ScrollFixture, DisabledScrollViewIgnoresDrags) {
    scroll.SetEnabled(false);
    Drag({300, 300}, {250, 350});
    EXPECT_EQ(ContentPos(), Vec2(-100, 100));
}

}  // namespace
}  // namespace uitest
