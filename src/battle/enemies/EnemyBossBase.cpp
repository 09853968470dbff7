/*
 * Runs a boss's skill cycle beside its normal movement. CoBossSkill counts battle time, then stops
 * the boss and calls UseBossSkill, which picks targets and starts CoDelayAttack; that routine
 * throws the projectiles and lets the boss go on. The two routines share bStopOnWay: while it is
 * set the timer stands still, so whatever ends a skill must clear it. UseBossSkill and
 * CoDelayAttack are virtual, so a boss type can replace the attack and keep the timer.
 */
#include "battle/enemies/EnemyBossBase.h"

#include <algorithm>

#include "battle/BattleState.h"
#include "battle/hud/BoomParticle.h"
#include "battle/enemies/BossAttack.h"
#include "battle/GameController.h"
#include "battle/tanks/TankBlock.h"
#include "engine/Animator.h"
#include "engine/BoxCollider2D.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

void EnemyBossBase::InitTank(TankInfoPtr tankinfo) {
    EnemyTank::InitTank(std::move(tankinfo));
    _transTargetList.clear();
    engine::SceneObject* container = Owner().Parent();
    engine::SceneObject* side = container ? container->Parent() : nullptr;
    // The projectile root is looked up from the boss's grandparent; it stays empty when either
    // level above is absent.
    _transBossAttackRoot = side ? side->FindChild("Trans_BossAttack") : nullptr;
}

void EnemyBossBase::SetTankData(const MonsterData& monsterInfo, int level, int chapterNum) {
    _monsterInfo = monsterInfo;
    SetCommonData(level);
    FillSprites("MonsterBoss_chapter" + std::to_string(chapterNum), "boss_" + _monsterInfo.Name);
    GetTransform().SetLocalScale({1.1f, 1.1f, 1.1f});
    SetPictureHeight(_monsterInfo.bFlying ? 50.0f : 25.0f);
    if (engine::BoxCollider2D* box = _box.Get()) box->SetOffset({0, 0});

    engine::Resources& res = engine::Engine::Current().Res();
    // The effect is created once and kept, so another call does not stack a second one on the
    // boss.
    if (!_bossEffectPrefab.empty() && !_bossEffectObj) {
        if (engine::SceneObject* fx = res.Instantiate(_bossEffectPrefab, &Owner())) {
            BoomParticle* particle = fx->GetComponent<BoomParticle>();
            if (!particle) particle = &fx->AddComponent<BoomParticle>();
            fx->GetTransform().SetLocalScale({15, 15, 15});
            fx->GetTransform().SetLocalPosition({0, 0, 0});
            fx->SetActive(false);
            _bossEffectObj = particle;
        }
    }
    if (!_bossSkillStartEffect && !_bossSkillStartEffectPrefab.empty()) {
        if (engine::SceneObject* fx = res.Instantiate(_bossSkillStartEffectPrefab, &Owner())) {
            fx->SetActive(false);
            _bossSkillStartEffect = fx;
        }
    }
    // Where projectiles start: type 1 from the boss itself, type 2 from the shared attack root.
    // Type 3 gets no parent, and CoDelayAttack here throws nothing without one.
    switch (_monsterInfo.skillType) {
        case 1: _transBossAttackParent = &Owner(); break;
        case 2: _transBossAttackParent = _transBossAttackRoot; break;
        case 3: _transBossAttackParent.Reset(); break;
        default: break;
    }
    // The old timer is stopped first, so setting the data again leaves one timer running.
    StopRoutine(_coBossSkill);
    _coBossSkill = StartRoutine(CoBossSkill());
    MoveStart();
}

void EnemyBossBase::SetBossEffect(bool on) {
    if (BoomParticle* fx = _bossEffectObj.Get()) {
        if (on)
            fx->Play();
        else
            fx->Owner().SetActive(false);
    }
}

void EnemyBossBase::SetStartEffect(bool on) {
    if (engine::SceneObject* fx = _bossSkillStartEffect.Get()) fx->SetActive(on);
}

engine::Routine EnemyBossBase::CoBossSkill() {
    float t = 0;
    while (true) {
        // The two seconds taken off the cooldown are those CoDelayAttack waits before throwing.
        // With a cooldown of 12 the skill starts at 10 and the throw comes at 12, when counting
        // begins again from zero.
        if (!BattleState::Paused() && !bStopOnWay) {
            t += engine::Time::DeltaTime();
            // A small tolerance so that 600 frames of 1/60 s make ten whole seconds.
            if (t + 1e-4f >= static_cast<float>(_monsterInfo.skillCooltime - 2)) {
                SetBossEffect(true);
                // Set before UseBossSkill, which clears it again at once when there is no target.
                bStopOnWay = true;
                t = 0;
                SetStartEffect(true);
                SetMoveSpeed(true);
                UseBossSkill();
            }
        }
        co_await engine::NextFrame{};
    }
}

