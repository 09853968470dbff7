/*
 * Carries one reusable bullet from launch to return. Shoot, PlacedMine and SubAttack go through
 * CommonSetting, which resets the object, switches it on and marks it taken; each then starts the
 * coroutine that flies the shot, throws the mine, times the tornado or sweeps the laser. Shots,
 * mines and tornadoes deal damage through CheckEnemy, reached from trigger contacts and, for
 * flying shots, also from CoFire on arrival; the laser runs its own overlap queries. Hide ends
 * each of these uses: it stops the routines, tells the listeners, lets go of marker and effect,
 * and sets _isEnable so the bullet can be launched again.
 */
#include "battle/shots/MyBullet.h"

#include <algorithm>

#include "battle/enemies/AttackBlock.h"
#include "battle/BattleState.h"
#include "battle/enemies/EnemyTank.h"
#include "battle/tanks/LaserTankMover.h"
#include "battle/shots/MyBulletRange.h"
#include "battle/tanks/MyTankController.h"
#include "engine/CapsuleCollider2D.h"
#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "ui/Utils.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// Gives null for anything not tagged Enemy, without an EnemyTank or already dead, so callers need
// a single check before they deal damage.
EnemyTank* LivingUnit(engine::SceneObject& other) {
    if (!other.CompareTag("Enemy")) return nullptr;
    EnemyTank* unit = other.GetComponent<EnemyTank>();
    return unit && !unit->isDead() ? unit : nullptr;
}
}  // namespace

// Looks up only what is still missing, so InitCache and CommonSetting can both call it at no risk
// of replacing a part already set. A part that isn't found stays null, and its users test for
// that.
void MyBullet::FindParts() {
    if (!_image) _image = Owner().GetComponent<engine::Image>();
    if (!_capsule) _capsule = Owner().GetComponent<engine::CapsuleCollider2D>();
    if (!_laserEffect) _laserEffect = Owner().FindChild("LaserEffect");
}

void MyBullet::InitCache() {
    BulletBase::InitCache();
    FindParts();
    // The splash circle rests switched off; AttackEnemy turns it on just for its own query.
    if (MyBulletRange* range = _bulletRange.Get()) range->Owner().SetActive(false);
}

// Puts the bullet in its free state: inactive, with _isEnable true, so contacts are ignored and
// Shoot takes it without logging an error.
void MyBullet::InitBullet() {
    InitCache();
    Owner().SetActive(false);
    _obj_LaserTarget.Reset();
    _isEnable = true;
    bSubAttack = false;
}

// Looked up anew at each call, since the marker may be gone by the next pass of the beam; null
// means there is none.
LaserTankMover* MyBullet::laserMover() const {
    engine::SceneObject* marker = _laserMoverObj.Get();
    return marker ? marker->GetComponent<LaserTankMover>() : nullptr;
}

// The shared first half of a launch. It undoes what the last use left, such as a beam's size,
// pivot and long capsule. Callers start their routine after it, because it stops the old ones. It
// touches neither _coSearchLaserTarget nor bSubAttack, so Shoot stops the first itself and each
// caller sets the second.
void MyBullet::CommonSetting(int bulletDamage, const TankInfoPtr& tankinfo, bool subBullet) {
    FindParts();
    _tankInfo = tankinfo;
    _bulletDamage = bulletDamage;
    _isEnable = false;
    _bHide = false;
    if (engine::SceneObject* effect = _laserEffect.Get()) effect->SetActive(false);
    Owner().SetActive(true);

    const TankBaseData& kind = tankinfo->tankBaseData;
    if (engine::Image* image = _image.Get()) {
        const std::string name = "bullet_" + std::to_string(kind.tankindex);
        std::optional<engine::AtlasSprite> sprite = CustomUtils::Utils::GetImageInAtlas(bulletAtlas, name);
        // The beam picture replaces whatever the atlas lookup gave; another kind whose picture
        // isn't found shows bullet_0.
        if (kind.bulletTypeA == BULLET_TYPE::SATELLITE) sprite = engine::AtlasSprite{BEAM_ATLAS, BEAM_SPRITE};
        image->SetSprite(sprite ? *sprite : engine::AtlasSprite{"Bullets", "bullet_0"});
        // The tornado's own picture is all but invisible, since the effect SubAttack hangs on the
        // bullet is what should be seen.
        image->SetColor(engine::Color{1, 1, 1, subBullet ? 0.01f : 1.0f});
    }
    engine::Transform& t = GetTransform();
    // With the pivot at the bottom middle, a beam grows away from its foot when its height is set
    // and turns about that foot. Other shots turn about their centre.
    t.SetPivot(kind.bulletTypeA == BULLET_TYPE::SATELLITE ? Vec2{0.5f, 0} : Vec2{0.5f, 0.5f});
    t.SetSize(SPRITE_SIZE);
    if (engine::CapsuleCollider2D* capsule = _capsule.Get()) {
        capsule->SetOffset({0, 0});
        capsule->SetSize({20, 20});
    }
    StopRoutine(_coFire);
    StopRoutine(_coPlacedMine);
    StopRoutine(_coPlacedTornado);
}

