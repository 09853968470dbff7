/*
 * Runs a battle as a state machine driven by routines. Awake seeds the random numbers and calls
 * Init, which wires the other controllers' callbacks to the handlers here, builds the wave
 * schedule and starts ResetGame. From there the state goes through ready to play, where GameTimer
 * steps the waves and asks for monsters while the handlers earn and spend SP and keep the HUD
 * informed. A game end freezes the battle through _bPause, saves in CoGameEnd and reaches
 * ShowResult through EndState, which may offer a continue first.
 */
#include "battle/GameController.h"

#include <algorithm>
#include <chrono>
#include <sstream>

#include "battle/hud/CameraShake.h"
#include "battle/hud/DamageTextController.h"
#include "battle/hud/EffectController.h"
#include "battle/enemies/EnemyController.h"
#include "battle/enemies/EnemyTank.h"
#include "battle/tanks/MyTank.h"
#include "battle/tanks/MyTankController.h"
#include "battle/tanks/TankBlock.h"
#include "battle/hud/UIController.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "online/LoginController.h"
#include "player/SaveData.h"
#include "player/TimeController.h"
#include "core/ConstValue.h"
#include "shell/MainController.h"
#include "ui/PopupBase.h"
#include "ui/PopupController.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using engine::SceneObject;

namespace {

// Takes a null root, so a lookup can be chained on a canvas that may be absent.
SceneObject* Find(SceneObject* root, std::string_view name) { return root ? root->FindChild(name) : nullptr; }

// Counts from 0, while the chapter table and the sprite names count from 1. Without a main
// controller it is the first chapter.
int CurChapterIndex() { return MainController::instance ? MainController::instance->curChapterIndex : 0; }

}  // namespace

// A callback into this controller that does nothing once the controller is gone.
template <typename... Args>
std::function<void(Args...)> GameController::Bound(void (GameController::*handler)(Args...)) {
    engine::Ref<GameController> self(this);
    return [self, handler](Args... args) {
        if (GameController* game = self.Get()) (game->*handler)(args...);
    };
}

void GameController::Awake() {
    engine::Engine& eng = engine::Engine::Current();
    // A headless run replays exactly from its seed; play draws from the clock's millisecond.
    if (eng.Config().headless) {
        engine::Random::Shared().Seed(eng.Config().seed);
    } else {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
        engine::Random::Shared().Seed(static_cast<std::uint64_t>(ms));
    }
    // Instance and state are set before Init, because Init starts the reset that later moves the
    // state on; setting E_INIT afterwards could overwrite that.
    instance = this;
    _gameState = E_GAMESTATE::E_INIT;
    Init();
}

void GameController::Init() {
    BaseController::Init();
    // The controller references have to be filled by now. An empty one is skipped together with
    // its callbacks, so a partial scene still starts.
    if (MyTankController* tanks = _tankController.Get()) {
        tanks->Init();
        tanks->Del_TankSelected = Bound(&GameController::OnEvent_TankSelected);
        tanks->Del_TankMerge = Bound(&GameController::OnEvent_TankMerge);
        tanks->Del_TankAttacked = Bound(&GameController::OnEvent_TankAttacked);
    }
    if (UIController* ui = _uiController.Get()) {
        ui->Init();
        ui->Del_RecycleTank = Bound(&GameController::OnEvent_RecycleTank);
        ui->Del_Reinforce = Bound(&GameController::OnEvent_ReinforceTank);
    }
    if (_damageTextController) _damageTextController->Init();
    if (_effectController) _effectController->Init();
    if (EnemyController* enemy = _enemyController.Get()) {
        enemy->Init();
        enemy->SetChapterInfo(CurChapterIndex());
        enemy->Del_EnemyDied = Bound(&GameController::OnEvent_EnemyDied);
        enemy->Del_GameEnd = Bound(&GameController::OnEventGameEnd);
        enemy->Del_EnemyCountRefresh = Bound(&GameController::OnEvent_EnemyCountRefresh);
    }
    if (_timeController) _timeController->Init();

    // A wave lasts until its last spawn second.
    eachWaveTimeList.clear();
    _bossWaves.clear();
    if (TableController* tables = TableController::instance.Get(); tables && tables->dataTable) {
        const DataTable::WaveScript& script = tables->dataTable->GetChapterData(CurChapterIndex() + 1);
        // Lengths are stored in script order and read back as _curWave - 1, while _bossWaves keeps
        // the script's own wave numbers. The two agree only if the script numbers its waves 1, 2,
        // 3 and so on. A wave with entries at seconds 0, 5 and 12 gets length 12.
        for (const auto& [wave, seconds] : script) {
            int last = 0;
            bool boss = false;
            for (const auto& [second, entry] : seconds) {
                last = std::max(last, second);
                // One monster with a skill type other than 0 makes the whole wave a boss wave;
                // indexes without a table row are ignored.
                for (int index : entry.enemyAppearList)
                    if (const MonsterData* m = tables->dataTable->GetEnemies(index); m && m->skillType != 0) boss = true;
            }
            eachWaveTimeList.push_back(last);
            if (boss) _bossWaves.push_back(wave);
        }
    }
    _coResetGame = StartRoutine(ResetGame());
}

