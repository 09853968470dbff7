#include "shell/MainController.h"

#include "data/TableController.h"
#include "engine/Engine.h"
#include "player/UserInfo.h"
#include "shell/SceneController.h"
#include "ui/PopupController.h"

using engine::Engine;

MainController::MainController() = default;

MainController::~MainController() = default;

void MainController::Init() {
    BaseController::Init();
    Engine::Current().MarkSurvive(Owner());
}

void MainController::InitCache() {
    instance = this;
    Engine& engine = Engine::Current();
    // A data error stops start-up here, before anything reads a table.
    if (engine::SceneObject* tables = engine.FindObject("TableController"))
        if (auto* controller = tables->GetComponent<TableController>()) controller->Init();
    if (engine::SceneObject* popups = engine.FindObject("PopupCanvas"))
        if (auto* controller = popups->GetComponent<PopupController>()) controller->Init();
    _userInfo = std::make_unique<UserInfo>();
}

void MainController::Update() {
    if (!Engine::Current().Keys().GetKeyDown(engine::KeyCode::Escape)) return;
    PopupController* popups = PopupController::instance.Get();
    if (!popups) return;
    auto closeTop = [popups] {
        if (PopupBase* top = popups->CurPopupOpen()) top->ClosePopup(true, {}, true);
    };
    if (SceneController::Instance()->curScene != ConstValue::SCENENAME::WorldScene) {
        if (popups->IsPopupOpen()) closeTop();
        return;
    }
    // In the lobby the inventory and the shop are pages, not dialogs: back over them asks to quit.
    for (const auto& popup : popups->GetOpenPopupList()) {
        if (!popup) continue;
        const E_POPUP kind = popup->GetPopupType();
        if (kind != E_POPUP::Inven && kind != E_POPUP::Shop) {
            closeTop();
            return;
        }
    }
    popups->OpenQuitPopup();
}
