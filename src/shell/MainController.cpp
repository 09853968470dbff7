/*
 * Brings up the tables, then the popups, then the user info, and later passes the Escape key to
 * the popup layer of the current scene.
 */
#include "shell/MainController.h"

#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "player/UserInfo.h"
#include "shell/PopupLayer.h"
#include "shell/SceneController.h"

using engine::Engine;

MainController::MainController() = default;

MainController::~MainController() = default;

void MainController::Init() {
    BaseController::Init();
    Engine::Current().MarkSurvive(Owner());
}

void MainController::InitCache() {
    // Published first, so code run by the steps below can already reach this controller;
    // userInfo() stays null until the last step.
    instance = this;
    Engine& engine = Engine::Current();
    // A data error stops start-up here, before anything reads a table.
    if (engine::SceneObject* tables = engine.FindObject("TableController"))
        if (auto* controller = tables->GetComponent<TableController>()) controller->Init();
    if (PopupLayer* popups = FindPopupLayer()) popups->InitPopups();
    _userInfo = std::make_unique<UserInfo>();
}

void MainController::Update() {
    if (!Engine::Current().Keys().GetKeyDown(engine::KeyCode::Escape)) return;
    if (PopupLayer* popups = FindPopupLayer())
        popups->OnBackKey(SceneController::Instance()->curScene == ConstValue::SCENENAME::WorldScene);
}

// Looked up on each use because every scene has its own PopupCanvas. Null when the canvas or its
// component is absent, and the callers then do nothing.
PopupLayer* MainController::FindPopupLayer() {
    engine::SceneObject* canvas = Engine::Current().FindObject("PopupCanvas");
    return canvas ? canvas->GetComponent<PopupLayer>() : nullptr;
}
