/*
 * Loads the claimed wave rewards into the shared SaveData map and records new claims on the back
 * end. The map changes only after a save succeeds, while saving_ covers the time in between, so a
 * reward is refused both during its save and afterwards.
 */
#include "online/WaveRewardRecords.h"

#include <algorithm>

#include "backend/BackendService.h"
#include "core/UtilsLog.h"
#include "online/BackendAsk.h"
#include "online/ChapterWaveRewardText.h"
#include "online/LoginController.h"
#include "player/SaveData.h"

namespace Utils = CustomUtils::Utils;

engine::Routine WaveRewardRecords::CoLoadChapterWaveReward(Action endCallback) {
    std::string text;
    auto answer = BackendAsk::NewAnswer();
    co_await BackendAsk::Ask(login_, answer, [](BackendService& b, BackendCallback done) {
        b.GetMyRows("chapter_clear_reward", 1, std::move(done));
    });
    // With no row yet, text stays empty and is parsed as an empty list.
    if (answer->result->IsSuccess())
        for (const BackendRow& row : answer->result->Rows())
            if (auto list = row.Text("rewardedlist")) text = *list;
    // On failure the map is left as it was and endCallback is not called.
    if (!login_.error_state.empty()) {
        login_.ShowErrorPopup(false);
        co_return;
    }
    for (const std::string& piece : ChapterWaveRewardText::Parse(text, SaveData::dic_chapterClearedReward))
        Utils::LogError("chapter_clear_reward: an unreadable piece is left out: " + piece);
    if (endCallback) endCallback();
}

engine::Routine WaveRewardRecords::CoSaveChapterWaveReward(int chapter, int wave,
                                                           std::function<void(bool)> endCallback) {
    const std::pair<int, int> reward{chapter, wave};
    const bool saving = std::find(saving_.begin(), saving_.end(), reward) != saving_.end();
    if (saving || ChapterWaveRewardText::Holds(SaveData::dic_chapterClearedReward, chapter, wave)) {
        if (endCallback) endCallback(false);
        co_return;
    }
    // Noted before the first suspension, since another claim can run while this one waits.
    saving_.push_back(reward);
    // The one row is rewritten in place (inserted the first time), never deleted first: a failure
    // in between must not forget the rewards already taken.
    BackendParam pa;
    // Formats the map together with the new pair, without adding the pair to the map yet.
    pa.Add("rewardedlist", ChapterWaveRewardText::Format(SaveData::dic_chapterClearedReward, chapter, wave));
    // Shared, because the callback is copied and its result is read after the wait.
    auto stored = std::make_shared<bool>(false);
    Action taken = [stored, reward] {
        *stored = true;
        std::vector<int>& waves = SaveData::dic_chapterClearedReward[reward.first];
        if (std::find(waves.begin(), waves.end(), reward.second) == waves.end()) waves.push_back(reward.second);
    };
    co_await login_.ReqUpdateMyData("chapter_clear_reward", pa, taken);
    // Removed on failure as well, so the reward can be claimed again.
    std::erase(saving_, reward);
    // A failure has gone to the error popup; the caller hears false and grants nothing.
    if (endCallback) endCallback(*stored);
}
