/*
 * Drives one monster along the road and handles its hits, debuffs and death. InitTank collects the
 * components and builds a clip per road leg; SetTankData then sets health and pictures and starts
 * the routines that play the clips in a loop. Pausing, slowing and stunning all work through the
 * animator speed, so a halted clip also holds back the routine waiting for its end. Damage passes
 * through Attacked to CheckHP, which reports a death through Del_EnemyDie. Objects are reused, so
 * setup has to wipe whatever the previous monster left behind.
 */
#include "battle/enemies/EnemyTank.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/BattleState.h"
#include "battle/shots/DebuffAttack.h"
#include "engine/Animator.h"
#include "engine/BoxCollider2D.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "core/ConstValue.h"
#include "ui/Utils.h"

using engine::Vec3;

// Entry i is the leg from waypoint i to the next one. BuildRoadClips, CoFollowtheWay and
// kLegToward all depend on this order.
const std::array<const char*, 5> EnemyTank::CLIP_LEGS = {"MonsterWay_Move", "MonsterWay_Move_1", "MonsterWay_Move_2",
                                                         "MonsterWay_Move_3", "MonsterWay_Move_4"};

namespace {
// The facing of each loop leg: 0 -> 1 left, 1 -> 2 back, 2 -> 3 right, 3 -> 4 front, 4 -> 0 left.
constexpr std::array<TankBase::TOWARD, 5> kLegToward = {TankBase::TOWARD::LEFT, TankBase::TOWARD::BACK,
                                                        TankBase::TOWARD::RIGHT, TankBase::TOWARD::FRONT,
                                                        TankBase::TOWARD::LEFT};
}  // namespace

void EnemyTank::InitTank(TankInfoPtr tankinfo) {
    TankBase::InitTank(std::move(tankinfo));
    // Stays false until the spawner sets it a frame later.
    bReady = false;
    if (engine::SceneObject* bar = Owner().FindPath("HpBarBG/HpBar")) _hpBar = bar->GetComponent<engine::Image>();
    _moveAnim = Owner().GetComponent<engine::Animator>();
    _box = Owner().GetComponent<engine::BoxCollider2D>();
    _moveImage = Owner().FindChild("MoveImage");
    // A reused unit comes through here again, and without the clearing its frames would be listed
    // twice.
    _walkFrame.clear();
    if (engine::SceneObject* move = _moveImage.Get()) {
        _walkAnim = move->GetComponent<engine::Animator>();
        for (std::size_t i = 0; i < move->ChildCount(); ++i)
            if (auto* image = move->Child(i)->GetComponent<engine::Image>()) _walkFrame.emplace_back(image);
    }
    BuildRoadClips();
}

void EnemyTank::BuildRoadClips() {
    engine::Animator* anim = _moveAnim.Get();
    if (!anim || !BattleState::HasRoad()) return;
    const std::vector<Vec3> points = BattleState::WayPointsWorld();
    const engine::SceneObject* parent = Owner().Parent();
    // The clips move the unit in its container's space.
    auto local = [parent](Vec3 world) {
        return parent ? parent->GetTransform().InverseTransformPoint(world) : world;
    };
    // The length grows with the distance, so a unit keeps the same pace on long and short legs:
    // twice the distance takes twice the time at equal animator speed.
    auto addLeg = [&](const char* name, Vec3 fromWorld, Vec3 toWorld) {
        engine::AnimatorState state;
        state.name = name;
        state.length = Vec3::Distance(fromWorld, toWorld) * ROAD_SECONDS_PER_UNIT;
        state.moveFrom = local(fromWorld);
        state.moveTo = local(toWorld);
        anim->AddState(std::move(state));
    };
    // Needs at least one waypoint. This leg leads from the entrance onto the loop and is played
    // once per life.
    addLeg(CLIP_START, BattleState::WayStartWorld(), points[0]);
    const std::size_t n = points.size();
    // The modulo closes the loop: with five waypoints, leg 4 runs from point 4 back to point 0.
    for (std::size_t i = 0; i < CLIP_LEGS.size(); ++i) addLeg(CLIP_LEGS[i], points[i % n], points[(i + 1) % n]);
}