// Finds the battle's controllers by scene object name. What is missing stays null, and the code
// using these references tests them first.
void GameController::InitCache() {
    engine::Engine& eng = engine::Engine::Current();
    SceneObject* tankCanvas = eng.FindObject("MainCanvas");
    if (SceneObject* area = Find(tankCanvas, "TankArea")) _tankController = area->GetComponent<MyTankController>();
    if (SceneObject* uiCanvas = eng.FindObject("UICanvas")) {
        if (SceneObject* panel = uiCanvas->FindChild("UIPanel")) {
            UIController* ui = panel->GetComponent<UIController>();
            // The panel gets a UIController if it has none, so the HUD reference is set whenever
            // the panel exists.
            _uiController = ui ? ui : &panel->AddComponent<UIController>();
            _uiController->Del_RandomTank = Bound(&GameController::OnEvent_RankdomTank);
        }
    }
    if (SceneObject* enemy = Find(tankCanvas, "EnemyController")) _enemyController = enemy->GetComponent<EnemyController>();
    if (SceneObject* damage = eng.FindObject("DamageTextCanvas"))
        _damageTextController = damage->GetComponent<DamageTextController>();
    if (SceneObject* effects = eng.FindObject("EffectController")) _effectController = effects->GetComponent<EffectController>();
    if (SceneObject* timer = eng.FindObject("TimeController")) _timeController = timer->GetComponent<TimeController>();

    _bgCanvas = Find(eng.FindObject("BgCanvas"), "Background");
    if (_bgCanvas) {
        if (auto* picture = _bgCanvas->GetComponent<engine::Image>()) {
            const int chapter = CurChapterIndex();
            // Chapter index 0 gives "1 stage"; event maps share one picture.
            const std::string sprite =
                ConstValue::IsEventMap(chapter) ? std::string("event stage") : std::to_string(chapter + 1) + " stage";
            picture->SetSprite(engine::AtlasSprite{"Bg", sprite});
        }
    }
    // The road takes the chapter's look, as the ground does.
    if (SceneObject* road = Find(tankCanvas, "Road")) {
        const int chapter = CurChapterIndex();
        const std::string sprite = ConstValue::IsEventMap(chapter) ? std::string("road_event") : "road_" + std::to_string(chapter + 1);
        // Each strip keeps its own atlas and changes only the sprite name; children without an
        // image are passed over.
        for (std::size_t i = 0; i < road->ChildCount(); ++i)
            if (auto* strip = road->Child(i)->GetComponent<engine::Image>())
                strip->SetSprite(engine::AtlasSprite{strip->GetSprite().atlas, sprite});
    }
    if (PopupController* popups = PopupController::instance.Get()) popups->InputMainCamera();

    _trans_WayPoint.clear();
    if (SceneObject* way = Find(tankCanvas, "EnemyWay")) {
        // The list has one slot per child, so positions match the child order. A child without
        // "Way" in its name leaves its slot empty, and trans_WayPoint returns that slot as null.
        _trans_WayPoint.resize(way->ChildCount());
        for (std::size_t i = 0; i < way->ChildCount(); ++i)
            if (way->Child(i)->Name().find("Way") != std::string::npos) _trans_WayPoint[i] = way->Child(i);
    }
    _tras_WayStart = Find(tankCanvas, "WayStart");
}

