/*
 * Runs the fight of one tank body from its table row, the player's record and the grid's buffs.
 * CreateCharacter supplies the picture and the name from which RefreshTankData builds the attack
 * clip, so it has to come before the refresh in TankReady, which also starts the attack. CoAttack
 * makes a single pass: it checks the range, waits a frame, then either searches or starts the
 * animation. CoTankAttackAnim fires half-way through the interval and starts CoAttack again at its
 * end; a target found by the range comes back through GetAttackTaget and starts the animation too.
 * EraseTankInfo ends both routines and removes the body.
 */
#include "battle/tanks/MyTank.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "battle/enemies/EnemyTank.h"
#include "battle/GameController.h"
#include "battle/shots/MyBullet.h"
#include "battle/tanks/GridStamp.h"
#include "battle/tanks/MyTankController.h"
#include "battle/tanks/TankRange.h"
#include "engine/Animator.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/InvenData.h"
#include "player/SaveData.h"
#include "ui/Utils.h"

using namespace engine;

namespace {

// Without a game controller the battle counts as running.
bool Paused() { return GameController::instance && GameController::instance->bPause(); }

const InvenTankData* PlayerRecord(int tankindex) {
    return SaveData::invenData ? SaveData::invenData->GetInvenData(tankindex) : nullptr;
}

int Reinforcements(int tankindex) {
    return GameController::instance ? GameController::instance->GetTankReinforceValue(tankindex) : 0;
}

}  // namespace

// The body sits on a child of the holder, while the range and the level badge belong to the holder
// itself. A part that is not found leaves its Ref empty, and later uses test for that.
void MyTank::InitCache() {
    SceneObject& self = Owner();
    SceneObject* holder = self.Parent();
    if (SceneObject* image = self.FindChild("Image")) _tankImage = image->GetComponent<Image>();
    if (holder) {
        if (SceneObject* range = holder->FindChild("Range")) _tankRange = range->GetComponent<TankRange>();
        if (SceneObject* label = holder->FindPath("ClassBG/TankClass")) _tankClass = label->GetComponent<Text>();
    }
}

// Its kind and merge level are what the grid shows of its block.
MyTank::~MyTank() { GridStamp::Bump(); }

void MyTank::InitTank(TankInfoPtr IntankInfo) {
    // The base gets its pointer before the member takes it by move; in the other order it would
    // receive an empty one.
    TankBase::InitTank(IntankInfo);
    _tankInfo = std::move(IntankInfo);
    GridStamp::Bump();
    if (_tankInfo) {
        RefreshTankData();
        if (TankRange* range = _tankRange.Get()) {
            range->InitRange(_tankInfo->tankBaseData);
            // The range lives on the holder and outlives bodies of earlier kinds.
            range->Del_SetTarget = [self = Ref<MyTank>(this)](EnemyTank* enemy, bool bFar) {
                // The callback holds a Ref instead of this, so a report that comes after the body
                // is destroyed is dropped. The next body's InitTank replaces the binding.
                if (MyTank* tank = self.Get()) tank->GetAttackTaget(enemy, bFar);
            };
        }
        // Merge levels count from 0 and are shown from 1, so a freshly bought tank reads "1".
        if (Text* label = _tankClass.Get()) label->SetText(std::to_string(_tankInfo->tankMergeLv + 1));
        ShowMergeLevel(_tankInfo->tankMergeLv + 1);
    }
    // Clears the last boss hit; while one is set, CoTankAttackAnim does not start the loop again.
    _bossAttackType = BossAttack::BOSS_ATTACK_TYPE::E_NONE;
}

Color MyTank::LevelColor(int shownLevel) {
    static constexpr std::array<Color, 8> colors{{{0.45f, 0.49f, 0.55f, 1}, {0.30f, 0.70f, 0.30f, 1}, {0.20f, 0.55f, 0.92f, 1},
                                                 {0.58f, 0.38f, 0.88f, 1}, {0.95f, 0.55f, 0.15f, 1}, {0.90f, 0.27f, 0.25f, 1},
                                                 {0.95f, 0.72f, 0.05f, 1}, {0.95f, 0.30f, 0.80f, 1}}};
    // Levels outside 1 to 8 take the nearest end: 0 gives the first colour and 9 the last.
    return colors[static_cast<std::size_t>(std::clamp(shownLevel, 1, 8) - 1)];
}