void EnemyTank::SetCommonData(int level) {
    _isDead = false;
    // Health grows linearly with level: a base of 100 with an increase of 20 gives 160 at level 3,
    // and level 0 leaves the base.
    const std::int32_t hp = _monsterInfo.Hp + level * _monsterInfo.HP_Increase;
    _myHP = _myOriginHP = static_cast<float>(hp);
    if (BattleState::HasRoad()) {
        // The road is given in world space, but the position is set relative to the parent, so the
        // point is converted first.
        const Vec3 start = BattleState::WayStartWorld();
        const engine::SceneObject* parent = Owner().Parent();
        GetTransform().SetLocalPosition(parent ? parent->GetTransform().InverseTransformPoint(start) : start);
    }
    // Empties the pictures of the monster that used this object before.
    _frontMoveArray = _backMoveArray = _rightMoveArray = _leftMoveArray = {};
    if (engine::Image* bar = _hpBar.Get()) bar->SetFillAmount(1);
    // A unit reset while slowed still carries the components of that battle.
    DestroyDebuffs();
    // The map must be emptied along with the components, so the next hit from the same tank adds a
    // new debuff instead of finding an old entry.
    _dic_Debuff.clear();
    RefreshStatusTint();
    moveDecreseDebuffValue = 0;
    bStopOnWay = false;
}

void EnemyTank::SetTankData(const MonsterData& monsterInfo, int level, int chapterNum) {
    // The data must be stored first, since SetCommonData computes the health from it.
    _monsterInfo = monsterInfo;
    SetCommonData(level);
    // Only indices below the boss range get their pictures and height here. A chapter number of
    // EVENTMAP_INDEX or more selects the atlas by the monster's own index instead.
    if (_monsterInfo.index < ConstValue::BOSS_INDEX_OFFSET) {
        const int atlasNum = chapterNum >= ConstValue::EVENTMAP_INDEX ? _monsterInfo.index : chapterNum;
        SetPictureHeight(_monsterInfo.bFlying ? flyingY : 0);
        FillSprites("Monsters_chapter" + std::to_string(atlasNum), "enemy_" + _monsterInfo.Name);
    }
    // Comes last because the start routine already shows the pictures filled in above.
    MoveStart();
}

void EnemyTank::SetPictureHeight(float y) {
    engine::SceneObject* move = _moveImage.Get();
    // The HP bar goes with the picture: under a walker, over a flyer's head (under it, it would
    // hang among the walkers on the road).
    engine::SceneObject* bar = Owner().FindChild("HpBarBG");
    if (move && bar) {
        engine::Vec3 p = bar->GetTransform().LocalPosition();
        // The gap is measured before the picture moves and survives reuse. With the picture at 0
        // and the bar at -30 it is 30; a flyer at 50 gets its bar at 80, and the next walker
        // measures 80 - 50 = 30 and is back at -30.
        const float gap = std::abs(p.y - move->GetTransform().LocalPosition().y);
        p.y = _monsterInfo.bFlying ? y + gap : y - gap;
        bar->GetTransform().SetLocalPosition(p);
    }
    if (move) move->GetTransform().SetLocalPosition({0, y, 0});
    // The collider moves with the picture, so a flyer is hit where it is seen.
    if (engine::BoxCollider2D* box = _box.Get()) box->SetOffset({0, y});
}

// Builds three names per direction, numbered from 1, such as prefix_front_1 to prefix_front_3.
void EnemyTank::FillSprites(const std::string& atlas, const std::string& prefix) {
    auto fill = [&](std::array<engine::AtlasSprite, 3>& sprites, const char* direction) {
        for (int i = 0; i < 3; ++i)
            sprites[static_cast<std::size_t>(i)] =
                engine::AtlasSprite{atlas, prefix + "_" + direction + "_" + std::to_string(i + 1)};
    };
    fill(_frontMoveArray, "front");
    fill(_backMoveArray, "back");
    fill(_rightMoveArray, "right");
    fill(_leftMoveArray, "left");
}

