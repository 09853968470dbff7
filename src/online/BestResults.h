#pragma once
// The player's best results on the back-end: the chapter bests, the event best score with its
// ranking push, and the event ranking read for the ranking popup.
#include <functional>
#include <optional>
#include <vector>

#include "engine/Routine.h"
#include "online/UserRankInfo.h"

class LoginController;

class BestResults {
public:
    using Action = std::function<void()>;
    using RankingCallback = std::function<void(const std::vector<UserRankInfo>&, const std::optional<UserRankInfo>&)>;

    explicit BestResults(LoginController& login) : login_(login) {}

    engine::Routine GetChapterBestWave();
    engine::Routine ReqUpdateChapterBestScore(int inChapter, int inWave, int inScore);
    engine::Routine ReqUpdateEventBestScore(double score);
    // Reads the event best and, once per account, reports the chapters cleared before the link.
    engine::Routine GetTopScore();
    engine::Routine SetRankingList(RankingCallback endCallback);

private:
    LoginController& login_;
};
