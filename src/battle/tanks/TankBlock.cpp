/*
 * Keeps one grid place consistent while tanks enter, merge, leave or are hit by a boss. Most
 * changes run through SetTankBlockState, which acts on the holder in _myTank, so the slot must be
 * filled before E_FULL and is emptied last in E_EMPTY. Boss effects are kept apart from the
 * holder: a rock stays on the block after its tank is gone, until a timer or a reset removes it.
 * Holder and debuff changes also bump the grid stamp.
 */
#include "battle/tanks/TankBlock.h"

#include <algorithm>

#include "battle/GameController.h"
#include "battle/shots/MyBullet.h"
#include "battle/tanks/GridStamp.h"
#include "battle/tanks/MyTank.h"
#include "battle/tanks/MyTankParent.h"
#include "engine/Animator.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "ui/Utils.h"

using namespace engine;
namespace Utils = CustomUtils::Utils;

namespace {
constexpr float kFallenRockSeconds = 60.0f;
}

// A block that disappears changes the grid too, so it is counted like a setter.
TankBlock::~TankBlock() { GridStamp::Bump(); }

// The two fields a reader of the grid sees: every change goes through here and is counted.
void TankBlock::SetHolder(MyTankParent* holder) {
    _myTank = holder;
    GridStamp::Bump();
}

void TankBlock::SetDebuff(BOSS_ATTACK_TYPE type) {
    _curDebuffType = type;
    GridStamp::Bump();
}

void TankBlock::Init(int n_column, int n_row) {
    _column = n_column;
    _row = n_row;
    _targetImageObj = Owner().FindChild("TargetImage");
    _blockBossAttack = Owner().FindChild("BossAttackType");
    _tankblockState = E_TANKBLOCK_STATE::E_EMPTY;
}

void TankBlock::InputTank(MyTankParent* tempTank) {
    // The slot is filled first because the state change below reads the holder from it. With null
    // the method ends once the slot is empty.
    SetHolder(tempTank);
    if (!tempTank) return;
    // Buffs come from the neighbours of a place, so those of the former place are dropped before
    // TankReady runs in RefreshPlace.
    if (MyTank* body = tempTank->myTankBody()) body->dic_Buff.clear();
    // Beneath the block's target mark and boss pictures.
    tempTank->Owner().SetParent(&Owner(), false);
    tempTank->Owner().SetAsFirstSibling();
    SetTankBlockState(E_TANKBLOCK_STATE::E_FULL, false);
}

void TankBlock::OutputTank(bool bResetGame) {
    if (_myTank) SetTankBlockState(E_TANKBLOCK_STATE::E_EMPTY, bResetGame);
}

void TankBlock::UpgradeTanksPlace() {
    SetTankBlockState(E_TANKBLOCK_STATE::E_UPGRADE, false);
    // Runs after the merge, so the holder is told of the release with its body already upgraded. A
    // rock is left alone here.
    if (_curDebuffType == BOSS_ATTACK_TYPE::E_JELLY) ClearBossAttack();
}

void TankBlock::ClearBossAttack() {
    SetDebuff(BOSS_ATTACK_TYPE::E_NONE);
    // Keeps the rock timer from firing later into a block that is already cleared.
    StopRoutine(_coHideFallenRock);
    if (MyTankParent* holder = _myTank.Get()) holder->BossAttacked(BOSS_ATTACK_TYPE::E_NONE, nullptr);
    HideBossAttackImage();
}

void TankBlock::RefreshPlace() {
    MyTankParent* holder = _myTank.Get();
    if (!holder) return;
    SceneObject& o = holder->Owner();
    o.SetParent(&Owner(), false);
    o.GetTransform().SetLocalPosition({0, 0, 0});
    o.SetActive(true);
    // Each return to the block, a failed drag included, starts the body afresh, so TankReady must
    // bear repeated calls.
    if (MyTank* body = holder->myTankBody()) body->TankReady();
}

void TankBlock::SetTankBlockState(E_TANKBLOCK_STATE tankBlockState, bool bReset) {
    _tankblockState = tankBlockState;
    MyTankParent* holder = _myTank.Get();
    switch (tankBlockState) {
        case E_TANKBLOCK_STATE::E_UPGRADE:
            if (holder) {
                if (MyTank* body = holder->myTankBody()) body->UpgradeTank();
                holder->ShowCombine_createTankEffect();
            }
            // The upgrade is a passing state: the call goes straight on to E_FULL, which binds the
            // events and readies the body again.
            SetTankBlockState(E_TANKBLOCK_STATE::E_FULL, bReset);
            break;
        case E_TANKBLOCK_STATE::E_FULL:
            if (holder) {
                // Assigned anew on each entry, so a holder that came from another block now
                // reports to this one. The handlers check their reference to the block before
                // using it.
                holder->Del_DragStart = [self = Ref<TankBlock>(this)] {
                    if (TankBlock* block = self.Get()) block->OnEventTankMoveStart();
                };
                holder->Del_DragFinish = [self = Ref<TankBlock>(this)](bool illegal) {
                    if (TankBlock* block = self.Get()) block->OnEventTankMoveFinish(illegal);
                };
                holder->Del_SelectTank = [self = Ref<TankBlock>(this)](MyTankParent* tank) {
                    if (TankBlock* block = self.Get()) block->OnEventTankSelected(tank);
                };
            }
            RefreshPlace();
            break;
        case E_TANKBLOCK_STATE::E_EMPTY: {
            const MyTank* body = holder ? holder->myTankBody() : nullptr;
            const bool satellite = body && body->tankinfo() &&
                                   body->tankinfo()->tankBaseData.bulletTypeA == BULLET_TYPE::SATELLITE;
            if (holder) {
                // The body takes back the buffs it gave while it is still in the slot.
                if (MyTank* b = holder->myTankBody()) b->RemoveBuff();
                // On the block: the holder itself may be hidden in the free area by now.
                StartRoutine(holder->BulletPooling());
            }
            // Shots in flight go on; a reset or a leaving laser tank takes its beams along.
            MyTankParent::HideBulletsUnder(Owner(), [&](const MyBullet&) { return bReset || satellite; });
            SetHolder(nullptr);
            break;
        }
        default: break;
    }
}