void EnemyTank::MoveStart() {
    // A reused unit was deactivated when it died or was reset, so it is switched on before
    // anything plays.
    Owner().SetActive(true);
    if (engine::Animator* walk = _walkAnim.Get()) walk->Play(CLIP_WALK);
    SetMoveSpeed(false);
    // Routines from an earlier start are stopped first; otherwise two of them would drive the same
    // animator.
    StopRoutine(_coStartWay);
    StopRoutine(_coFollowtheWay);
    _coStartWay = StartRoutine(CoStartWay());
    StopRoutine(_coCheckPause);
    _coCheckPause = StartRoutine(CoCheckPuase());
}

void EnemyTank::SetMoveSpeed(bool bPause) {
    // The debuff value is a fraction taken off the base speed: base 2 with 0.3 gives 2 * 0.7 =
    // 1.4. Road movement and walking pictures get the same speed, so they slow down together.
    const float speed = bPause ? 0.0f : _monsterInfo.BaseSpeed * (1.0f - moveDecreseDebuffValue);
    if (engine::Animator* anim = _moveAnim.Get()) anim->speed = speed;
    if (engine::Animator* walk = _walkAnim.Get()) walk->speed = speed;
}

engine::Routine EnemyTank::CoStartWay() {
    // -1 marks a unit that is still on its way in and not yet on any leg of the loop.
    _nowWay = -1;
    engine::Animator* anim = _moveAnim.Get();
    // Without an animator or a start clip the routine ends, and the loop isn't started.
    if (!anim || !anim->Play(CLIP_START, 0)) co_return;
    SetEnemyToward(TOWARD::BACK);
    while (anim->NormalizedTime() < 1.0f) co_await engine::NextFrame{};
    _coFollowtheWay = StartRoutine(CoFollowtheWay());
}

engine::Routine EnemyTank::CoFollowtheWay() {
    // The road is a loop: after the fifth leg the unit starts again at waypoint 0 until it dies.
    while (true) {
        for (std::size_t i = 0; i < CLIP_LEGS.size(); ++i)
            co_await PlayEnemyAni(static_cast<int>(i), CLIP_LEGS[i], kLegToward[i]);
        _nowWay = 0;
    }
}

engine::Routine EnemyTank::PlayEnemyAni(int inWayIndex, const char* aniStr, TOWARD toward) {
    const int count = static_cast<int>(BattleState::WayPointsWorld().size());
    _nowWay = inWayIndex;
    // The index wraps at the last waypoint: with five points, leg 4 leads to point 0.
    _nextWayindex = inWayIndex + 1 >= count ? 0 : inWayIndex + 1;
    engine::Animator* anim = _moveAnim.Get();
    if (!anim || !anim->Play(aniStr, 0)) co_return;
    SetEnemyToward(toward);
    while (anim->NormalizedTime() < 1.0f) co_await engine::Seconds{WFS};
}

void EnemyTank::SetEnemyToward(TOWARD toward) {
    const std::array<engine::AtlasSprite, 3>* sprites = nullptr;
    switch (toward) {
        case TOWARD::LEFT: sprites = &_leftMoveArray; break;
        case TOWARD::BACK: sprites = &_frontMoveArray; break;  // the pictures cross over on purpose
        case TOWARD::RIGHT: sprites = &_rightMoveArray; break;
        case TOWARD::FRONT: sprites = &_backMoveArray; break;
        case TOWARD::NONE: return;
    }
    // Stops at the shorter of the two lists, so a picture with fewer or more than three frames is
    // still handled.
    for (std::size_t i = 0; i < _walkFrame.size() && i < sprites->size(); ++i)
        if (engine::Image* frame = _walkFrame[i].Get()) frame->SetSprite((*sprites)[i]);
}

// This routine and CoCheckPlay take turns: each polls until the pause state flips, sets the speed
// once and starts the other. Changing the speed only at the flip avoids writing it on every poll.
engine::Routine EnemyTank::CoCheckPuase() {
    while (!BattleState::Paused()) co_await engine::Seconds{WFS};
    SetMoveSpeed(true);
    _coCheckPause = StartRoutine(CoCheckPlay());
}

engine::Routine EnemyTank::CoCheckPlay() {
    while (BattleState::Paused()) co_await engine::Seconds{WFS};
    SetMoveSpeed(false);
    _coCheckPause = StartRoutine(CoCheckPuase());
}

