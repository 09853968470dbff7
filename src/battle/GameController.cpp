#include "battle/GameController.h"

#include "battle/TankBlock.h"

void GameController::Awake() { instance = this; }
void GameController::Update() {}
void GameController::Init() { BaseController::Init(); }
void GameController::InitCache() {}
int GameController::GetTankReinforceValue(int tankindex) const {
    const int* n = _reinforceValue.Find(tankindex);
    return n ? *n : 0;
}
std::int64_t GameController::nextTankFee() const { return 0; }
std::vector<engine::Transform*> GameController::trans_WayPoint() const { return {}; }
engine::Transform* GameController::tras_WayStart() const { return nullptr; }
void GameController::SetState(E_GAMESTATE newState) { _gameState = newState; }
void GameController::PauseGame() {}
void GameController::OnEvent_RankdomTank() {}
void GameController::OnEvent_TankSelected(MyTank*) {}
void GameController::OnEvent_RecycleTank(MyTank*) {}
void GameController::OnEvent_ReinforceTank(int) {}
void GameController::OnEvent_EnemyDied(EnemyTank*) {}
void GameController::OnEventGameEnd(bool) {}
void GameController::OnEvent_TankMerge(int) {}
void GameController::OnEvent_TankAttacked(int) {}
void GameController::OnEvent_EnemyCountRefresh(int) {}
void GameController::OnEventTankChange(int, int) {}
void GameController::OnEvent_Retry() {}
void GameController::OnEvent_Continue() {}
std::vector<TankBlock*> GameController::GetRandomTarget() const { return {}; }
void GameController::ShakePanel() {}
void GameController::ShowBossBlockSkill(EnemyBossBase*) {}
