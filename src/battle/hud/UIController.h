#pragma once
// The battle screen: the top bar (SP, wave label and progress, pause and speed buttons, tank
// counts, monster counter with its warning), the bottom bar (random tank, recycle, one reinforce
// button per deck tank) and the start banner. It shows GameController's state and turns button
// presses into its handlers through three callbacks.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "core/BaseController.h"

namespace engine {
class Animator;
class Button;
class Image;
class SceneObject;
class Slider;
class Text;
}  // namespace engine
class MyTank;
class TankCountInfoUI;
class TankUpgradeButton;

class UIController : public BaseController {
public:
    enum class SPARETIME_TYPE { E_WAVE = 0, E_WAIT_NEXT_WAVE = 1, E_BOSS = 2 };

    static constexpr const char* EnableRandomButtonImageString = "common_button_blue_square2";
    static constexpr const char* EnableRefundButtonImageString = "common_button_red_square2";
    static constexpr const char* DisableButtonImageString = "common_button_gray_square";
    static constexpr const char* kAtlas = "CommonUIAtlas";
    static constexpr int WARNING_COUNT = 80;

    static inline engine::Ref<UIController> instance;

    std::function<void(MyTank*)> Del_RecycleTank = [](MyTank*) {};
    std::function<void()> Del_RandomTank = [] {};
    std::function<void(int)> Del_Reinforce = [](int) {};

    void Init() override;
    void InitCache() override;
    void InitLocalize() override;

    // Called by GameController.
    engine::Routine ResetGame();
    engine::Routine ReadyGame();
    void StartGame();
    void WaveChanged(int wave);
    void SetTimer(SPARETIME_TYPE inTimeType, float spareTime, float endTime);
    void RefreshMonsterCount(int monsterCnt);
    void RefreshSP();
    void RefreshTopUI();
    void RefreshBottomUI();
    void CreateTank(int tankTableIndex);
    void RemoveTank(int tankTableIndex);
    void TankSelected(MyTank* selectedTank);

    // Button handlers.
    void OnButtonDown_RandomTank();
    void OnButtonDown_RecycleTank();
    void OnButtonDown_Play();
    void OnButtonDown_TimeScale();
    void OnButtonDown_TankCountPanel();
    void OnEvent_ReinforceTank(int tableIndex);

    // Tags on the random-tank button: the tank is free; the grid has no free block.
    static constexpr const char* kFreeTag = "FreeTag";
    static constexpr const char* kFullTag = "FullTag";
    static constexpr const char* kBossWarning = "BossWarning";
    static constexpr const char* kBossHp = "BossHp";
    // How long the boss warning stays, in battle seconds.
    static constexpr float kBossWarningSeconds = 2.5f;

    // A boss wave starts: the warning band shows for a while.
    void ShowBossWarning();

    // What the screen shows, for scripts and tests.
    std::string spText() const;
    std::string waveText() const;
    std::string randomFeeText() const;
    std::string monsterCountText() const;
    std::string timeScaleText() const;
    bool goldLackShown() const;
    bool freeTagShown() const;
    bool bossWarningShown() const;
    bool bossHpShown() const;
    std::string bossHpText() const;
    bool fullTagShown() const;
    bool warningPlaying() const;
    std::string randomButtonSprite() const;
    std::string refundButtonSprite() const;
    const std::vector<engine::Ref<TankUpgradeButton>>& reinforceButtons() const { return _tankReinforceButton; }
    const std::vector<engine::Ref<TankCountInfoUI>>& tankCountUI() const { return _tankCountUI; }
    bool bShowtankCountPanel() const { return _bShowtankCountPanel; }

protected:
    // Follows the living boss's hit points.
    void Update() override;

private:
    engine::Routine CoBossWarning();
    void InitBottomUICache();
    void InitBottomUI();
    void ResetBottomUI();
    void RefreshTimeScaleButton();
    void SetButtonSprite(engine::SceneObject* button, const char* sprite);
    void OnClick(engine::SceneObject* button, void (UIController::*handler)());
    engine::Routine CoTimerLerp(float targetValue);
    // Stops the monster warning and puts its icon back as the scene made it.
    void ResetMonsterWarning();
    void RefreshRandomButtonTags();

    engine::Ref<MyTank> _selectTank;
    engine::Ref<engine::SceneObject> _randomTankButton;
    engine::Ref<engine::Text> _randomTankFee;
    engine::Ref<engine::SceneObject> _goldLackObj;
    engine::Ref<engine::SceneObject> _freeTag;
    engine::Ref<engine::SceneObject> _fullTag;
    engine::Ref<engine::SceneObject> _bossWarning;
    engine::Ref<engine::SceneObject> _bossHp;
    engine::Ref<engine::Image> _bossHpFill;
    engine::Ref<engine::Text> _bossHpText;
    // The whole hit points the bar's text shows, so that it is written only when they change.
    std::int64_t _bossHpShown = 0, _bossHpMaxShown = 0;
    bool _bossHpTextSet = false;
    engine::RoutineId _coBossWarning;
    engine::Ref<engine::SceneObject> _refundButton;
    engine::Ref<engine::Text> _refundTankFee;
    std::vector<engine::Ref<TankUpgradeButton>> _tankReinforceButton;
    engine::Ref<engine::SceneObject> _uiBlock;
    engine::Ref<engine::Animator> _startAnim;
    engine::Ref<engine::Text> _spareSP;
    engine::Ref<engine::Slider> _spareTimeProgress;
    engine::Ref<engine::Text> _waveInfoText;
    engine::Ref<engine::SceneObject> _playButton;
    engine::Ref<engine::SceneObject> _timeScaleButton;
    engine::Ref<engine::Text> _timeScaleValue;
    engine::Ref<engine::SceneObject> _tankCountPanelButton;
    engine::Ref<engine::SceneObject> _tankCountPanelButtonImage;
    bool _bShowtankCountPanel = false;
    engine::Ref<engine::Animator> _tankcountPanelAnim;
    std::vector<engine::Ref<TankCountInfoUI>> _tankCountUI;
    engine::Ref<engine::Animator> _warningAnim;
    engine::Ref<engine::SceneObject> _monsterIcon;
    engine::Ref<engine::Text> _monsterCount;
    int _beforeTime = -1;
    engine::RoutineId _coTimerLerp;
    std::string _sceneWaveText;
    float _sceneTimerValue = 0;
    engine::Color _sceneMonsterIconColor = engine::Color::White();
    float _sceneMonsterIconX = 0;
};