void EnemyTank::Attacked(int damage, engine::Transform* effectTarget, const TankInfoPtr& tankinfo, bool bDebuffAtack) {
    if (damage == -1) {
        // The spawner's reset: gone without a death event, reward or effect.
        _myHP = 0;
        _isDead = true;
        bReady = false;
        Owner().SetActive(false);
        if (engine::Image* bar = _hpBar.Get()) bar->SetFillAmount(0);
        return;
    }
    // Hits without tank info are reported with index -1; they play no explosion sound and start no
    // debuff.
    const int tankIndex = tankinfo ? tankinfo->tankBaseData.tankindex : -1;
    BattleState::ShowHit(GetTransform(), damage, tankIndex, effectTarget);
    _myHP -= static_cast<float>(damage);
    if (tankinfo) BattleState::PlayTankSound(tankinfo->tankBaseData.explosionSound);
    Del_Attacked(&GetTransform(), tankIndex);
    // Death is settled before debuffs are considered, so a killing hit doesn't attach a new one to
    // a unit whose debuffs were just removed.
    CheckHP();
    // Damage dealt by a debuff must not start one, or a continuous debuff would renew itself with
    // every tick.
    if (!_isDead && !bDebuffAtack && tankinfo) {
        bool start = false;
        switch (tankinfo->tankBaseData.bulletTypeA) {
            case BULLET_TYPE::MOVE_DECREASE:
            case BULLET_TYPE::CONTINUOUS: start = true; break;
            case BULLET_TYPE::RIGIDSHOT: {
                // The buff value is a fraction turned into percent: 0.5 gives 50, and a draw of 0
                // to 50 out of 0 to 100 starts the stun.
                const int chance = static_cast<int>(static_cast<double>(tankinfo->BuffValue()) * 100.0);
                start = engine::Random::Shared().Range(0, 101) <= chance;
                break;
            }
            default: break;
        }
        if (start) StartDebuff(tankinfo, damage, effectTarget);
    }
    // The bar shows the remaining share: 40 of 160 fills 0.25. The check avoids dividing by zero
    // original health.
    if (engine::Image* bar = _hpBar.Get()) bar->SetFillAmount(_myOriginHP > 0 ? _myHP / _myOriginHP : 0);
}

void EnemyTank::StartDebuff(const TankInfoPtr& tankinfo, int damage, engine::Transform* effectTarget) {
    // Each attacking tank has one debuff on this unit, keyed by its unique index. Another hit from
    // it restarts that debuff instead of stacking a second, while different tanks hold theirs side
    // by side.
    const int key = tankinfo->tankUniqIndex;
    auto it = _dic_Debuff.find(key);
    if (it == _dic_Debuff.end() || !it->second) {
        auto& debuff = Owner().AddComponent<DebuffAttack>();
        debuff.Init();
        it = _dic_Debuff.insert_or_assign(key, engine::Ref<DebuffAttack>(debuff)).first;
    }
    // The callbacks fire later, when the unit or the effect target may be gone, so both are held
    // as references. A lost target is replaced by the unit's own transform.
    engine::Ref<EnemyTank> self(this);
    engine::Ref<engine::SceneObject> place(effectTarget ? &effectTarget->Owner() : nullptr);
    it->second->ResetDebuff(
        tankinfo,
        [self, tankinfo] {
            if (EnemyTank* unit = self.Get()) unit->OnDebuffFinish(tankinfo);
        },
        [self, tankinfo, damage, place] {
            EnemyTank* unit = self.Get();
            if (!unit) return;
            engine::SceneObject* at = place.Get();
            unit->OnDebuffDamage(tankinfo, damage, at ? &at->GetTransform() : &unit->GetTransform());
        });
    RefreshStatusTint();
}

