#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiTree.h"

namespace uitest {
namespace {

bool TakesAnything(const SceneObject&) { return true; }
bool NamedHit(const SceneObject& o) { return o.Name().starts_with("Hit"); }

// The hit test walks without listing: it must find what the last matching entry of the drawn list is.
SceneObject* LastInList(const Engine& engine, Vec2 p, bool (*accepts)(const SceneObject&)) {
    const std::vector<UiNode> nodes = UiTree::Collect(engine);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->rect.Contains(p) && it->clip.Contains(p) && accepts(*it->object)) return it->object;
    return nullptr;
}

TEST_F(UiFixture, TheHitTestAgreesWithTheTopOfTheDrawnList) {
    // Canvases of equal and different orders, a nested canvas that sorts by itself, overlapping
    // siblings, a clipping scroll view with content spilling out, and elements the test refuses.
    SceneObject& low = MakeCanvas("Low", 0);
    SceneObject& high = MakeCanvas("High", 5);
    SceneObject& same = MakeCanvas("SameAsLow", 0);
    MakeBox(low, "HitLowA", {100, 100}, {200, 200});
    MakeBox(low, "HitLowB", {150, 150}, {200, 200});
    MakeBox(low, "Refused", {160, 160}, {60, 60});
    MakeBox(same, "HitSame", {300, 300}, {200, 200});
    MakeBox(high, "HitHigh", {400, 400}, {150, 150});
    SceneObject& nested = MakeBox(high, "HitNestedHolder", {500, 500}, {300, 300});
    SceneObject& inner = nested.CreateChild("Inner");
    inner.AddComponent<Canvas>().SetSortOrder(-3);
    inner.GetComponent<Canvas>()->SetOverrideSorting(true);
    MakeBox(inner, "HitUnderEverything", {0, 0}, {500, 500});
    SceneObject& view = MakeBox(low, "HitView", {600, 200}, {100, 100});
    view.AddComponent<ScrollView>();
    MakeBox(view, "HitSpill", {0, 0}, {400, 400});  // shows only inside the view

    for (auto accepts : {&TakesAnything, &NamedHit})
        for (float x = 0; x <= 900; x += 25)
            for (float y = 0; y <= 900; y += 25) {
                const Vec2 p{x, y};
                EXPECT_EQ(UiTree::TopmostAt(engine, p, accepts), LastInList(engine, p, accepts)) << x << "," << y;
            }
    // The cases the layout is there for.
    EXPECT_EQ(UiTree::TopmostAt(engine, {160, 160}, &NamedHit)->Name(), "HitLowB");
    EXPECT_EQ(UiTree::TopmostAt(engine, {160, 160}, &TakesAnything)->Name(), "High");  // a canvas is an element too
    EXPECT_EQ(UiTree::TopmostAt(engine, {610, 200}, &NamedHit)->Name(), "HitSpill");
    EXPECT_EQ(UiTree::TopmostAt(engine, {760, 200}, &NamedHit), nullptr);
    EXPECT_EQ(UiTree::TopmostAt(engine, {420, 420}, &NamedHit)->Name(), "HitNestedHolder");
    EXPECT_EQ(UiTree::TopmostAt(engine, {340, 340}, &NamedHit)->Name(), "HitHigh");
    EXPECT_EQ(UiTree::TopmostAt(engine, {700, 700}, &NamedHit)->Name(), "HitUnderEverything");
}

}  // namespace
}  // namespace uitest