void MyBullet::PlayFireSound(const std::string& name) { BattleState::PlayTankSound(name); }

void MyBullet::Shoot(engine::Transform* targetTrans, int bulletDamage, const TankInfoPtr& tankinfo) {
    // This only logs; the launch goes on and takes over the bullet.
    if (!_isEnable) CustomUtils::Utils::LogError("Already Shoot!!");
    if (!tankinfo) return;
    bSubAttack = false;
    // A reused laser must not keep a second beam running.
    StopRoutine(_coSearchLaserTarget);
    CommonSetting(bulletDamage, tankinfo, false);
    // A null target is accepted here: the routine started below finds it missing and hides the
    // bullet.
    _targetTrans = targetTrans ? &targetTrans->Owner() : nullptr;
    PlayFireSound(tankinfo->tankBaseData.fire_sound);
    if (tankinfo->tankBaseData.bulletTypeA == BULLET_TYPE::SATELLITE)
        _coSearchLaserTarget = StartRoutine(CoSearchLaserTarget());
    else
        _coFire = StartRoutine(CoFire());
}

engine::Routine MyBullet::CoFire() {
    const BULLET_TYPE type = _tankInfo->tankBaseData.bulletTypeA;
    if (type == BULLET_TYPE::SATELLITE) co_return;
    engine::SceneObject* parent = Owner().Parent();
    engine::SceneObject* target = _targetTrans.Get();
    if (!parent || !target) {
        Hide();
        co_return;
    }
    // Measured once, so the flight time is fixed at launch: 5 units take 0.5 s, even if the target
    // walks on. Both ends are read again each frame, which makes the shot home in on a moving
    // target.
    const float dist = Vec3::Distance(parent->GetTransform().Position(), target->GetTransform().Position());
    float t = 0;
    while (true) {
        if (!BattleState::Paused()) {
            // With almost no distance the division would blow up, so t jumps to 1 and the shot
            // arrives in this frame.
            t += dist > 1e-6f ? engine::Time::DeltaTime() * 10.0f / dist : 1.0f;
            target = _targetTrans.Get();
            if (type == BULLET_TYPE::MINE) {
                // Follows its target until a contact sets it off.
                if (target)
                    GetTransform().SetPosition(Vec3::Lerp(parent->GetTransform().Position(),
                                                          target->GetTransform().Position(), std::min(t, 1.0f)));
            } else {
                if (!target) {
                    Hide();
                    co_return;
                }
                const Vec3 from = parent->GetTransform().Position();
                const Vec3 to = target->GetTransform().Position();
                GetTransform().SetPosition(Vec3::Lerp(from, to, std::min(t, 1.0f)));
                GetTransform().SetWorldRotationZ(engine::AngleTowards(from.XY(), to.XY()));
                EnemyTank* unit = target->GetComponent<EnemyTank>();
                // The target can die while the shot is in the air. The shot then vanishes and
                // isn't passed on to another monster.
                if (!unit || unit->isDead()) {
                    Hide();
                    co_return;
                }
                if (t >= 1.0f && !_bHide) {
                    // This may already have hidden the bullet, in which case the Hide below
                    // returns at once.
                    CheckEnemy(*target);
                    // A shot that reached its target never lingers there.
                    Hide();
                    co_return;
                }
            }
        }
        co_await engine::NextFrame{};
    }
}