bool EnemyBossBase::ChooseTargets(bool bMark) {
    _transTargetList.clear();
    GameController* game = GameController::instance.Get();
    const std::vector<TankBlock*> candidates = game ? game->GetRandomTarget() : std::vector<TankBlock*>{};
    if (candidates.empty()) return false;
    engine::Random& random = engine::Random::Shared();
    // The upper bound is exclusive, hence the + 1: limits 1 and 3 draw 1, 2 or 3.
    const int drawn = random.Range(_monsterInfo.targetCount_min, _monsterInfo.targetCount_max + 1);
    // Capped by the candidates, since the loop below draws until it has this many different
    // blocks: a draw of 3 with two candidates gives 2. It relies on the candidates holding no
    // duplicates.
    _ranTargetCount = std::min(drawn, static_cast<int>(candidates.size()));
    std::vector<TankBlock*> chosen;
    while (static_cast<int>(chosen.size()) < _ranTargetCount) {
        TankBlock* block = candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
        if (std::find(chosen.begin(), chosen.end(), block) != chosen.end()) continue;
        chosen.push_back(block);
        _transTargetList.emplace_back(block);
        if (bMark) block->BecomeBossTarget(true, _uniqIndex);
    }
    return !chosen.empty();
}

void EnemyBossBase::StartDelayAttack() {
    StopRoutine(_coDelayAttack);
    _coDelayAttack = StartRoutine(CoDelayAttack());
}

void EnemyBossBase::UseBossSkill() {
    // Without a target the boss moves on at once. The delayed routine still runs, over an empty
    // list, and its end resets the move speed and the start effect.
    if (!ChooseTargets(true)) {
        bStopOnWay = false;
        SetBossEffect(false);
    }
    StartDelayAttack();
}

// Reuses a free projectile under the attack root before making a new one. The result still counts
// as free until SetBossAttack is called on it, so a caller must launch it before taking another.
// Null when there is no template or it carries no BossAttack.
BossAttack* EnemyBossBase::TakeProjectile() {
    if (engine::SceneObject* root = _transBossAttackRoot.Get()) {
        for (std::size_t i = 0; i < root->ChildCount(); ++i) {
            BossAttack* attack = root->Child(i)->GetComponent<BossAttack>();
            if (attack && attack->bEnable()) return attack;
        }
    }
    if (_bossAttackPrefab.empty()) return nullptr;
    engine::SceneObject* made = engine::Engine::Current().Res().Instantiate(_bossAttackPrefab, &Owner());
    return made ? made->GetComponent<BossAttack>() : nullptr;
}

engine::Routine EnemyBossBase::CoDelayAttack() {
    float elapsed = 0;
    co_await BattleState::WaitBattleTime(elapsed, 2.0f);
    bool shaken = false;
    for (const engine::Ref<TankBlock>& ref : _transTargetList) {
        TankBlock* block = ref.Get();
        if (!block) continue;
        Owner().SetAsLastSibling();
        BossAttack* attack = TakeProjectile();
        engine::SceneObject* parent = _transBossAttackParent.Get();
        if (!attack || !parent) continue;
        // Parent and position are set before the launch, because the flight measures its distance
        // from where the projectile lies and starts from its parent.
        attack->Owner().SetParent(parent, false);
        attack->GetTransform().SetLocalPosition({0, 0, 0});
        // The skill type is used directly as the attack type, so their numbers must agree: 1 is
        // jelly, 2 is a rock.
        attack->SetBossAttack(block, _uniqIndex, static_cast<BossAttack::BOSS_ATTACK_TYPE>(_monsterInfo.skillType),
                              nullptr, false);
        // The panel shakes once per volley, and only if something was thrown.
        if (!shaken) {
            shaken = true;
            if (GameController* game = GameController::instance.Get()) game->ShakePanel();
        }
    }
    bStopOnWay = false;
    SetMoveSpeed(false);
    SetStartEffect(false);
    SetBossEffect(false);
}

void EnemyBossBase::HideEnemy() {
    // Both routines stop first, so a boss that is going away neither throws nor starts another
    // skill.
    StopRoutine(_coDelayAttack);
    StopRoutine(_coBossSkill);
    Owner().Destroy();
    // Takes back the marks set by ChooseTargets, under the same index. This still reads members
    // after Destroy, so it relies on the object outliving that call.
    for (const engine::Ref<TankBlock>& ref : _transTargetList)
        if (TankBlock* block = ref.Get()) block->BecomeBossTarget(false, _uniqIndex);
    _transTargetList.clear();
}