int GameController::SelectedDeck() const { return MainController::instance ? MainController::instance->selectedDeck : 0; }

// Kinds outside the deck read as 0, the same as a deck kind not yet reinforced.
int GameController::GetTankReinforceValue(int tankindex) const {
    const int* n = _reinforceValue.Find(tankindex);
    return n ? *n : 0;
}

// The rise is linear, not compounded: with a base fee of 50, the first paid tank would cost 50,
// the second 55 and the third 60.
std::int64_t GameController::nextTankFee() const {
    if (_createRandomTank < ConstValue::FREE_TANKCOUNT) return 0;
    // The growth is a 32-bit float product, truncated.
    const float extra = static_cast<float>(ConstValue::TANK_BASE_FEE) * 0.1f *
                        static_cast<float>(_createRandomTank - ConstValue::FREE_TANKCOUNT);
    return ConstValue::TANK_BASE_FEE + static_cast<std::int64_t>(extra);
}

std::vector<engine::Transform*> GameController::trans_WayPoint() const {
    std::vector<engine::Transform*> out;
    out.reserve(_trans_WayPoint.size());
    for (auto& w : _trans_WayPoint) out.push_back(w ? &w->GetTransform() : nullptr);
    return out;
}

engine::Transform* GameController::tras_WayStart() const { return _tras_WayStart ? &_tras_WayStart->GetTransform() : nullptr; }

// Resets the plain values before the first wait, so a controller that reads them during its own
// reset sees the new battle. The controllers then reset one after another, and E_READY follows
// only when the last has finished.
engine::Routine GameController::ResetGame() {
    // The old clock and the old ending must not run on into the new battle.
    StopRoutine(_coPlayTime);
    StopRoutine(_coGameEnd);
    _createRandomTank = 0;
    _elapsedTime = 0;
    _reinforceValue.clear();
    _bPause = false;
    _bLastWave = false;
    _bWaveWait = false;
    bAskContinue = false;
    _curWave = 1;
    _spPoint = ConstValue::START_SP;
    _totalGainGold = 0;
    _totalGainExp = 0;
    _bFinished = false;
    _recordedLastWave = 0;
    _bossWarnedWave = 0;
    if (SaveData::invenData) {
        // An entry of 0 marks a kind as part of the deck: OnEvent_ReinforceTank refuses kinds
        // without one, and the number of entries bounds the random draw. Negative deck values get
        // no entry.
        if (const std::vector<int>* deck = SaveData::invenData->decklist.Find(SelectedDeck()))
            for (int index : *deck)
                if (index >= 0) _reinforceValue[index] = 0;
    }
    engine::Ref<UIController> ui = _uiController;
    if (ui) ui->RefreshTopUI();
    if (ui) co_await ui->ResetGame();
    if (_enemyController) co_await _enemyController->ResetGame();
    if (_damageTextController) co_await _damageTextController->ResetGame();
    if (_effectController) co_await _effectController->ResetGame();
    if (_tankController) co_await _tankController->ResetGame();
    SetState(E_GAMESTATE::E_READY);
    engine::Time::SetTimeScale(1);
}

void GameController::ClosePausePopup() {
    if (PopupBase* popup = _popup_pause.Get()) popup->ClosePopup(false, {}, false);
}

void GameController::SetState(E_GAMESTATE newState) {
    _gameState = newState;
    switch (newState) {
        case E_GAMESTATE::E_READY:
            // Stops a sequence still under way, so that two of them cannot both lead into E_PLAY.
            StopRoutine(_coReadyGame);
            _coReadyGame = StartRoutine(CoReadyGame());
            break;
        case E_GAMESTATE::E_PLAY:
            ClosePausePopup();
            StopRoutine(_coStartGame);
            _coStartGame = StartRoutine(CoStartGame());
            break;
        case E_GAMESTATE::E_CONTINUE:
            // E_CONTINUE is only a passage back to E_PLAY. The state has to change before the
            // timer runs, because GameTimer ends in any other state once unfrozen.
            _gameState = E_GAMESTATE::E_PLAY;
            ClosePausePopup();
            StopRoutine(_coPlayTime);
            // The clock and wave are kept in members, so the new routine goes on from the same
            // second instead of starting the wave over.
            _coPlayTime = StartRoutine(GameTimer());
            _bPause = false;
            break;
        case E_GAMESTATE::E_PAUSE:
            // Freezes the battle even when no popup controller exists to show the pause popup.
            _bPause = true;
            if (PopupController* popups = PopupController::instance.Get()) {
                _popup_pause = popups->GetPopupBase(E_POPUP::Pause);
                if (_popup_pause) _popup_pause->OpenPopup();
            }
            break;
        case E_GAMESTATE::E_SUC:
        case E_GAMESTATE::E_FAIL:
            EndState();
            break;
        default: break;
    }
}

