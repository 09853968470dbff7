#pragma once
// The whole game started headless and signed in, with the battle of chapter 1 under way, and the
// battle's end wired to its popups the way the battle controller opens them: the continue offer on
// the first defeat, the result once the battle is over. Helpers press at the middle of a popup's
// objects, as a player would.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "../TempFolder.h"
#include "app/GameApp.h"
#include "battle/enemies/EnemyController.h"
#include "battle/enemies/EnemyTank.h"
#include "battle/GameController.h"
#include "battle/popups/Popup_Continue.h"
#include "battle/popups/Popup_Result.h"
#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "online/AdMobController.h"
#include "online/LoginController.h"
#include "online/RewardedVideoScreen.h"
#include "online/RewardedVideoStandIn.h"
#include "player/SaveData.h"
#include "scenes/AdVideoTemplate.h"
#include "scenes/BattlePopupTemplates.h"
#include "shell/MainController.h"
#include "shell/SceneController.h"
#include "ui/PopupController.h"
#include "ui/Utils.h"

namespace battleend {

using State = GameController::E_GAMESTATE;

struct BattleEndFixture : ::testing::Test {
    TempFolder folder;
    std::unique_ptr<GameApp> app;
    std::vector<std::string> logs;

    ~BattleEndFixture() override {
        app.reset();
        CustomUtils::Utils::SetLogSink({});
    }

    engine::Engine& Eng() { return app->Engine(); }
    GameController& Game() { return *GameController::instance; }
    EnemyController& Enemy() { return *EnemyController::instance; }
    PopupController& Popups() { return *PopupController::instance; }
    BaseData& Base() { return *SaveData::baseData; }

    // Boots, signs in and enters the battle of chapter 1. `noFill` makes every rewarded video fail
    // to load; `beforeBattle` runs once the player's records are loaded.
    void StartBattle(bool noFill = false, const std::function<void()>& beforeBattle = {}) {
        CustomUtils::Utils::SetLogSink([this](bool, std::string_view line) { logs.emplace_back(line); });
        app = std::make_unique<GameApp>(GameOptions{folder.Path(), BRASSHOLD_SOURCE_DIR "/assets", 11, true});
        app->Boot();
        engine::Resources& res = Eng().Res();
        if (!res.HasTemplate(PopupController::TemplatePath(E_POPUP::Pause))) RegisterBattlePopupTemplates(res);
        if (!res.HasTemplate(RewardedVideoStandIn::kScreenTemplate)) RegisterAdVideoTemplate(res);
        Eng().Settings().SetInt(RewardedVideoStandIn::kNoFillKey, noFill ? 1 : 0);
        ASSERT_TRUE(RunUntil([] { return LoginController::instance && LoginController::instance->IsSignedIn(); }, 1200));
        AdMobController::Instance();
        if (beforeBattle) beforeBattle();
        MainController::instance->curChapterIndex = 0;
        SceneController::Instance()->MoveScene(ConstValue::SCENENAME::MainScene);
        ASSERT_TRUE(RunUntil([] { return GameController::instance.Get() != nullptr; }, 600));
        ASSERT_TRUE(RunUntil([this] { return Game().gameState() == State::E_PLAY; }, 600));
    }

    void Step(int frames = 1) { app->RunHeadless(static_cast<std::uint64_t>(frames)); }
    void RunFor(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    bool RunUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) Step();
        return done();
    }

    // Kills `count` monsters of the road as they come (their gold, experience and SP are earned).
    void KillMonsters(int count) {
        int killed = 0;
        while (killed < count) {
            ASSERT_TRUE(RunUntil([this] { return !Enemy().enemyList().empty(); }, 30 * 60)) << "no monster came";
            Step(2);
            for (EnemyTank* unit : Enemy().enemyList())
                if (killed < count) {
                    unit->SetDead();
                    ++killed;
                }
            Step();
        }
    }

    // The battle ends as the wave spawner ends it; the popups follow after the result is recorded.
    void EndBattle(bool win) { Game().OnEventGameEnd(win); }

    template <typename T>
    T* OpenPopup(E_POPUP kind) {
        for (const auto& p : Popups().GetOpenPopupList())
            if (p && p->GetPopupType() == kind) return dynamic_cast<T*>(p.Get());
        return nullptr;
    }
    bool IsOpen(E_POPUP kind) { return OpenPopup<PopupBase>(kind) != nullptr; }
    PopupBase* Top() { return Popups().CurPopupOpen(); }

    engine::SceneObject& Part(engine::SceneObject& root, const std::string& path) {
        engine::SceneObject* o = root.FindPath(path);
        if (!o) throw std::runtime_error("no " + path + " under " + root.Name());
        return *o;
    }
    engine::SceneObject& Part(PopupBase& popup, const std::string& path) { return Part(popup.Owner(), path); }
    std::string TextOf(PopupBase& popup, const std::string& path) {
        engine::Text* text = Part(popup, path).GetComponent<engine::Text>();
        return text ? text->GetText() : "";
    }

    static engine::Vec2 CenterOf(const engine::SceneObject& o) { return engine::UiTree::CanvasRect(o).Center(); }
    void Click(engine::Vec2 p) {
        Eng().Pointer().Press(p);
        Eng().Pointer().Release(p);
        Step();
    }
    void Click(const engine::SceneObject& o) { Click(CenterOf(o)); }
    void Click(PopupBase& popup, const std::string& path) { Click(Part(popup, path)); }

    // The rewarded video on screen, if one shows.
    RewardedVideoScreen* Video() { return Eng().FindObjectOfType<RewardedVideoScreen>(); }
    // Watches the video to its end and closes it.
    void WatchVideo() {
        ASSERT_TRUE(RunUntil([this] { return Video() != nullptr; }, 10)) << "no video showed";
        ASSERT_TRUE(RunUntil([this] { return Video()->Finished(); }, 8 * 60));
        Click(Video()->closeButton->Owner());
        Step(2);
    }
    void SkipVideo() {
        ASSERT_TRUE(RunUntil([this] { return Video() != nullptr; }, 10)) << "no video showed";
        Step();
        Click(Video()->closeButton->Owner());
        Step(2);
    }
    bool Logged(const std::string& start) {
        for (const std::string& line : logs)
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }
};

}  // namespace battleend