void MyBullet::OnTriggerEnter(engine::Collider2D& other) {
    // _bHide covers a shot that is used up and _isEnable one waiting for launch, so a spent shot
    // ignores further contacts that arrive with the one that ended it.
    if (_bHide || _isEnable || !_tankInfo) return;
    const BULLET_TYPE type = _tankInfo->tankBaseData.bulletTypeA;
    if (other.CompareTag("Block")) {
        // The laser finds barriers with its own overlap query and hits each one once per beam;
        // answering the contact here would hit them again.
        if (type == BULLET_TYPE::SATELLITE) return;
        if (AttackBlock* block = other.Owner().GetComponent<AttackBlock>())
            block->Attacked(_tankInfo->tankBaseData.tankindex, &GetTransform());
        // Anything but the laser is used up by a barrier, even a standing tornado.
        Hide();
        return;
    }
    if (type != BULLET_TYPE::SATELLITE) CheckEnemy(other.Owner());
}

// Ordinary shots count only against their own target and pass over other monsters on the way.
// Mines and tornadoes take whichever living monster touches them, and a tornado alone isn't used
// up by a hit.
void MyBullet::CheckEnemy(engine::SceneObject& other) {
    if (_bHide || !_tankInfo) return;
    const TankBaseData& kind = _tankInfo->tankBaseData;
    switch (kind.bulletTypeA) {
        case BULLET_TYPE::SATELLITE: return;
        case BULLET_TYPE::WIND:
            if (bSubAttack) {
                // A tornado hits whatever walks into it and stands on.
                if (EnemyTank* unit = LivingUnit(other))
                    unit->Attacked(_bulletDamage, &unit->GetTransform(), _tankInfo, false);
                return;
            }
            break;
        case BULLET_TYPE::MINE: {
            EnemyTank* unit = LivingUnit(other);
            if (!unit || unit->bFlying()) return;  // flyers pass over mines
            // With splash, the circle deals all the damage, so the monster that set off the mine
            // isn't hit separately.
            if (kind.SplashRange > 0) {
                if (MyBulletRange* range = _bulletRange.Get()) range->AttackEnemy(_tankInfo, _bulletDamage);
            } else {
                unit->Attacked(_bulletDamage, &unit->GetTransform(), _tankInfo, false);
            }
            Hide();
            return;
        }
        default: break;
    }
    if (&other != _targetTrans.Get()) return;
    if (EnemyTank* unit = LivingUnit(other)) CommonHit(*unit);
}

void MyBullet::CommonHit(EnemyTank& unit) {
    const TankBaseData& kind = _tankInfo->tankBaseData;
    // The splash circle adds the anti-air share itself, monster by monster, so the plain damage is
    // handed over here.
    if (kind.SplashRange > 0) {
        if (MyBulletRange* range = _bulletRange.Get()) range->AttackEnemy(_tankInfo, _bulletDamage);
        Hide();
        return;
    }
    int damage = _bulletDamage;
    // The share is cut to a whole number: damage 15 with a BuffValue of 0.5 adds 7, not 7.5, and
    // the flyer takes 22.
    if (kind.bulletTypeA == BULLET_TYPE::AIR_ADD && unit.bFlying())
        damage += static_cast<int>(_tankInfo->BuffValue() * static_cast<float>(damage));
    unit.Attacked(damage, &unit.GetTransform(), _tankInfo, false);
    Hide();
}

void MyBullet::PlacedMine(Vec3 targetPosition, int bulletDamage, const TankInfoPtr& tankinfo) {
    if (!tankinfo) return;
    bSubAttack = false;
    CommonSetting(bulletDamage, tankinfo, false);
    _targetPosition = targetPosition;
    // Looked up at the first throw and then kept. If the path isn't found, the mine still lands
    // but stays under its present parent.
    if (!_enemyParents) {
        if (engine::Canvas* canvas = CustomUtils::Utils::GetCanvas(ConstValue::SORTLAYER_ORDER::MainCanvas))
            _enemyParents = canvas->Owner().FindPath("EnemyController/EnemyParents");
    }
    PlayFireSound(tankinfo->tankBaseData.fire_sound);
    _coPlacedMine = StartRoutine(CoPlacedMine());
}

