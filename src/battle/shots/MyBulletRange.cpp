/*
 * Deals splash damage with one overlap query at the point of impact. AttackEnemy sizes the circle,
 * switches it on, collects the monsters, hits them and switches it off again, all within the call.
 * OnTriggerEnter uses the tank and damage stored by that call for contacts reported while the
 * circle is on.
 */
#include "battle/shots/MyBulletRange.h"

#include <cmath>

#include "battle/enemies/EnemyTank.h"
#include "engine/CircleCollider2D.h"
#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/SceneObject.h"

namespace {
// The splash damage a monster takes: anti-air kinds add their skill share against flyers.
int SplashDamage(const TankInfo& tank, const EnemyTank& unit, int damage) {
    // The added share loses its fraction: damage 80 with a BuffValue of 0.33 adds 26 and gives
    // 106.
    if (tank.tankBaseData.bulletTypeA == BULLET_TYPE::AIR_ADD && unit.bFlying())
        return damage + static_cast<int>(tank.BuffValue() * static_cast<float>(damage));
    return damage;
}
}  // namespace

void MyBulletRange::Awake() {
    if (!_circleRange) _circleRange = Owner().GetComponent<engine::CircleCollider2D>();
}

void MyBulletRange::AttackEnemy(const TankInfoPtr& tankinfo, int damage) {
    _tankinfo = tankinfo;
    _damage = damage;
    // The circle waits switched off, so it may not have woken yet.
    if (!_circleRange) _circleRange = Owner().GetComponent<engine::CircleCollider2D>();
    engine::CircleCollider2D* circle = _circleRange.Get();
    if (!circle || !tankinfo) return;
    const TankBaseData& kind = tankinfo->tankBaseData;
    const float range = static_cast<float>(kind.SplashRange);
    circle->SetRadius(range);
    // The size is the square around the circle: a SplashRange of 60 gives 120 by 120.
    GetTransform().SetSize({2 * range, 2 * range});
    Owner().SetActive(true);

    std::vector<engine::Ref<EnemyTank>> hit;
    bool blocked = false;
    for (engine::Collider2D* other : engine::Engine::Current().Physics().OverlapCollider(*circle)) {
        if (other->TagContains("Block")) {
            // One barrier cancels the whole splash, including monsters already collected, wherever
            // they stand.
            blocked = true;
            break;
        }
        if (!other->TagContains("Enemy")) continue;
        EnemyTank* unit = other->Owner().GetComponent<EnemyTank>();
        if (!unit) continue;
        // Flyers are hit only by ENEMY_FLY kinds; monsters on the ground are hit by every kind.
        if (unit->bFlying() && kind.tanktype != TANKTYPE::ENEMY_FLY) continue;
        hit.emplace_back(unit);
    }
    if (!blocked) {
        // Hits can kill and hide units; the list was taken before any of them.
        for (const engine::Ref<EnemyTank>& ref : hit)
            if (EnemyTank* unit = ref.Get())
                unit->Attacked(SplashDamage(*tankinfo, *unit, damage), &unit->GetTransform(), tankinfo, false);
    }
    Owner().SetActive(false);
}

void MyBulletRange::OnTriggerEnter(engine::Collider2D& other) {
    if (!IsActiveAndEnabled() || !_tankinfo || !other.TagContains("Enemy")) return;
    if (EnemyTank* unit = other.Owner().GetComponent<EnemyTank>())
        unit->Attacked(SplashDamage(*_tankinfo, *unit, _damage), &unit->GetTransform(), _tankinfo, false);
    // The first monster that makes contact uses up the circle.
    Owner().SetActive(false);
}
