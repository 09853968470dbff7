#pragma once
// The whole game headless in a fresh profile, signed in and walked into the lobby by pointer, with
// helpers to press scene objects by name and to read what the lobby shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../shell/GameFixture.h"
#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "online/LoginController.h"
#include "shell/SceneController.h"
#include "ui/PopupController.h"

namespace lobbytest {

// A stand-in for a page or dialog another screen owns (inventory, shop, daily gift).
struct PlainPopup : PopupBase {
    void InitUI() override {}
};

inline std::unique_ptr<engine::SceneObject> BuildPlain() {
    auto root = engine::SceneObject::Create("Plain");
    root->GetTransform().SetSize({720, 1280});
    root->AddComponent<PlainPopup>();
    return root;
}

struct LobbyFixture : GameFixture {
    // Boots a fresh game; `returning` marks the first-visit popups as seen.
    void Boot(bool returning, const std::vector<E_POPUP>& standIns = {}) {
        StartGame(5, [&](GameApp& game) {
            if (returning) {
                game.Engine().Settings().SetInt("Intro_Cartoon", 1);
                game.Engine().Settings().SetInt("Tutorial", 1);
            }
        });
        // Only where the build has no template of its own.
        for (E_POPUP kind : standIns)
            if (!app->Engine().Res().HasTemplate(PopupController::TemplatePath(kind)))
                app->Engine().Res().RegisterTemplate(PopupController::TemplatePath(kind), BuildPlain);
        ASSERT_TRUE(RunUntil([] { return LoginController::instance && LoginController::instance->IsSignedIn(); }, 1200));
    }
    // A launch with the day's gift still to take opens the daily gift popup in the lobby at once;
    // unless `keepGift`, it is closed untaken, as a player would who came for something else.
    void EnterLobby(bool keepGift = false) {
        Tap("enterButton");
        ASSERT_TRUE(RunUntil([this] { return LobbyShown(); }, 600));
        if (keepGift || !IsOpen(E_POPUP::DailyReward)) return;
        PopupController::instance->CurPopupOpen()->ClosePopup(false, {}, false);
        app->RunHeadless(2);
    }
    bool LobbyShown() {
        engine::SceneObject* ui = app->Engine().FindObject("WorldUI");
        return ActiveScene() == "WorldScene" && ui && ui->ActiveInHierarchy();
    }
    std::string ActiveScene() { return app->Engine().Scenes().Active()->Name(); }
    // The first active object (depth first, scenes in load order) whose path from its scene root
    // ends in `tail` ("gameStart", "Popup_Eventmap/gameStart").
    engine::SceneObject* Find(const std::string& tail) {
        std::function<engine::SceneObject*(engine::SceneObject&, const std::string&)> walk =
            [&](engine::SceneObject& o, const std::string& parentPath) -> engine::SceneObject* {
            if (!o.ActiveInHierarchy()) return nullptr;
            const std::string path = parentPath.empty() ? o.Name() : parentPath + "/" + o.Name();
            if (path == tail || (path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0 &&
                                 path[path.size() - tail.size() - 1] == '/'))
                return &o;
            for (std::size_t i = 0; i < o.ChildCount(); ++i)
                if (engine::SceneObject* found = walk(*o.Child(i), path)) return found;
            return nullptr;
        };
        for (engine::Scene* scene : app->Engine().LoadedScenes())
            for (const auto& root : scene->Roots())
                if (engine::SceneObject* found = walk(*root, "")) return found;
        return nullptr;
    }
    bool Shown(const std::string& name) {
        engine::SceneObject* o = Find(name);
        return o && o->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& name) {
        engine::SceneObject* o = Find(name);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->GetText() : "<no text " + name + ">";
    }
    // Presses and releases on the middle of a shown object, as a finger would.
    void Tap(const std::string& name, int frames = 2) {
        engine::SceneObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name << " is not shown";
        const engine::Vec2 p = engine::UiTree::CanvasRect(*o).Center();
        app->Engine().Pointer().Press(p);
        app->RunHeadless(1);
        app->Engine().Pointer().Release(p);
        app->RunHeadless(static_cast<std::uint64_t>(frames));
    }
    std::vector<E_POPUP> OpenKinds() {
        std::vector<E_POPUP> kinds;
        for (auto& p : PopupController::instance->GetOpenPopupList())
            if (p) kinds.push_back(p->GetPopupType());
        return kinds;
    }
    bool IsOpen(E_POPUP kind) {
        for (E_POPUP k : OpenKinds())
            if (k == kind) return true;
        return false;
    }
    bool WaitOpen(E_POPUP kind, int limit = 300) {
        return RunUntil([&] { return IsOpen(kind); }, limit);
    }
};

}  // namespace lobbytest