engine::Routine GameController::CoReadyGame() {
    // Play starts only after the HUD has finished its ready sequence.
    if (_uiController) co_await _uiController->ReadyGame();
    SetState(E_GAMESTATE::E_PLAY);
}

engine::Routine GameController::CoStartGame() {
    _bPause = false;
    if (_enemyController) _enemyController->bPlay = true;
    if (_uiController) _uiController->StartGame();
    StopRoutine(_coPlayTime);
    _coPlayTime = StartRoutine(GameTimer());
    co_await engine::Seconds{1};
}

void GameController::PauseGame() {
    // Acts as a toggle. Before play starts and after a result it does nothing, so neither can be
    // left by pausing.
    switch (_gameState) {
        case E_GAMESTATE::E_READY:
        case E_GAMESTATE::E_SUC:
        case E_GAMESTATE::E_FAIL: return;
        case E_GAMESTATE::E_PAUSE: SetState(E_GAMESTATE::E_CONTINUE); return;
        default: SetState(E_GAMESTATE::E_PAUSE); return;
    }
}

void GameController::Update() {
    if (engine::Engine::Current().Keys().GetKeyDown(engine::KeyCode::Escape)) PauseGame();
}

// Checks each frame but acts once per whole second, in one of three phases: a regular wave, the
// wait after it, or the last wave. _elapsedTime counts within the phase and returns to 0 on a
// change. If wave 1 lasts 20 seconds, second 20 makes _curWave 2 and starts the wait, and
// WaveChanged(2) follows when WAVE_WAIT is reached.
engine::Routine GameController::GameTimer() {
    using SPARE = UIController::SPARETIME_TYPE;
    for (;; co_await engine::NextFrame{}) {
        // Tested before the state, so the timer waits through E_PAUSE instead of ending. The
        // loop's step still runs on continue and gives up the frame.
        if (_bPause) continue;
        _elapsedTime += engine::Time::DeltaTime();
        if (_gameState != E_GAMESTATE::E_PLAY) co_return;
        const int s = static_cast<int>(_elapsedTime);
        // Frames within the same second are skipped: 3.2 and 3.9 both give 3, and only the first
        // of them acts.
        if (s == _beforeTime) continue;
        _beforeTime = s;
        UIController* ui = _uiController.Get();
        if (_bWaveWait) {
            if (ui) ui->SetTimer(SPARE::E_WAIT_NEXT_WAVE, static_cast<float>(s), ConstValue::WAVE_WAIT);
            if (static_cast<float>(s) >= ConstValue::WAVE_WAIT) {
                _bWaveWait = false;
                // Second 0 counts as handled, so the next phase normally takes its first step at
                // second 1.
                _beforeTime = 0;
                _elapsedTime = 0;
                if (_bLastWave) {
                    Utils::Log("======== [ Last Wave ] ========");
                    if (ui) ui->WaveChanged(ConstValue::LAST_WAVE_MARKER);
                } else if (ui) {
                    ui->WaveChanged(_curWave);
                }
            }
        } else if (_bLastWave) {
            if (ui) ui->SetTimer(SPARE::E_BOSS, ConstValue::WAVE_END - static_cast<float>(s), ConstValue::WAVE_END);
            // Strictly greater, so the countdown stands at zero for a second before the defeat:
            // with WAVE_END at 30, second 30 shows 0 and second 31 ends the battle.
            if (static_cast<float>(s) > ConstValue::WAVE_END) {
                if (ui) ui->SetTimer(SPARE::E_BOSS, 0, 0);
                _beforeTime = 0;
                // Running out of time in the last wave is a defeat. The timer never reports a
                // victory; that arrives through the enemy controller's Del_GameEnd.
                OnEventGameEnd(false);
                co_return;
            }
        } else {
            if (_curWave < 1 || _curWave > RegularWaveCount()) {
                // A schedule without waves goes straight to the bonus wave.
                _bLastWave = true;
                continue;
            }
            const int t = eachWaveTimeList[static_cast<std::size_t>(_curWave - 1)];
            // Remembers the wave already looked at, so the warning comes at most once per wave
            // although this runs every second.
            if (_bossWarnedWave != _curWave) {
                _bossWarnedWave = _curWave;
                if (ui && IsBossWave(_curWave)) ui->ShowBossWarning();
            }
            if (ui) ui->SetTimer(SPARE::E_WAVE, static_cast<float>(t - s), static_cast<float>(t));
            // Called before the end check below, so monsters listed for the wave's last second are
            // still asked for.
            if (_enemyController) _enemyController->CreateEnemyTank(_curWave, s);
            if (s >= t) {
                _curWave += 1;
                _bWaveWait = true;
                _beforeTime = 0;
                _elapsedTime = 0;
                // The wait flag is set as well, so the last wave also begins only after the usual
                // pause. _curWave is then one past the regular count.
                if (_curWave > RegularWaveCount()) _bLastWave = true;
            }
        }
    }
}

