/*
 * Registers the shared monster controller, keeps the chapter index and hands out the list of
 * monsters.
 */
#include "battle/EnemyController.h"

#include "battle/EnemyTank.h"

void EnemyController::Init() { BaseController::Init(); }
void EnemyController::InitCache() { instance = this; }
void EnemyController::Update() {}
void EnemyController::SetChapterInfo(int chapterindex) { _chapterIndex = chapterindex; }
engine::Routine EnemyController::ResetGame() { co_return; }
void EnemyController::CreateEnemyTank(int, int) {}
void EnemyController::EnemyTankDie(EnemyTank*) {}
// Runs the callback before returning. GameController resumes an accepted continue from it, and the
// test is needed because calling an empty std::function throws.
void EnemyController::DeadEnemyHalf(std::function<void()> callback) {
    if (callback) callback();
}
// Leaves out references that are empty, so the result holds no nulls.
std::vector<EnemyTank*> EnemyController::enemyList() const {
    std::vector<EnemyTank*> out;
    for (auto& e : _enemyList)
        if (e) out.push_back(e.Get());
    return out;
}
void EnemyController::Shake() {}
void EnemyController::BossBlockSkill(EnemyBossBase*) {}
void EnemyController::CreateBlock(engine::Transform*, int) {}
int EnemyController::blockAnchorCount() const { return 0; }
engine::Transform* EnemyController::enemyParents() const { return nullptr; }
