/*
 * Flies one projectile from its parent to a block and passes the hit on to the grid. SetBossAttack
 * claims the object and starts the flight routine, which only moves it; the attack is applied by
 * the trigger contact. Hide then ends the flight and frees the object, so _bEnable is false from
 * launch to contact.
 */
#include "battle/enemies/BossAttack.h"

#include <algorithm>

#include "battle/BattleState.h"
#include "battle/tanks/MyTankController.h"
#include "battle/tanks/TankBlock.h"
#include "engine/Collider2D.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"

using engine::Vec3;

void BossAttack::SetBossAttack(TankBlock* inTarget, int bossUniqindex, BOSS_ATTACK_TYPE inAttackType,
                               engine::Transform* finishRoot, bool bImmediately) {
    _bEnable = false;
    _target = inTarget;
    _bossUniqIndex = bossUniqindex;
    _attacktype = inAttackType;
    if (inAttackType == BOSS_ATTACK_TYPE::E_JELLY || inAttackType == BOSS_ATTACK_TYPE::E_FALLEN_ROCK) {
        // Attack types count from 1 and sprites from 0: jelly 1 takes entry 0, rock 2 takes entry
        // 1.
        const auto entry = static_cast<std::size_t>(static_cast<int>(inAttackType) - 1);
        if (engine::Image* image = Owner().GetComponent<engine::Image>(); image && entry < _bulletSprite.size())
            image->SetSprite(_bulletSprite[entry]);
    }
    // An immediate attack is only placed on its block; no flight starts and the object's active
    // state is left alone.
    if (bImmediately) {
        (void)finishRoot;
        if (inTarget) GetTransform().SetPosition(inTarget->GetTransform().Position());
        return;
    }
    Owner().SetActive(true);
    StopRoutine(_coAttackTarget);
    _coAttackTarget = StartRoutine(CoAttackTartget());
}

void BossAttack::Hide() {
    _bEnable = true;
    StopRoutine(_coAttackTarget);
    Owner().SetActive(false);
}

engine::Routine BossAttack::CoAttackTartget() {
    TankBlock* target = _target.Get();
    engine::SceneObject* parent = Owner().Parent();
    if (!target || !parent) co_return;
    const Vec3 start = parent->GetTransform().Position();
    const Vec3 goal = target->GetTransform().Position();
    const float dist = Vec3::Distance(GetTransform().Position(), goal);
    // Progress per second: a distance of 50 gives 0.2, so t reaches 1 after five seconds. The
    // large value replaces a division by zero when it already lies on the goal.
    const float rate = dist > 1e-6f ? 10.0f / dist : 1e6f;
    GetTransform().SetWorldRotationZ(engine::AngleTowards(start.XY(), goal.XY()));
    float t = 0;
    // Arrives after distance / 10 seconds and waits on the block for the contact.
    while (true) {
        if (!BattleState::Paused()) {
            t += engine::Time::DeltaTime() * rate;
            // Both ends are read again each frame, so the path follows a moving parent or block,
            // and the projectile stays put if either is gone.
            engine::SceneObject* from = Owner().Parent();
            TankBlock* to = _target.Get();
            if (from && to)
                GetTransform().SetPosition(Vec3::Lerp(from->GetTransform().Position(), to->GetTransform().Position(),
                                                      std::min(t, 1.0f)));
        }
        co_await engine::NextFrame{};
    }
}

void BossAttack::OnTriggerEnter(engine::Collider2D& other) {
    if (_bEnable || !other.CompareTag("MyTank")) return;
    TankBlock* block = other.Owner().GetComponent<TankBlock>();
    // Other tank blocks touched on the way are ignored, so only the chosen target takes the
    // attack.
    if (!block || block != _target.Get()) return;
    if (MyTankController* grid = MyTankController::instance.Get())
        grid->BossAttackMyTank(_attacktype, _bossUniqIndex, block, nullptr);
    Hide();
}