void GameController::OnEvent_RankdomTank() {
    // The first FREE_TANKCOUNT tanks skip the money check; after that too little SP ends the
    // request without a change.
    if (_createRandomTank >= ConstValue::FREE_TANKCOUNT && _spPoint < nextTankFee()) return;
    const int kinds = static_cast<int>(_reinforceValue.size());
    if (kinds == 0 || !SaveData::invenData) return;
    const int i = engine::Random::Shared().Range(0, kinds);
    const int index = SaveData::invenData->GetTableIndexOfDeck(SelectedDeck(), i);
    // The tank is created before anything is paid, so a refused creation costs nothing and leaves
    // the price as it was.
    if (index < 0 || !_tankController || !_tankController->CreateMyTank(index)) return;
    // Charged before _createRandomTank goes up, so the price is the one checked at the top and not
    // that of the following tank.
    _spPoint -= nextTankFee();
    if (_uiController) {
        _uiController->RefreshSP();
        _uiController->CreateTank(index);
    }
    _createRandomTank += 1;
}

void GameController::OnEvent_TankSelected(MyTank* selectedTank) {
    if (_uiController) _uiController->TankSelected(selectedTank);
}

void GameController::OnEvent_RecycleTank(MyTank* del_tank) {
    if (!del_tank || !_tankController) return;
    // The kind is read before RemoveMyTank, since the tank should not be used after its removal. A
    // tank without info reports kind -1.
    const TankInfoPtr info = del_tank->tankinfo();
    const int kind = info ? info->tankBaseData.tankindex : -1;
    _tankController->RemoveMyTank(del_tank);
    if (_uiController) _uiController->RemoveTank(kind);
    // The refund is a fixed amount, whatever was paid for the tank.
    _spPoint += ConstValue::REFUND_AMOUNT;
    if (_uiController) _uiController->RefreshSP();
}

void GameController::OnEvent_ReinforceTank(int tableindex) {
    int* n = _reinforceValue.Find(tableindex);
    // Only the deck's kinds can be reinforced, and never past the fee table.
    if (!n || *n >= static_cast<int>(ConstValue::ReinforceFee.size())) return;
    // The number already bought picks the fee, so the first reinforcement costs entry 0 and the
    // second entry 1.
    const int fee = ConstValue::ReinforceFee[static_cast<std::size_t>(*n)];
    // The screen checks the fee first; a direct call must not drive the money below zero either.
    if (_spPoint < fee) return;
    _spPoint -= fee;
    if (_uiController) _uiController->RefreshSP();
    *n += 1;
    // Comes after the count went up, so GetTankReinforceValue already gives the new level to
    // whoever asks during this call.
    if (_tankController) _tankController->OnEventTankReinforce(tableindex);
}