// The level reads at a glance, not only as a digit: the badge takes the level's colour and a row
// of stars as long as the level sits along the block's foot.
void MyTank::ShowMergeLevel(int shownLevel) {
    SceneObject* holder = Owner().Parent();
    if (!holder) return;
    if (SceneObject* badge = holder->FindChild("ClassBG"))
        if (auto* image = badge->GetComponent<Image>()) image->SetColor(LevelColor(shownLevel));
    SceneObject* stars = holder->FindChild(kLevelStars);
    if (!stars) return;
    // Above the character, which joins the holder after the template's parts.
    stars->SetAsLastSibling();
    constexpr float kStep = 14.0f;
    // Centres the row on the holder: for level 3 it starts at -0.5 * 14 * 2 = -14, so the stars
    // stand at -14, 0 and 14.
    const float first = -0.5f * kStep * static_cast<float>(shownLevel - 1);
    for (std::size_t i = 0; i < stars->ChildCount(); ++i) {
        SceneObject* star = stars->Child(i);
        const bool shown = static_cast<int>(i) < shownLevel;
        star->SetActive(shown);
        if (shown) star->GetTransform().SetLocalPosition({first + kStep * static_cast<float>(i), 0, 0});
    }
}

void MyTank::CreateCharacter(SceneObject* InCharacterObj) {
    selectedCharacter = InCharacterObj;
    if (!InCharacterObj) return;
    InCharacterObj->SetActive(true);
    InCharacterObj->GetTransform().SetLocalScale({0.9f, 0.9f, 0.9f});
    charAni = InCharacterObj->GetComponent<Animator>();
    if (Animator* ani = charAni.Get()) {
        ani->Rewind();
        ani->Play(ANI_IDLE);
    }
    // "unit_Cannon(Clone)" -> "cannon"
    const std::string& name = InCharacterObj->Name();
    std::string piece;
    // Keeps the text between the first underscore and the next one or the bracket, so
    // "unit_Cannon_2(Clone)" gives "cannon" as well. A name without an underscore gives an empty
    // piece.
    if (const auto underscore = name.find('_'); underscore != std::string::npos) {
        piece = name.substr(underscore + 1);
        if (const auto next = piece.find('_'); next != std::string::npos) piece.resize(next);
    }
    if (const auto paren = piece.find('('); paren != std::string::npos) piece.resize(paren);
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    std::transform(piece.begin(), piece.end(), piece.begin(), [](unsigned char c) { return std::tolower(c); });
    animPrefabName = piece;
    SetTowardImage(TOWARD::RIGHT);
}

void MyTank::OnEventBuffList(const std::vector<TankBlock*>& /*blockList*/) {}

// The level is raised in the shared TankInfo, so other holders of the same pointer see it too. No
// cap is applied here; the grid tests MAX_MERGE before it merges.
void MyTank::UpgradeTank() {
    if (!_tankInfo) return;
    _tankInfo->tankMergeLv += 1;
    GridStamp::Bump();
    // InitTank takes its argument by value, so its move empties a copy and not this member. Being
    // virtual, it also resets the derived kinds: MineTank clears its mine list.
    InitTank(_tankInfo);
}

void MyTank::RemoveBuff() {}

void MyTank::TankDead() {
    _isDead = true;
    EraseTankInfo();
}

void MyTank::TankReady() {
    _targetTank = nullptr;
    StopAttack();
    RefreshTankData();
    StartAttack();
    // CoAttack skips its range check while this is false.
    binit = true;
}

void MyTank::SetAniTimeScale(float /*scaleVal*/) {}

// Bullets come from the controller's pool, which looks only at the children of its bullet area.
// Moving the bullet under the block therefore takes it out of the search until its hide callback
// puts it back.
MyBullet* MyTank::GetNextBullet() {
    MyTankController* grid = MyTankController::instance.Get();
    MyBullet* bullet = grid ? grid->GetNextBullet() : nullptr;
    if (!bullet) return nullptr;
    SceneObject& obj = bullet->Owner();
    obj.SetParent(Block(), false);
    obj.GetTransform().SetLocalScale({1, 1, 1});
    obj.GetTransform().SetLocalPosition({0, 0, 0});
    bullet->InitBullet();
    return bullet;
}