// A held monster shows what holds it: stunned yellow, poisoned green, slowed icy blue.
void EnemyTank::RefreshStatusTint() {
    // Ranks the running debuffs and lets the highest win: a unit both slowed (1) and stunned (3)
    // turns yellow. The rank is also the index into tints, so the two orders must match; 0 is the
    // untinted picture.
    int strongest = 0;
    for (const auto& [key, debuff] : _dic_Debuff) {
        if (!debuff || !debuff->Running()) continue;
        switch (debuff->DebuffType()) {
            case BULLET_TYPE::RIGIDSHOT: strongest = std::max(strongest, 3); break;
            case BULLET_TYPE::CONTINUOUS: strongest = std::max(strongest, 2); break;
            case BULLET_TYPE::MOVE_DECREASE: strongest = std::max(strongest, 1); break;
            default: break;
        }
    }
    static constexpr std::array<engine::Color, 4> tints{{{1, 1, 1, 1}, {0.6f, 0.8f, 1, 1}, {0.6f, 1, 0.5f, 1}, {1, 0.92f, 0.4f, 1}}};
    for (const engine::Ref<engine::Image>& frame : _walkFrame)
        if (engine::Image* image = frame.Get()) image->SetColor(tints[static_cast<std::size_t>(strongest)]);
}

void EnemyTank::OnDebuffDamage(const TankInfoPtr& tankinfo, int damage, engine::Transform* effectTarget) {
    switch (tankinfo->tankBaseData.bulletTypeA) {
        case BULLET_TYPE::MOVE_DECREASE:
            // Skill_First is a percentage: 30 becomes 0.3. The value replaces the previous one, so
            // slows from several tanks don't add up.
            moveDecreseDebuffValue = tankinfo->tankBaseData.Skill_First * 0.01f;
            SetMoveSpeed(false);
            break;
        // A stun uses the same zero speed as a pause.
        case BULLET_TYPE::RIGIDSHOT: SetMoveSpeed(true); break;
        // The true marks this as debuff damage, which keeps Attacked from starting another debuff.
        default: Attacked(damage, effectTarget, tankinfo, true); break;
    }
}

void EnemyTank::OnDebuffFinish(const TankInfoPtr& tankinfo) {
    RefreshStatusTint();
    const BULLET_TYPE type = tankinfo->tankBaseData.bulletTypeA;
    // Other types have no speed to restore, and their component stays in the map for the same
    // tank's next hit to restart.
    if (type != BULLET_TYPE::MOVE_DECREASE && type != BULLET_TYPE::RIGIDSHOT) return;
    auto it = _dic_Debuff.find(tankinfo->tankUniqIndex);
    if (it != _dic_Debuff.end()) {
        if (DebuffAttack* debuff = it->second.Get()) {
            debuff->StopDebuff();
            debuff->Destroy();
        }
        // The finished entry has to go before the search below, or it would find itself and count
        // as another debuff of the type.
        _dic_Debuff.erase(it);
    }
    // While another tank's debuff of the same type remains, the speed is left as it is.
    for (const auto& [key, other] : _dic_Debuff)
        if (other && other->DebuffType() == type) return;
    moveDecreseDebuffValue = 0;
    SetMoveSpeed(false);
}

void EnemyTank::DestroyDebuffs() {
    // Walks the components on the object rather than the map, so it also reaches any the map no
    // longer lists. The callers clear the map themselves.
    for (DebuffAttack* debuff : Owner().GetComponents<DebuffAttack>()) {
        debuff->StopDebuff();
        debuff->Destroy();
    }
}

void EnemyTank::CheckHP() {
    // The isDead check makes a death count once, however many hits still land on the unit.
    if (_isDead || _myHP > 0) return;
    bReady = false;
    StopRoutine(_coStartWay);
    StopRoutine(_coFollowtheWay);
    DestroyDebuffs();
    _dic_Debuff.clear();
    if (engine::Animator* anim = _moveAnim.Get()) anim->Stop();
    _isDead = true;
    // Comes last, with the unit already marked dead and its movement stopped, because the handler
    // may hide it, remove it from the lists and end the battle.
    Del_EnemyDie(this);
}

// Goes through CheckHP, so the kill is reported like any other, unlike the silent reset with
// damage -1.
void EnemyTank::SetDead() {
    _myHP = 0;
    CheckHP();
}

// Only deactivates the object; it stays under its parent, where the spawner can pick it up again.
void EnemyTank::HideEnemy() { Owner().SetActive(false); }
