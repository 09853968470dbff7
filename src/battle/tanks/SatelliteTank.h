#pragma once
// Body of the satellite tank, the buff giver: it never shoots, and raises the attack of the tanks on
// the blocks around it by its skill fraction.
#include <vector>

#include "battle/tanks/MyTank.h"

class SatelliteTank : public MyTank {
public:
    std::vector<engine::Ref<TankBlock>> _buff_TargetTankList;

    void InitTank(TankInfoPtr IntankInfo) override;
    void OnEventBuffList(const std::vector<TankBlock*>& blockList) override;
    void UpgradeTank() override;
    void RemoveBuff() override;
    void TankReady() override;

    engine::Routine CoTest();

private:
    engine::RoutineId _coTest;
};
