#pragma once
// A live engine with one screen canvas, over the shipped assets (for the click sound), and pointer
// helpers in canvas units.
#include <gtest/gtest.h>

#include "../TempFolder.h"
#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiTree.h"
#include "scenes/UiFactory.h"

namespace widgettest {

struct WidgetFixture : ::testing::Test {
    TempFolder dir;
    engine::Engine eng{engine::EngineConfig{dir.Path(), BRASSHOLD_SOURCE_DIR "/assets", 3, true}};
    engine::Scene& scene = eng.CreateScene("T");
    engine::SceneObject* canvas = nullptr;

    WidgetFixture() {
        scene.Activate();
        canvas = &scene.AddRoot(UiFactory::Canvas("Canvas", 3));
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng.Step();
    }
    static engine::Vec2 CenterOf(const engine::SceneObject& o) { return engine::UiTree::CanvasRect(o).Center(); }
    void Click(const engine::SceneObject& o) {
        const engine::Vec2 p = CenterOf(o);
        eng.Pointer().Press(p);
        eng.Pointer().Release(p);
        Step();
    }
    // Presses at `from`, moves by `delta` in a few frames, and releases there when asked.
    void Drag(engine::Vec2 from, engine::Vec2 delta, bool release = true, int steps = 4) {
        eng.Pointer().Press(from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            eng.Pointer().Move(from + delta * (static_cast<float>(i) / static_cast<float>(steps)));
            Step();
        }
        if (release) {
            eng.Pointer().Release(from + delta);
            Step();
        }
    }
};

}  // namespace widgettest
