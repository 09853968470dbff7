#pragma once
// A live engine with the popup canvas of the intro scene, the dialog templates and a plain test
// popup registered for a few other kinds, and helpers to press at the middle of an object.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../TempFolder.h"
#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiTree.h"
#include "scenes/PopupTemplates.h"
#include "ui/PopupController.h"

namespace popuptest {

// The smallest real popup: counts its InitUI calls.
struct TestPopup : PopupBase {
    int initCount = 0;
    void InitUI() override { ++initCount; }
};

struct PopupFixture : ::testing::Test {
    TempFolder dir;
    engine::Engine eng{engine::EngineConfig{dir.Path(), BRASSHOLD_SOURCE_DIR "/assets", 7, true}};
    engine::Scene& scene = eng.CreateScene("Intro");
    PopupController* popups = nullptr;

    PopupFixture() {
        RegisterPopupTemplates(eng.Res());
        RegisterTestPopup(E_POPUP::Notice, false);
        RegisterTestPopup(E_POPUP::Option, true);
        RegisterTestPopup(E_POPUP::UserInfo, false);
        scene.Activate();
        popups = CreatePopupCanvas(scene).GetComponent<PopupController>();
        popups->Init();
    }
    ~PopupFixture() override { PopupController::instance.Reset(); }

    void RegisterTestPopup(E_POPUP kind, bool duplicate) {
        eng.Res().RegisterTemplate(PopupController::TemplatePath(kind), [duplicate] {
            auto root = engine::SceneObject::Create("TestPopup");
            root->GetTransform().SetSize({720, 1280});
            root->AddComponent<TestPopup>().EnableDuplicate = duplicate;
            return root;
        });
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng.Step();
    }
    static engine::Vec2 CenterOf(const engine::SceneObject& o) { return engine::UiTree::CanvasRect(o).Center(); }
    void Click(engine::Vec2 p) {
        eng.Pointer().Press(p);
        eng.Pointer().Release(p);
        eng.Step();
    }
    void Click(const engine::SceneObject& o) { Click(CenterOf(o)); }
};

}  // namespace popuptest
