#include <gtest/gtest.h>

#include "GameFixture.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "shell/MainController.h"
#include "shell/SceneController.h"
#include "ui/PopupController.h"

namespace {

// Stand-ins for the lobby pages whose real templates belong to their own screens.
struct PlainPopup : PopupBase {
    void InitUI() override {}
};

std::unique_ptr<engine::SceneObject> BuildPlain() {
    auto root = engine::SceneObject::Create("Popup");
    root->AddComponent<PlainPopup>();
    return root;
}

struct BackKeyTest : GameFixture {
    void SetUp() override {
        StartGame(3);
        // A returning player: the lobby opens no first-visit popups of its own.
        app->Engine().Settings().SetInt("Intro_Cartoon", 1);
        app->Engine().Settings().SetInt("Tutorial", 1);
        // Stand-ins for the pages this build does not have yet.
        for (E_POPUP kind : {E_POPUP::Inven, E_POPUP::Shop})
            if (!app->Engine().Res().HasTemplate(PopupController::TemplatePath(kind)))
                app->Engine().Res().RegisterTemplate(PopupController::TemplatePath(kind), BuildPlain);
        app->RunHeadless(2);
    }
    void MoveTo(ConstValue::SCENENAME scene) {
        SceneController::Instance()->MoveScene(scene);
        app->RunHeadless(30);
        ASSERT_EQ(app->Engine().Scenes().Active()->Name(), SceneController::SceneName(scene));
    }
    void Open(E_POPUP kind) { PopupController::instance->GetPopup(kind)->OpenPopup(); }
    void Back() {
        app->Engine().Keys().PressKey(engine::KeyCode::Escape);
        app->RunHeadless(5);
    }
    std::vector<E_POPUP> OpenKinds() {
        std::vector<E_POPUP> kinds;
        for (auto& p : PopupController::instance->GetOpenPopupList())
            if (p) kinds.push_back(p->GetPopupType());
        return kinds;
    }
};

TEST_F(BackKeyTest, InTheLobbyPagesAskToQuitAndDialogsClose) {
    MoveTo(ConstValue::SCENENAME::WorldScene);
    Back();  // nothing open: the quit question
    EXPECT_EQ(OpenKinds(), (std::vector<E_POPUP>{E_POPUP::Quit}));
    Back();  // the quit question itself is a dialog: it closes
    EXPECT_TRUE(OpenKinds().empty());

    Open(E_POPUP::Inven);
    Back();  // over the inventory page: the quit question, the page stays
    EXPECT_EQ(OpenKinds(), (std::vector<E_POPUP>{E_POPUP::Inven, E_POPUP::Quit}));
    Back();
    EXPECT_EQ(OpenKinds(), (std::vector<E_POPUP>{E_POPUP::Inven}));

    Open(E_POPUP::Option);
    Back();  // inventory and options: the top popup closes
    EXPECT_EQ(OpenKinds(), (std::vector<E_POPUP>{E_POPUP::Inven}));
}

TEST_F(BackKeyTest, ElsewhereItClosesTheTopPopupOrDoesNothing) {
    MoveTo(ConstValue::SCENENAME::MainScene);
    Back();
    EXPECT_TRUE(OpenKinds().empty());
    Open(E_POPUP::Inven);
    Open(E_POPUP::Option);
    Back();
    EXPECT_EQ(OpenKinds(), (std::vector<E_POPUP>{E_POPUP::Inven}));
}

}  // namespace