engine::Routine MyBullet::CoPlacedMine() {
    engine::SceneObject* parent = Owner().Parent();
    const Vec3 start = parent ? parent->GetTransform().Position() : GetTransform().Position();
    const float dist = Vec3::Distance(start, _targetPosition);
    float t = 0;
    if (engine::CapsuleCollider2D* capsule = _capsule.Get()) capsule->SetOffset({0, 0});
    while (true) {
        if (!BattleState::Paused()) {
            // Landing is decided by t and not by how near the mine is: a throw of 20 units lands
            // after 2 s.
            t += dist > 1e-6f ? engine::Time::DeltaTime() * 10.0f / dist : 1.0f;
            if (t >= 1.0f) {
                GetTransform().SetPosition(_targetPosition);
                // Landed: lie on the road beneath the monsters.
                if (engine::SceneObject* enemies = _enemyParents.Get()) {
                    Owner().SetParent(enemies, true);
                    Owner().SetAsFirstSibling();
                }
                // Only the throw ends here. The mine stays active, and OnTriggerEnter sets it off
                // later.
                co_return;
            }
            // An easing-out throw: each frame covers a growing share of what is left.
            GetTransform().SetPosition(Vec3::Lerp(GetTransform().Position(), _targetPosition, t));
        }
        co_await engine::NextFrame{};
    }
}

void MyBullet::SubAttack(Vec3 targetPosition, int bulletDamage, const TankInfoPtr& tankinfo) {
    if (!tankinfo) return;
    GetTransform().SetLocalEuler({0, 0, 0});
    if (MyTankController* grid = MyTankController::instance.Get()) {
        if (engine::SceneObject* effect = grid->GetRecycleBulletEffect(grid->tornadoEffectName, grid->tornadoEffect)) {
            effect->SetParent(&Owner(), false);
            effect->GetTransform().SetLocalScale({1, 1, 1});
            // Drawn on the bullet from its first frame, not where the last tornado stood.
            effect->GetTransform().SetLocalPosition({0, 0, 0});
            effect->SetActive(true);
            _subAttackEffect = effect;
        }
    }
    // Place and bSubAttack are set before CommonSetting switches the object on, so even the
    // earliest contact meets a tornado at its new spot and not an ordinary shot at the old one.
    GetTransform().SetPosition(targetPosition);
    bSubAttack = true;
    CommonSetting(bulletDamage, tankinfo, true);
    _targetPosition = targetPosition;
    PlayFireSound("23934 spooky wind blow-full");
    _coPlacedTornado = StartRoutine(CoPlacedTornado());
}

engine::Routine MyBullet::CoPlacedTornado() {
    // BuffValue is how long the tornado stands. Its trigger starts at the 20 by 20 of
    // CommonSetting and grows to 40 by 80 one frame later.
    const float life = _tankInfo->BuffValue();
    co_await engine::NextFrame{};
    if (engine::CapsuleCollider2D* capsule = _capsule.Get()) {
        capsule->SetOffset({0, 0});
        capsule->SetSize({40, 80});
    }
    if (engine::SceneObject* effect = _subAttackEffect.Get()) effect->GetTransform().SetLocalPosition({0, 0, 0});
    float elapsed = 0;
    co_await BattleState::WaitBattleTime(elapsed, life);
    Hide();
}