void MyTank::ShootBullet() {
    EnemyTank* target = _targetTank.Get();
    // Tested before a bullet is fetched, so that none leaves the pool without being fired.
    if (!target || !_tankInfo) return;
    MyBullet* bullet = GetNextBullet();
    if (!bullet) return;
    const BULLET_TYPE type = _tankInfo->tankBaseData.bulletTypeA;
    if (type != BULLET_TYPE::MINE && type != BULLET_TYPE::BUFF_ATTACK) SetTankDirection();
    bullet->Shoot(&target->GetTransform(), _attackDamage, _tankInfo);
}

void MyTank::SetTankDirection() {
    EnemyTank* target = _targetTank.Get();
    if (!target) return;
    // The vector runs from the target to the tank, hence the signs in atan2 below. A target
    // straight above gives d = (0, -5) and a turn of 0; one straight to the right gives d = (-5,
    // 0) and -90, a clockwise turn.
    const Vec3 d = GetTransform().Position() - target->GetTransform().Position();
    const float degree = engine::BearingDegrees(d.XY());
    tempDegree = degree;
    // The turret's barrel points up; turned counter-clockwise by this it points at the target.
    if (SceneObject* character = selectedCharacter.Get())
        if (SceneObject* turret = character->FindPath(std::string("Body/") + kTurret))
            turret->GetTransform().SetWorldRotationZ(std::atan2(d.x, -d.y) * 57.29578f);
    // The facing is set only when the bearing changes. curDegree starts at 0, so a first bearing
    // of exactly 0 keeps the facing from CreateCharacter.
    if (degree != curDegree) {
        curDegree = degree;
        SetTowardImage(GetMyTankTowerd(degree));
    }
}

// One pass and no loop. With a target the animation carries on and calls StartAttack when it ends;
// without one the next step waits for the range to report an enemy.
Routine MyTank::CoAttack() {
    if (binit)
        if (TankRange* range = _tankRange.Get()) range->CheckTarget();
    co_await NextFrame{};
    if (!_targetTank) {
        if (TankRange* range = _tankRange.Get()) range->SearchTarget();
    } else {
        RestartAttackAnim();
    }
}

Routine MyTank::CoTankAttackAnim() {
    float animWait = 0;
    const float aniLength = _attackSpeed * 0.5f;
    if (Animator* ani = charAni.Get()) {
        ani->Rewind();
        ani->Play(attackAnimStr);
    }
    bool shot = false;
    while (true) {
        co_await NextFrame{};
        // Paused frames are skipped before the time is added, so the shot and the end of the cycle
        // move back by the length of the pause.
        if (Paused()) continue;
        animWait += Time::DeltaTime();
        // With an interval of 2 seconds the shot leaves at 1 second and the cycle ends at 2.
        if (!shot && animWait >= aniLength) {
            shot = true;
            // A target lost before half-time ends the cycle early without a shot, so the search
            // can begin at once.
            if (!_targetTank) break;
            ShootBullet();
        }
        if (shot && animWait >= _attackSpeed) break;
    }
    StopAttack();
    // After a jelly hit a running animation still finishes, but the loop stays stopped because the
    // boss type is set.
    if (_bossAttackType == BossAttack::BOSS_ATTACK_TYPE::E_NONE) StartAttack();
    if (Animator* ani = charAni.Get()) {
        ani->Rewind();
        ani->Play(ANI_IDLE);
    }
}

void MyTank::GetAttackTaget(EnemyTank* enemyTank, bool /*bFar*/) {
    _targetTank = enemyTank;
    // A null enemy just clears the target; no animation is started.
    if (enemyTank) RestartAttackAnim();
}

void MyTank::EnemyTankDead(EnemyTank* deadEnemyTank) {
    if (!deadEnemyTank || _targetTank.Get() != deadEnemyTank) return;
    // A running animation finds the target gone, ends its cycle and lets CoAttack search again.
    _targetTank = nullptr;
    if (TankRange* range = _tankRange.Get()) range->StopSearchTarget();
}

