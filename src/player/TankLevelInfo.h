#pragma once
// Per-kind upgrade levels kept in the user info; nothing in this release creates one.
struct TankLevelInfo {
    enum class UPGRADE_TYPE { ATTACK = 0, CRITICAL = 1, SPEED = 2 };

    int attackLevel = 0;
    int criticalLevel = 0;
    int speedLevel = 0;

    void TankLevelUp(int upgradeType) {
        switch (static_cast<UPGRADE_TYPE>(upgradeType)) {
            case UPGRADE_TYPE::ATTACK: ++attackLevel; break;
            case UPGRADE_TYPE::CRITICAL: ++criticalLevel; break;
            case UPGRADE_TYPE::SPEED: ++speedLevel; break;
            default: break;
        }
    }
};
