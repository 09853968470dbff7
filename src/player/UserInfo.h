#pragma once
// The user info the main controller holds: stage stars kept in the device settings, per-kind upgrade
// levels, and the highest player level of the level table.
#include <string>

#include "data/OrderedMap.h"
#include "player/TankLevelInfo.h"

class UserInfo {
public:
    UserInfo();

    const std::string& userName() const { return _username; }
    OrderedMap<int, TankLevelInfo>& myTankInfo() { return _myTankInfo; }
    const OrderedMap<int, int>& stageClearInfo() const { return _stageClearInfo; }
    int clearedStage() const { return _clearedStage; }
    int maxLevel() const { return _maxLevel; }

    // Reads the "STAGE_CLEAR" setting: "stage:stars," repeated.
    void GetAllStageInfo();
    void SaveStageClearInfo(int stageNum, int starCnt);
    int GetStageClearCount(int stageNum) const;  // -1 for a stage not recorded
    void TankLevelUp(int tankIndex, int upgradeType);

private:
    std::string _username;
    OrderedMap<int, TankLevelInfo> _myTankInfo;
    OrderedMap<int, int> _stageClearInfo;
    int _clearedStage = 0;
    int _maxLevel = 0;
};
