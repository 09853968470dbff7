#pragma once
// One battle: the state machine, the wave clock (one step per whole second of battle time), the
// battle money (SP), reinforcements and earnings, victory and defeat, and the wiring of the other
// battle controllers through their Del_ callbacks. bPause is the one freeze switch of a battle.
#include <cstdint>
#include <functional>
#include <vector>

#include "data/OrderedMap.h"
#include "engine/Ref.h"
#include "core/BaseController.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
class MyTankController;
class UIController;
class EnemyController;
class DamageTextController;
class EffectController;
class TimeController;
class PopupBase;
class MyTank;
class EnemyTank;
class EnemyBossBase;
class TankBlock;

class GameController : public BaseController {
public:
    enum class E_GAMESTATE {
        E_INIT = 0,
        E_READY = 1,
        E_PLAY = 2,
        E_CONTINUE = 3,
        E_PAUSE = 4,
        E_BOSS = 5,  // declared, never entered
        E_SUC = 6,
        E_FAIL = 7
    };

    static inline engine::Ref<GameController> instance;

    // For each regular wave, in order, its length in seconds.
    std::vector<int> eachWaveTimeList;
    // The continue offer has been made in this battle.
    bool bAskContinue = false;

    // Read-only state.
    E_GAMESTATE gameState() const { return _gameState; }
    bool bPause() const { return _bPause; }
    bool bLastWave() const { return _bLastWave; }
    bool bWaveWait() const { return _bWaveWait; }
    int curWave() const { return _curWave; }
    float elapsedTime() const { return _elapsedTime; }
    std::int64_t spPoint() const { return _spPoint; }
    int createRandomTank() const { return _createRandomTank; }
    int totalGainGold() const { return _totalGainGold; }
    int totalGainExp() const { return _totalGainExp; }
    // Tank table index -> reinforcements bought in this battle (0 to 3), for the deck's kinds.
    const OrderedMap<int, int>& reinforceValue() const { return _reinforceValue; }
    int GetTankReinforceValue(int tankindex) const;
    // Price of the next random tank: free for the first FREE_TANKCOUNT, then base + 10 % per tank.
    std::int64_t nextTankFee() const;

    // The monsters' road: the waypoints in child order of "EnemyWay" and the start gate. They live in
    // the tank canvas, in the space shared by the grid and the enemy container.
    std::vector<engine::Transform*> trans_WayPoint() const;
    engine::Transform* tras_WayStart() const;

    // The battle's controllers, as found by InitCache.
    MyTankController* tankController() const { return _tankController.Get(); }
    UIController* uiController() const { return _uiController.Get(); }

    void Init() override;
    void InitCache() override;

    void SetState(E_GAMESTATE newState);
    // For callers outside the battle (the pause popup).
    void ChangeState(E_GAMESTATE newState) { SetState(newState); }
    // Pause or resume; the HUD's play button and the back key.
    void PauseGame();

    // Handlers bound to the other controllers' callbacks.
    void OnEvent_RankdomTank();
    void OnEvent_TankSelected(MyTank* selectedTank);
    void OnEvent_RecycleTank(MyTank* del_tank);
    void OnEvent_ReinforceTank(int tableindex);
    void OnEvent_EnemyDied(EnemyTank* deadEnemyTank);
    void OnEventGameEnd(bool bWin);
    void OnEvent_TankMerge(int tankIndex);
    void OnEvent_TankAttacked(int tankIndex);
    void OnEvent_EnemyCountRefresh(int count);
    // A boss turned a tank of one kind into another.
    void OnEventTankChange(int removeTankIndex, int NewTankIndex);
    // The result popup's retry.
    void OnEvent_Retry();
    // The continue offer's answers: accepting kills half the monsters, then the wave clock resumes
    // at CONTINUETIME; refusing goes on to the result.
    void OnEvent_Continue();
    void OnEvent_RejectContinue();
    // Raised when the first defeat of a battle offers a continue; the handler answers with
    // OnEvent_Continue or OnEvent_RejectContinue. Without a handler the offer is refused at once.
    std::function<void()> Del_ContinueOffer;

    // The first living boss on the road, or none: the HUD shows its hit points.
    const EnemyTank* LivingBoss() const;
    // Whether wave `wave` of the battle's schedule sends a boss.
    bool IsBossWave(int wave) const;

    // Grid blocks that hold a tank (full blocks, column by column), for boss attacks.
    std::vector<TankBlock*> GetRandomTarget() const;
    // Shakes the grid, the monster layer and the background.
    void ShakePanel();
    void ShowBossBlockSkill(EnemyBossBase* bossinfo);

    // What the result popup is given at the end of a battle.
    struct BattleResult {
        int beforeLevel = 0;
        int beforeExp = 0;
        int getExp = 0;
        int wave = 0;
        int maxWave = 0;
        int totalGainGold = 0;
        bool isSuccess = false;
    };
    const BattleResult& result() const { return _result; }

    // Called once the battle's result has been recorded (after E_SUC, or E_FAIL with no continue
    // offer pending). Headless runs read the result here; the popups of the battle's end come later.
    std::function<void(bool bWin)> Del_BattleFinished = [](bool) {};
    // Whether the battle has ended and its result is recorded (E_SUC, or E_FAIL past the offer).
    bool bFinished() const { return _bFinished; }
    // The last wave as recorded at the end of the battle.
    int recordedLastWave() const { return _recordedLastWave; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine ResetGame();
    engine::Routine CoReadyGame();
    engine::Routine CoStartGame();
    engine::Routine GameTimer();
    engine::Routine CoGameEnd(bool bWin);
    void ShowResult();
    void EndState();
    void ClosePausePopup();
    int RegularWaveCount() const { return static_cast<int>(eachWaveTimeList.size()); }
    int SelectedDeck() const;
    template <typename... Args>
    std::function<void(Args...)> Bound(void (GameController::*handler)(Args...));

    E_GAMESTATE _gameState = E_GAMESTATE::E_INIT;
    engine::RoutineId _coStartGame;
    engine::RoutineId _coReadyGame;
    engine::RoutineId _coPlayTime;
    engine::RoutineId _coResetGame;
    engine::RoutineId _coGameEnd;

    engine::Ref<MyTankController> _tankController;
    engine::Ref<UIController> _uiController;
    engine::Ref<EnemyController> _enemyController;
    engine::Ref<DamageTextController> _damageTextController;
    engine::Ref<EffectController> _effectController;
    engine::Ref<TimeController> _timeController;
    engine::Ref<engine::SceneObject> _bgCanvas;
    engine::Ref<PopupBase> _popup_pause;

    int _createRandomTank = 0;
    int _curWave = 1;
    bool _bLastWave = false;
    bool _bWaveWait = false;
    int _beforeTime = -1;
    float _elapsedTime = 0;
    std::vector<engine::Ref<engine::SceneObject>> _trans_WayPoint;
    std::vector<int> _bossWaves;
    int _bossWarnedWave = 0;
    engine::Ref<engine::SceneObject> _tras_WayStart;
    std::int64_t _spPoint = 0;
    OrderedMap<int, int> _reinforceValue;
    int _totalGainGold = 0;
    int _totalGainExp = 0;
    bool _bPause = false;

    float _savedTimeScale = 1;
    bool _bFinished = false;
    bool _bContinueOffered = false;
    BattleResult _result;
    int _recordedLastWave = 0;
};