// Each pass asks what lies under the capsule, deals the hits, then lays the capsule anew, so a
// query works with the length set one pass earlier. hitTarget and hitBlockList allow each monster
// and each barrier one hit per beam, however many passes they stay under it.
engine::Routine MyBullet::CoSearchLaserTarget() {
    std::vector<engine::Ref<EnemyTank>> hitTarget;
    std::vector<engine::Ref<EnemyTank>> tempColliders;
    hitBlockList.clear();
    bool bFirst = true;
    if (engine::SceneObject* effect = _laserEffect.Get()) effect->SetActive(true);

    engine::SceneObject* target = _targetTrans.Get();
    MyTankController* grid = MyTankController::instance.Get();
    LaserTankMover* marker = grid && target ? grid->GetLaserMoverObject(target) : nullptr;
    if (!marker) {
        Hide();
        co_return;
    }
    marker->GetTransform().SetLocalPosition({0, 0, 0});
    // It stays where the target is but no longer moves with it.
    marker->Owner().SetParent(target->Parent(), true);
    // Kept at its own size: taken from a scaled monster with its world scale, a reused marker
    // would shrink a little at every shot.
    marker->GetTransform().SetLocalScale({1, 1, 1});
    marker->Owner().SetActive(true);
    _laserMoverObj = &marker->Owner();
    _obj_LaserTarget = &marker->Owner();
    engine::Ref<EnemyTank> targetUnit(target->GetComponent<EnemyTank>());
    co_await engine::NextFrame{};

    // The marker may have gone during the waited frame, so it is fetched again; the target unit is
    // held as a Ref for the same reason.
    marker = laserMover();
    if (!marker) {
        Hide();
        co_return;
    }
    // Must come before the loop: it clears bDone, which the marker's Hide sets and which would end
    // the beam in the first pass.
    marker->SetMover(targetUnit.Get(), _bulletDamage, _tankInfo);

    const TankBaseData& kind = _tankInfo->tankBaseData;
    const engine::Ref<engine::SceneObject> block(Owner().Parent());
    engine::Transform& self = GetTransform();
    // Lengths in the bullet's own units, however the containers are scaled.
    const float unit = std::max(self.LossyScale().y, 1e-6f);
    auto localDistance = [unit](Vec3 a, Vec3 b) { return Vec3::Distance(a, b) / unit; };
    const Vec3 blockPos = block ? block->GetTransform().Position() : self.Position();
    self.SetSize({BEAM_WIDTH, localDistance(blockPos, marker->GetTransform().Position())});
    // Unseen until the second pass, when the first has set its length and angle.
    if (engine::Image* image = _image.Get()) image->SetAlpha(0);
    engine::Ref<engine::SceneObject> beforeBlock;
    bool bNoCollider = false;
    engine::Physics2D& physics = engine::Engine::Current().Physics();

    while (true) {
        if (!BattleState::Paused()) {
            engine::SceneObject* markerObj = _laserMoverObj.Get();
            engine::SceneObject* end = nullptr;
            engine::SceneObject* found = nullptr;
            tempColliders.clear();
            if (engine::CapsuleCollider2D* capsule = _capsule.Get()) {
                for (engine::Collider2D* other : physics.OverlapCollider(*capsule)) {
                    engine::SceneObject& obj = other->Owner();
                    if (other->CompareTag("Block")) {
                        found = &obj;
                        // The first barrier met stays the preferred end. If a later pass comes
                        // upon another one first, end stays null and the search goes on for the
                        // remembered one; the other serves only if that isn't found.
                        if (!beforeBlock) {
                            beforeBlock = &obj;
                            end = &obj;
                        } else if (beforeBlock.Get() == &obj) {
                            end = &obj;
                        }
                        const bool already = std::any_of(hitBlockList.begin(), hitBlockList.end(),
                                                         [&](const engine::Ref<engine::SceneObject>& b) { return b.Get() == &obj; });
                        if (!already) {
                            if (AttackBlock* barrier = obj.GetComponent<AttackBlock>())
                                barrier->Attacked(kind.tankindex, &self);
                            hitBlockList.emplace_back(&obj);
                            if (LaserTankMover* m = laserMover()) m->SetBlocked(true);
                        }
                        if (end) break;
                    } else if (!found) {
                        // A barrier under the beam shields every monster in that pass, in front of
                        // it or behind, because damage is dealt only while found is null.
                        // Gathering can therefore stop at the first barrier.
                        EnemyTank* enemy = obj.GetComponent<EnemyTank>();
                        if (!enemy) continue;
                        if (enemy->bFlying() && kind.tanktype == TANKTYPE::ENEMY_TERRIER) continue;
                        const bool kept = std::any_of(tempColliders.begin(), tempColliders.end(),
                                                      [&](const engine::Ref<EnemyTank>& e) { return e.Get() == enemy; });
                        if (!kept) tempColliders.emplace_back(enemy);
                    }
                }
            }
            if (!found) {
                end = markerObj;
                // The first pass still queries with the small capsule from CommonSetting, so
                // monsters are hit only once the capsule lies along the beam.
                if (!bFirst) {
                    for (const engine::Ref<EnemyTank>& ref : tempColliders) {
                        EnemyTank* enemy = ref.Get();
                        if (!enemy) continue;
                        const bool done = std::any_of(hitTarget.begin(), hitTarget.end(),
                                                      [&](const engine::Ref<EnemyTank>& e) { return e.Get() == enemy; });
                        if (done) continue;
                        hitTarget.emplace_back(enemy);
                        enemy->Attacked(_bulletDamage, &enemy->GetTransform(), _tankInfo, false);
                    }
                }
                // A barrier stopped the beam earlier and nothing is under it now. The picture
                // keeps its length for this pass while the capsule reaches out to the marker
                // again, so the beam doesn't flash to full length if the barrier still stands.
                if (tempColliders.empty() && beforeBlock) bNoCollider = true;
            } else if (!end) {
                end = found;
            }
            _obj_LaserTarget = end;
            if (end && markerObj) {
                const Vec3 base = block ? block->GetTransform().Position() : self.Position();
                const Vec3 tip = markerObj->GetTransform().Position();
                const Vec3 endPos = end->GetTransform().Position();
                const float d1 = localDistance(base, tip);
                const float d2 = localDistance(tip, endPos);
                const float d3 = localDistance(base, endPos);
                // With the marker 10 away and a barrier 4 away on the same line, d1 is 10, d2 is 6
                // and d3 is 4, so the beam is 4 long. Unblocked, it is 10.
                const float length = !found ? d1 : std::max(d1 - d2, d3);
                if (!bNoCollider) self.SetSize({BEAM_WIDTH, length});
                self.SetWorldRotationZ(engine::AngleTowards(base.XY(), tip.XY()));
                if (engine::CapsuleCollider2D* capsule = _capsule.Get()) {
                    // Narrower than the picture, and moved out by half its length so that it
                    // starts at the beam's foot: length 200 gives offset 100.
                    capsule->SetSize({10, length});
                    capsule->SetOffset({0, length * 0.5f});
                }
            }
            if (bFirst) {
                bFirst = false;
            } else if (engine::Image* image = _image.Get()) {
                image->SetAlpha(1);
            }
            bNoCollider = false;
            LaserTankMover* m = laserMover();
            // The marker's own timer decides how long the beam lasts; a lost marker ends it too.
            if (!m || m->bDone) {
                Hide();
                co_return;
            }
        }
        co_await engine::Seconds{wfs};
    }
}

void MyBullet::Hide() {
    if (_bHide) return;
    // Set before the listeners run, so a listener that leads back to Hide returns at once. They
    // are called while the bullet is still active and still holds its target, effect and marker.
    _bHide = true;
    StopRoutine(_coFire);
    StopRoutine(_coPlacedMine);
    StopRoutine(_coPlacedTornado);
    StopRoutine(_coSearchLaserTarget);
    del_Hide(this);
    del_Hide2(this);
    if (engine::SceneObject* effect = _subAttackEffect.Get()) {
        MyTankController* grid = MyTankController::instance.Get();
        // The effect has to leave the bullet before it is let go, or it would stay hanging on a
        // bullet that may next be an ordinary shot.
        if (grid && grid->bulletArea) effect->SetParent(grid->bulletArea.Get(), true);
        effect->SetActive(false);
    }
    _subAttackEffect.Reset();
    if (LaserTankMover* m = laserMover()) m->Hide();
    _laserMoverObj.Reset();
    _obj_LaserTarget.Reset();
    if (engine::SceneObject* effect = _laserEffect.Get()) effect->SetActive(false);
    // Set near the end, so the bullet doesn't count as free while listeners and clean-up are still
    // at work.
    _isEnable = true;
    Owner().SetActive(false);
}