void GameController::OnEvent_EnemyDied(EnemyTank* deadEnemyTank) {
    if (!deadEnemyTank) return;
    // SP can be spent in the battle at once, while gold and experience are only summed here and
    // paid out at its end.
    const MonsterData& info = deadEnemyTank->monsterInfo();
    _spPoint += info.sp;
    _totalGainGold += info.gold;
    _totalGainExp += info.exp;
    if (_uiController) _uiController->RefreshSP();
    if (_tankController) _tankController->EnemyTankDead(deadEnemyTank);
}

void GameController::OnEvent_TankMerge(int tankIndex) {
    if (_uiController) _uiController->RemoveTank(tankIndex);
}

void GameController::OnEvent_TankAttacked(int tankIndex) {
    if (_uiController) _uiController->RemoveTank(tankIndex);
}

void GameController::OnEvent_EnemyCountRefresh(int count) {
    if (_uiController) _uiController->RefreshMonsterCount(count);
}

void GameController::OnEventTankChange(int removeTankIndex, int NewTankIndex) {
    if (!_uiController) return;
    _uiController->RemoveTank(removeTankIndex);
    _uiController->CreateTank(NewTankIndex);
}

void GameController::OnEvent_Retry() {
    // A reset still waiting on a controller is dropped first, so that two resets do not
    // interleave.
    StopRoutine(_coResetGame);
    _coResetGame = StartRoutine(ResetGame());
}

void GameController::OnEventGameEnd(bool bWin) {
    // The freeze flag doubles as a guard: the first end sets it, and a second report, such as a
    // timeout just after a victory, is ignored.
    if (_bPause) return;
    _bPause = true;
    StopRoutine(_coGameEnd);
    _coGameEnd = StartRoutine(CoGameEnd(bWin));
}

engine::Routine GameController::CoGameEnd(bool bWin) {
    // Counts finished waves. With 10 regular waves, a defeat during wave 10 gives 10 - 1 = 9; in
    // the last wave _curWave is 11, which gives 11 - 2 = 9.
    const int lastWave = _bLastWave ? _curWave - 2 : _curWave - 1;
    const int chapter = CurChapterIndex();
    if (!ConstValue::IsEventMap(chapter)) {
        const int waves = bWin ? RegularWaveCount() : lastWave;
        _recordedLastWave = waves;
        co_await Utils::SetChapterLastWave(chapter, waves, _totalGainGold, bWin);
    } else {
        _recordedLastWave = lastWave;
        // The event record improves with a higher wave, or with more gold at the same wave.
        if (SaveData::bestEventWave < lastWave ||
            (SaveData::bestEventWave == lastWave && SaveData::bestEventScore < _totalGainGold)) {
            // Puts the wave above the gold in one number: with a factor of 1000000, wave 12 and
            // 3400 gold would give 12003400. Scores sort by wave first only while the gold stays
            // below the factor.
            const double score = lastWave * ConstValue::EVENT_BEST_SCORE_DIGIT + _totalGainGold;
            std::ostringstream log;
            // The default of 6 significant digits would print large scores rounded and in exponent
            // form.
            log.precision(15);
            log << "totalScore : " << score << "   _totalGainGold : " << _totalGainGold << "   lastWave : " << lastWave;
            Utils::Log(log.str());
            if (LoginController* login = LoginController::instance.Get()) co_await login->ReqUpdateEventBestScore(score);
        }
    }
    co_await engine::Seconds{0.5};
    Utils::Log("Save CurChapter Result Info Success >> Show Popup");
    // The state changes only after the saves above were awaited; until then _bPause alone holds
    // the battle still.
    SetState(bWin ? E_GAMESTATE::E_SUC : E_GAMESTATE::E_FAIL);
}

void GameController::EndState() {
    _bPause = true;
    // Taken before the scale goes to 1, so that an accepted continue can bring the speed back.
    // While an offer is open it is not taken again, since that would store the 1 set here.
    if (!_bFinished && !_bContinueOffered) _savedTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(1);
    if (_gameState == E_GAMESTATE::E_FAIL && !bAskContinue) {
        // Both flags are set before the offer goes out, because a handler may answer within the
        // call. A refusal needs _bContinueOffered and enters EndState again, where bAskContinue
        // leads on to ShowResult.
        bAskContinue = true;
        _bContinueOffered = true;
        // The continue popup comes with the battle's end popups; until one answers, the offer is
        // refused at once and the battle goes on to its result.
        if (Del_ContinueOffer) {
            Del_ContinueOffer();
            return;
        }
        OnEvent_RejectContinue();
        return;
    }
    ShowResult();
}