void MyTank::EraseTankInfo() {
    // BroadcastBuffInfo and HideDuplicateTank pass over a body with this flag set, so it is raised
    // before the clean-up begins.
    _bErased = true;
    StopAttack();
    // A body that is being removed must not fire the shot of a running animation.
    StopAttackAnim();
    if (TankRange* range = _tankRange.Get()) range->StopSearchTarget();
    _targetTank = nullptr;
    if (SceneObject* character = selectedCharacter.Get()) {
        character->SetActive(false);
    } else {
        CustomUtils::Utils::Log("selectedCharacter is null");
    }
    selectedCharacter = nullptr;
    charAni = nullptr;
    RemoveBuff();
    _targetTank = nullptr;
    // Every body leaves with its tank, the plain one too, so that a reused holder never carries two.
    Destroy();
}

void MyTank::RefreshTankData() {
    // Zeroed first, so a tank without info, a player record or a bullet type does no damage.
    _attackDamage = 0;
    if (!_tankInfo) return;
    const TankBaseData& data = _tankInfo->tankBaseData;
    const InvenTankData* record = PlayerRecord(data.tankindex);
    if (!record) return;
    attackAnimStr = "ani_attack_" + animPrefabName;
    if (data.bulletTypeA == BULLET_TYPE::NONE) return;

    const int a = CompoundAttack(data, record->level, _tankInfo->tankMergeLv, Reinforcements(data.tankindex));
    // Shares from all neighbours are added up before they are applied: two of 0.25 on a damage of
    // 100 give 0.5 * 100 + 100 = 150.
    float sum = 0;
    for (const auto& [uniq, list] : dic_Buff)
        for (const BuffData& buff : list)
            if (buff.bulletType == BULLET_TYPE::BUFF_ATTACK) sum += buff.buffValue;
    if (sum > 0) {
        _attackDamage = static_cast<int>(sum * static_cast<float>(a) + static_cast<float>(a));
        Del_GetBuff(BULLET_TYPE::BUFF_ATTACK, true);
    } else {
        _attackDamage = a;
        Del_GetBuff(BULLET_TYPE::BUFF_ATTACK, false);
    }
    if (data.bulletTypeA == BULLET_TYPE::ATTACKSPEED) return;

    // The clip runs at the inverse of the interval, so an interval of 2 seconds plays it at half
    // speed.
    _attackSpeed = AttackInterval(data.increaseSpeed, data.baseSpeed, record->level);
    if (Animator* ani = charAni.Get())
        ani->speed = data.bulletTypeA == BULLET_TYPE::BUFF_ATTACK ? 1.0f : 1.0f / _attackSpeed;
}

void MyTank::BossAttacked(BossAttack::BOSS_ATTACK_TYPE inAttackType) {
    _bossAttackType = inAttackType;
    // Jelly only halts the loop and keeps the body. A rock counts as a death, while a change
    // removes the body without marking it dead.
    switch (inAttackType) {
        case BossAttack::BOSS_ATTACK_TYPE::E_JELLY: StopAttack(); break;
        case BossAttack::BOSS_ATTACK_TYPE::E_FALLEN_ROCK:
            StopAttack();
            TankDead();
            break;
        case BossAttack::BOSS_ATTACK_TYPE::E_CHANGE: EraseTankInfo(); break;
        default: break;
    }
}

void MyTank::SetColor(Color inColor) {
    SceneObject* character = selectedCharacter.Get();
    if (!character) return;
    for (Image* image : character->GetComponentsInChildren<Image>(true)) image->SetColor(inColor);
}

void MyTank::ShowRange(bool bInShow) {
    if (TankRange* range = _tankRange.Get()) range->ShowRange(bInShow);
}

void MyTank::SetTowardImage(TOWARD tToward) {
    SceneObject* character = selectedCharacter.Get();
    if (!character) return;
    // The picture faces left unturned; a half turn about the vertical axis makes it face right.
    character->GetTransform().SetLocalEuler(tToward == TOWARD::LEFT ? Vec3{0, 0, 0} : Vec3{0, -180, 0});
}

Vec2 MyTank::GetRandomPointOnWay() const {
    GameController* game = GameController::instance.Get();
    if (!game) return {};
    const std::vector<Transform*> way = game->trans_WayPoint();
    if (way.empty()) return {};
    Random& random = Random::Shared();
    // The upper bound is exclusive, so i is a valid index; after the last waypoint the stretch
    // wraps round to the first.
    const int i = random.Range(0, static_cast<int>(way.size()));
    const int j = i + 1 >= static_cast<int>(way.size()) ? 0 : i + 1;
    const Vec3 a = way[static_cast<std::size_t>(i)]->Position();
    const Vec3 b = way[static_cast<std::size_t>(j)]->Position();
    // Both coordinates are drawn separately, which stays on the road for horizontal and vertical
    // stretches: between (0, 2) and (6, 2) y is 2 and x lies between 0 and 6.
    const float x = random.Range(std::min(a.x, b.x), std::max(a.x, b.x));
    const float y = random.Range(std::min(a.y, b.y), std::max(a.y, b.y));
    return {x, y};
}