void TankBlock::BossAttacked(BOSS_ATTACK_TYPE bossAttackType, TankInfoPtr inNewTankinfo) {
    // Set before the holder is told, so the grid already shows the effect. E_CHANGE resets it at
    // the end and leaves nothing lying on the block.
    SetDebuff(bossAttackType);
    MyTankParent* holder = _myTank.Get();
    switch (bossAttackType) {
        case BOSS_ATTACK_TYPE::E_CHANGE:
            if (holder) holder->BossAttacked(bossAttackType, std::move(inNewTankinfo));
            HideBossAttackImage();
            SetDebuff(BOSS_ATTACK_TYPE::E_NONE);
            break;
        case BOSS_ATTACK_TYPE::E_FALLEN_ROCK:
            // The holder has to hear of the rock before OutputTank, which empties the slot.
            if (holder) holder->BossAttacked(bossAttackType, nullptr);
            ShowBossAttackImage(bossAttackType, false);
            OutputTank(false);
            // A second rock on the same block starts the full time again.
            StopRoutine(_coHideFallenRock);
            _coHideFallenRock = StartRoutine(CoHideFallenRock());
            break;
        case BOSS_ATTACK_TYPE::E_JELLY:
            if (holder) holder->BossAttacked(bossAttackType, nullptr);
            ShowBossAttackImage(bossAttackType, true);
            break;
        default: break;
    }
}

void TankBlock::ShowBossAttackImage(BOSS_ATTACK_TYPE type, bool animate) {
    SceneObject* picture = _blockBossAttack.Get();
    if (!picture) return;
    // Effect 1 takes entry 0. A value of 0 would wrap to the largest size_t, fail the bounds check
    // and leave the sprite as it was.
    const auto entry = static_cast<std::size_t>(type) - 1;
    if (auto* image = picture->GetComponent<Image>(); image && entry < _blockBossAttackedImage.size())
        image->SetSprite(_blockBossAttackedImage[entry]);
    picture->SetActive(true);
    picture->SetAsLastSibling();
    if (auto* ani = picture->GetComponent<Animator>()) {
        if (animate) {
            // Enabled before playing, since a still picture shown earlier leaves the animator
            // disabled.
            ani->SetEnabled(true);
            ani->Play("JellyAnim");
        } else {
            ani->Stop();
            ani->SetEnabled(false);
        }
    }
}

void TankBlock::HideBossAttackImage() {
    if (SceneObject* picture = _blockBossAttack.Get()) picture->SetActive(false);
}

Routine TankBlock::CoHideFallenRock() {
    float elapsed = 0;
    while (elapsed < kFallenRockSeconds) {
        co_await NextFrame{};
        // Paused frames add nothing, so the rock lies for 60 s of running battle; without a
        // controller the time simply runs.
        if (GameController::instance && GameController::instance->bPause()) continue;
        elapsed += Time::DeltaTime();
    }
    HideBossAttackImage();
    SetDebuff(BOSS_ATTACK_TYPE::E_NONE);
}

void TankBlock::BecomeBossTarget(bool bBecomeTarget, int bossUniqIndex) {
    Utils::Log(std::string("Show Target ?? ") + (bBecomeTarget ? "True" : "False"));
    SceneObject* mark = _targetImageObj.Get();
    if (bBecomeTarget) {
        // One entry per aim keeps the mark up until the last boss lets go: with 3 and 7 listed,
        // releasing 3 leaves it shown and releasing 7 hides it.
        targetBoss.push_back(bossUniqIndex);
        if (mark) {
            // A mark that is already visible restarts its animation to show the new aim.
            if (mark->ActiveSelf())
                if (auto* ani = mark->GetComponent<Animator>()) ani->Play("SkillTargeting", 0);
            mark->SetActive(true);
        }
    } else {
        if (auto it = std::find(targetBoss.begin(), targetBoss.end(), bossUniqIndex); it != targetBoss.end())
            targetBoss.erase(it);
        if (mark && targetBoss.empty()) mark->SetActive(false);
    }
    if (mark) mark->SetAsLastSibling();
}

// Unlike ClearBossAttack, this does not notify the holder, and it also forgets the bosses that aim
// here.
void TankBlock::ResetBossEffects() {
    StopRoutine(_coHideFallenRock);
    SetDebuff(BOSS_ATTACK_TYPE::E_NONE);
    HideBossAttackImage();
    targetBoss.clear();
    if (SceneObject* mark = _targetImageObj.Get()) mark->SetActive(false);
}

void TankBlock::SendAroundTankBloackInfo(const std::vector<TankBlock*>& aroundBlockList) {
    if (MyTankParent* holder = _myTank.Get())
        if (MyTank* body = holder->myTankBody()) body->Del_BuffList(aroundBlockList);
}

void TankBlock::OnEventTankMoveStart() { Del_MoveNearestPlaceStart(this, _myTank.Get()); }

void TankBlock::OnEventTankMoveFinish(bool bIIlegalPosition) {
    // An illegal drop puts the holder back on this block before the grid hears that the drag is
    // over.
    if (bIIlegalPosition) RefreshPlace();
    Del_MoveNearestPlaceFinish(this);
}

void TankBlock::OnEventTankSelected(MyTankParent* selectedTank) {
    Del_TankSelected(selectedTank ? selectedTank->myTankBody() : nullptr);
}
