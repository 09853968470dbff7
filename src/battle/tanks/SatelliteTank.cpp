/*
 * Grants an attack buff to the bodies on the blocks it is handed and takes it back when the giver
 * leaves its block. The blocks arrive through Del_BuffList, which InitTank binds, and the
 * remembered list then drives the removal, the merge and the choice of animation. Entries lie in a
 * target's dic_Buff under the giver's tankUniqIndex, so each giver can find its own again.
 */
#include "battle/tanks/SatelliteTank.h"

#include "battle/tanks/GridStamp.h"
#include "battle/tanks/MyTankParent.h"
#include "battle/tanks/TankBlock.h"
#include "engine/Animator.h"

using namespace engine;

namespace {

MyTank* BodyOn(const TankBlock* block) {
    MyTankParent* holder = block ? block->myTank() : nullptr;
    return holder ? holder->myTankBody() : nullptr;
}

bool GivesBuffs(const TankInfoPtr& info) {
    return info && info->tankBaseData.bulletTypeA == BULLET_TYPE::BUFF_ATTACK;
}

}  // namespace

void SatelliteTank::InitTank(TankInfoPtr IntankInfo) {
    MyTank::InitTank(std::move(IntankInfo));
    // The reference is checked at the call, so a list that arrives after the body is gone does
    // nothing.
    Del_BuffList = [self = Ref<SatelliteTank>(this)](const std::vector<TankBlock*>& blocks) {
        if (SatelliteTank* tank = self.Get()) tank->OnEventBuffList(blocks);
    };
}

void SatelliteTank::TankReady() {
    // Built here because CoTest plays it later by this name.
    attackAnimStr = "ani_attack_" + animPrefabName;
    if (Animator* ani = charAni.Get()) ani->Play(ANI_IDLE);
    RefreshTankData();
    if (Animator* ani = charAni.Get()) ani->speed = 1;
}

void SatelliteTank::OnEventBuffList(const std::vector<TankBlock*>& blockList) {
    if (!GivesBuffs(_tankInfo)) return;
    _buff_TargetTankList.clear();
    // Blocks are kept, not bodies: later steps look up who stands there at that moment.
    for (TankBlock* block : blockList)
        if (BodyOn(block)) _buff_TargetTankList.emplace_back(block);

    const int key = _tankInfo->tankUniqIndex;
    for (const Ref<TankBlock>& ref : _buff_TargetTankList) {
        MyTank* target = BodyOn(ref.Get());
        if (!target) continue;
        const float value = _tankInfo->BuffValue();
        BuffData buff(BULLET_TYPE::BUFF_ATTACK, target, value, 0);
        // A repeated event must not stack the buff. With 0.2 stored and a value of 0.3 now, the
        // old entry is erased and 0.3 added; with 0.3 already stored, nothing is added.
        auto found = target->dic_Buff.find(key);
        if (found == target->dic_Buff.end()) {
            target->dic_Buff[key].push_back(buff);
        } else {
            std::vector<BuffData>& list = found->second;
            bool present = false;
            // Runs backwards so that an erase shifts only entries already visited.
            for (std::size_t i = list.size(); i-- > 0;) {
                if (list[i].bulletType != buff.bulletType) continue;
                if (list[i].buffValue != value)
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                else
                    present = true;
            }
            if (!present) list.push_back(buff);
        }
        target->RefreshTankData();
    }
    // Several lists within one frame leave a single pending animation change.
    StopRoutine(_coTest);
    _coTest = StartRoutine(CoTest());
}

Routine SatelliteTank::CoTest() {
    co_await NextFrame{};
    if (Animator* ani = charAni.Get()) ani->Play(_buff_TargetTankList.empty() ? std::string(ANI_IDLE) : attackAnimStr);
}

void SatelliteTank::RemoveBuff() {
    if (GivesBuffs(_tankInfo)) {
        const int key = _tankInfo->tankUniqIndex;
        for (const Ref<TankBlock>& ref : _buff_TargetTankList) {
            MyTank* target = BodyOn(ref.Get());
            // The giver's own buffs go with the clear at the end, without a refresh.
            if (!target || target == this) continue;
            if (target->dic_Buff.erase(key) > 0) target->RefreshTankData();
        }
    }
    _buff_TargetTankList.clear();
    dic_Buff.clear();
}

void SatelliteTank::UpgradeTank() {
    if (!_tankInfo) return;
    _tankInfo->tankMergeLv += 1;
    // The merge level is not a field of the block, so the block's setters do not count this
    // change.
    GridStamp::Bump();
    for (std::size_t i = _buff_TargetTankList.size(); i-- > 0;) {
        MyTank* target = BodyOn(_buff_TargetTankList[i].Get());
        if (!target)
            _buff_TargetTankList.erase(_buff_TargetTankList.begin() + static_cast<std::ptrdiff_t>(i));
        else
            target->dic_Buff.clear();
    }
    InitTank(_tankInfo);
}
