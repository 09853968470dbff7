#pragma once
// The wave rewards the player has taken, kept in one back-end row: read at sign-in into
// SaveData::dic_chapterClearedReward, and written once per claim.
#include <functional>
#include <utility>
#include <vector>

#include "engine/Routine.h"

class LoginController;

class WaveRewardRecords {
public:
    using Action = std::function<void()>;

    explicit WaveRewardRecords(LoginController& login) : login_(login) {}

    engine::Routine CoLoadChapterWaveReward(Action endCallback);
    // Answers true once recorded; false, sending nothing, for a reward taken before or already on
    // its way, and false after a failure (shown by the error popup).
    engine::Routine CoSaveChapterWaveReward(int chapter, int wave, std::function<void(bool)> endCallback);

private:
    LoginController& login_;
    // (chapter, wave) rewards whose save is on its way: a second claim meanwhile is refused.
    std::vector<std::pair<int, int>> saving_;
};
