#pragma once
// A live engine with one scene, helpers to build canvases and boxes, and a probe that logs the
// pointer events its object receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"

namespace uitest {

using namespace engine;
using Log = std::vector<std::string>;

// Logs "name:down", "name:drag", "name:up", "name:click" into a shared log.
struct Probe : Component, PointerHandler {
    std::vector<std::string>* log = nullptr;
    std::vector<PointerEvent> events;
    bool takesDrag = true;
    bool TakesDrag() const override { return takesDrag; }
    void Note(const char* what, const PointerEvent& e) {
        events.push_back(e);
        if (log) log->push_back(Owner().Name() + ":" + what);
    }
    void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
    void OnDrag(const PointerEvent& e) override { Note("drag", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Note("click", e); }
};

struct UiFixture : ::testing::Test {
    Engine engine{EngineConfig{::testing::TempDir(), ::testing::TempDir(), 1, true}};
    Scene& scene = engine.CreateScene("UI");
    std::vector<std::string> log;

    UiFixture() { scene.Activate(); }

    SceneObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
        SceneObject& root = scene.CreateRoot(name);
        root.AddComponent<Canvas>().SetSortOrder(sortOrder);
        root.GetTransform().SetSize(CanvasSize());
        root.GetTransform().SetPivot({0, 0});
        return root;
    }
    static Vec2 CanvasSize() { return {720, 1280}; }

    // A box centred at `center` (in its parent's units) with an image that takes input.
    SceneObject& MakeBox(SceneObject& parent, const std::string& name, Vec2 center, Vec2 size,
                         bool raycast = true) {
        SceneObject& o = parent.CreateChild(name);
        o.GetTransform().SetLocalPosition(Vec3{center});
        o.GetTransform().SetSize(size);
        o.AddComponent<Image>().raycastTarget = raycast;
        return o;
    }

    Probe& AddProbe(SceneObject& o) {
        Probe& p = o.AddComponent<Probe>();
        p.log = &log;
        return p;
    }

    PointerInput& Pointer() { return engine.Pointer(); }
    void Press(Vec2 p) { Pointer().Press(p); engine.Step(); }
    void MoveTo(Vec2 p) { Pointer().Move(p); engine.Step(); }
    void Release(Vec2 p) { Pointer().Release(p); engine.Step(); }
    void Click(Vec2 p) {
        Pointer().Press(p);
        Pointer().Release(p);
        engine.Step();
    }
    // Press at `from`, move in `steps` even steps to `to`, one frame each, and release there.
    void Drag(Vec2 from, Vec2 to, int steps = 4) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(Vec2::Lerp(from, to, static_cast<float>(i) / steps));
        Release(to);
    }
};

}  // namespace uitest