void GameController::OnEvent_RejectContinue() {
    // An offer takes one answer; clearing the flag turns a later accept or refusal into a no-op.
    if (!_bContinueOffered) return;
    _bContinueOffered = false;
    Utils::Log("continue Del_Reject");
    SetState(E_GAMESTATE::E_FAIL);
}

void GameController::OnEvent_Continue() {
    if (!_bContinueOffered) return;
    _bContinueOffered = false;
    if (!_enemyController) return;
    Utils::Log("이어하기 고고");
    // The callback may run after this controller is gone, so it holds a Ref and tests it instead
    // of using `this`.
    engine::Ref<GameController> self(this);
    _enemyController->DeadEnemyHalf([self] {
        if (!self) return;
        self->_bPause = false;
        // Sets the clock within the current phase; the wave number, SP and earnings stay as they
        // were.
        self->_elapsedTime = ConstValue::CONTINUETIME;
        engine::Time::SetTimeScale(self->_savedTimeScale);
        if (self->_uiController) self->_uiController->RefreshTopUI();
        // Starts a new GameTimer, which is needed because the old one has ended itself when the
        // last wave ran out of time.
        self->SetState(E_GAMESTATE::E_CONTINUE);
    });
}

void GameController::ShowResult() {
    BattleResult result;
    result.isSuccess = _gameState == E_GAMESTATE::E_SUC;
    if (BaseData* base = SaveData::baseData.get()) {
        // Level and experience are noted before AddUserExp changes them, so the result can show
        // the progress made.
        result.beforeLevel = base->userLevel;
        result.beforeExp = base->userExp;
        if (TableController* tables = TableController::instance.Get(); tables && tables->dataTable) {
            const auto& levels = tables->dataTable->dic_LevelData;
            base->AddUserExp(_totalGainExp, levels);
            // At the top level nothing is gained.
            if (base->userExp == result.beforeExp && base->userLevel == result.beforeLevel) _totalGainExp = 0;
            // Goes through each level gained: from level 3 to 5 it handles rows 4 and 5. A missing
            // row ends the loop, leaving out the levels after it.
            for (int level = result.beforeLevel + 1; level <= base->userLevel; ++level) {
                const LevelData* row = levels.Find(level);
                if (!row) break;
                base->SetGold(row->levelUpGold);
                base->SetGem(row->levelUpGem);
            }
        }
    }
    result.getExp = _totalGainExp;
    // In the last wave _curWave is one past the regular count, so 11 of 10 is shown as 10.
    result.wave = std::min(_curWave, RegularWaveCount());
    result.maxWave = RegularWaveCount();
    // Event maps report no gold; there the gold counts towards the score in CoGameEnd.
    result.totalGainGold = ConstValue::IsEventMap(CurChapterIndex()) ? 0 : _totalGainGold;
    _result = result;
    // Result and flag are in place before the callback, so its handler can read result() and
    // bFinished().
    _bFinished = true;
    Del_BattleFinished(result.isSuccess);
}

const EnemyTank* GameController::LivingBoss() const {
    return _enemyController ? _enemyController->LivingBoss() : nullptr;
}

bool GameController::IsBossWave(int wave) const { return std::find(_bossWaves.begin(), _bossWaves.end(), wave) != _bossWaves.end(); }

std::vector<TankBlock*> GameController::GetRandomTarget() const {
    return _tankController ? _tankController->GetActiveTankBlock() : std::vector<TankBlock*>{};
}

void GameController::ShakePanel() {
    if (_tankController) _tankController->Shake();
    if (_enemyController) _enemyController->Shake();
    if (SceneObject* bg = _bgCanvas.Get()) {
        CameraShake* shake = bg->GetComponent<CameraShake>();
        // The background gets its shake component on first use and keeps it for later shakes.
        if (!shake) shake = &bg->AddComponent<CameraShake>();
        shake->PlayShake();
    }
}

void GameController::ShowBossBlockSkill(EnemyBossBase* bossinfo) {
    if (_enemyController) _enemyController->BossBlockSkill(bossinfo);
}