float MyTank::AttackInterval(float increaseSpeed, int baseSpeed, int level) {
    const float s = increaseSpeed * static_cast<float>(level - 1) + static_cast<float>(baseSpeed);
    // The curve falls from 10.5 seconds at a stat of 0 to about 2.88 at 2500 and levels out at
    // 0.5. It never reaches zero, so callers can divide by it.
    return static_cast<float>(-10.0 * std::tanh(static_cast<double>(s) / 2500.0) + 1.0 + 9.5);
}

int MyTank::CompoundAttack(const TankBaseData& data, int level, int mergeLv, int reinforce) {
    int a = data.baseAttack + data.Attack_LevelUp * (level - 1);
    // Each step works on the result of the last and drops the fraction. A base of 100 with 10 per
    // level is 120 at level 3; two merges of 25 percent make it 150, then 187. Reinforcements
    // compound on top of that.
    for (int i = 0; i < mergeLv; ++i) a += static_cast<int>(data.Attack_Merge * 0.01 * a);
    for (int i = 0; i < reinforce; ++i) a += static_cast<int>(data.Attack_PowerUp * 0.01 * a);
    return a;
}

void MyTank::StartAttack() {
    // Stopping the old routine first keeps two loops from running on one body.
    StopRoutine(_coAttack);
    _coAttack = StartRoutine(CoAttack());
}

void MyTank::StopAttack() { StopRoutine(_coAttack); }

void MyTank::RestartAttackAnim() {
    StopRoutine(_coTankAttackAnim);
    _coTankAttackAnim = StartRoutine(CoTankAttackAnim());
}

void MyTank::StopAttackAnim() { StopRoutine(_coTankAttackAnim); }

SceneObject* MyTank::Block() const {
    SceneObject* holder = Owner().Parent();
    return holder ? holder->Parent() : nullptr;
}

bool MyTank::IsPaused() { return Paused(); }

// Plays one cycle and returns, so the caller has to repeat it. At an interval of 4 seconds the
// check comes at 2 and the search a frame later. The two frames waited around the search are not
// added to t.
Routine MyTank::CoPacedAttack() {
    float t = 0;
    const float half = _attackSpeed * 0.5f;
    bool searched = false;
    while (true) {
        co_await NextFrame{};
        if (Paused()) continue;
        t += Time::DeltaTime();
        if (!searched && t >= half) {
            searched = true;
            if (TankRange* range = _tankRange.Get()) range->CheckTarget();
            co_await NextFrame{};
            if (TankRange* range = _tankRange.Get()) range->SearchTarget();
            co_await NextFrame{};
        }
        if (searched && t >= _attackSpeed) co_return;
    }
}

// Sets the interval alone, including for the kinds where RefreshTankData returns before reaching
// it.
void MyTank::SetIntervalFromRecord() {
    if (!_tankInfo) return;
    const TankBaseData& data = _tankInfo->tankBaseData;
    const InvenTankData* record = PlayerRecord(data.tankindex);
    if (!record) return;
    _attackSpeed = AttackInterval(data.increaseSpeed, data.baseSpeed, record->level);
    if (Animator* ani = charAni.Get()) ani->speed = 1.0f / _attackSpeed;
}

int MyTank::DistanceDamage() const {
    if (!_tankInfo) return 0;
    const auto baseRange = static_cast<float>(_tankInfo->tankBaseData.baseRange);
    // Guards the division below.
    if (baseRange <= 0) return 0;
    const float distance = _tankRange ? _tankRange->nowDistanceToTarget : 0.0f;
    // The distance is capped at the range: 50 of 200 with a buff value of 2 and a damage of 100
    // gives 0.25 * 2 * 100 = 50. Without a range the distance is 0, and so is the damage.
    return static_cast<int>(std::min(distance, baseRange) / baseRange * _tankInfo->BuffValue() *
                            static_cast<float>(_attackDamage));
}
