/*
 * Reads and writes the player's chapter bests and event best, and collects the ranking list. The
 * routines wait for the back-end's answers and put the results into SaveData or into the sign-in
 * controller behind `login_`, which must outlive them. GetTopScore also picks up the `inDate` of
 * the stored best score; ReqUpdateEventBestScore needs it for the ranking push and skips the push
 * while it is empty. The ranking requests await their answers directly, so their failures do not
 * pass through BackendAsk::Ask and its failure report.
 */
#include "online/BestResults.h"

#include <algorithm>

#include "backend/BackendService.h"
#include "core/UtilsLog.h"
#include "online/BackendAsk.h"
#include "online/BestScoreText.h"
#include "online/LoginController.h"
#include "player/PlayerPrefsData.h"
#include "player/SaveData.h"
#include "player/ServerClock.h"

namespace Utils = CustomUtils::Utils;

namespace {

// A number column of a ranking line; a missing, broken or out-of-range one gives none.
std::optional<int> BestResultsIntOf(const BackendRow& row, std::string_view column) {
    auto number = row.Number(column);
    return number ? BestScoreText::WholeInt(*number) : std::nullopt;
}

// (wave, gold) of a ranking line's "score"; both `none` when it is missing or out of range.
std::pair<int, int> BestResultsScoreOf(const BackendRow& row, int none) {
    auto score = row.Number("score");
    return score ? BestScoreText::UnpackEventScore(*score).value_or(std::pair<int, int>{none, none})
                 : std::pair<int, int>{none, none};
}

}  // namespace

engine::Routine BestResults::GetChapterBestWave() {
    std::string text;
    auto answer = BackendAsk::NewAnswer();
    co_await BackendAsk::Ask(login_, answer, [](BackendService& b, BackendCallback done) {
        b.GetMyRows("chapterClearedWave", 1, std::move(done));
    });
    // If several rows carry a "wave" text, the last one counts; a failed answer leaves `text`
    // empty.
    if (answer->result->IsSuccess())
        for (const BackendRow& row : answer->result->Rows())
            if (auto wave = row.Text("wave")) text = *wave;
    // Tests the controller's error state rather than this answer, so an error left there by
    // another request also stops the routine, and the bests in memory stay as they were.
    if (!login_.error_state.empty()) {
        login_.ShowErrorPopup(false);
        co_return;
    }
    BestScoreText::ParseChapterWaves(text, SaveData::dic_chapterClearedWave);
}

engine::Routine BestResults::ReqUpdateChapterBestScore(int inChapter, int inWave, int inScore) {
    const ChapterData best(inChapter, inWave, inScore);
    // Set before the text is formatted, because the request sends all chapters at once and must
    // include the new result. The older entry is replaced without a comparison, so the caller has
    // to decide beforehand that this is a best.
    SaveData::dic_chapterClearedWave[inChapter] = best;
    BackendParam pa;
    pa.Add("wave", BestScoreText::FormatChapterWaves(SaveData::dic_chapterClearedWave));
    Action stored = [best] { SaveData::dic_chapterClearedWave[best.chapterIndex] = best; };
    co_await login_.ReqUpdateMyData("chapterClearedWave", pa, stored);
}

engine::Routine BestResults::ReqUpdateEventBestScore(double score) {
    const std::string nickname = SaveData::baseData ? SaveData::baseData->nickname : std::string{};
    BackendParam pa;
    pa.Add("extranickname", BestScoreText::FormatExtraNickname(nickname, ServerClock::Shared().GetServerTime()));
    pa.Add("wavescore", score);
    // The event best in SaveData changes only when this action runs, unlike the chapter best
    // above, which is set before its request. The score is captured by value, so the action does
    // not depend on the routine's own variables.
    Action stored = [score] {
        if (auto best = BestScoreText::UnpackEventScore(score)) {
            SaveData::bestEventWave = best->first;
            SaveData::bestEventScore = best->second;
        }
    };
    co_await login_.ReqUpdateMyData("bestscore", pa, stored, {}, false, true);
    if (login_.bestScoreIndata.empty() || !LoginController::backend) co_return;
    auto answer = BackendAsk::NewAnswer();
    LoginController::backend->UpdateRankingScore(LoginController::RANKING_TICK_UUID(), "bestscore",
                                                 login_.bestScoreIndata, "wavescore", pa, BackendAsk::Into(answer));
    co_await BackendAsk::Answered(answer);
    // A failed push is only logged: it raises no popup here.
    if (!answer->result->IsSuccess())
        Utils::LogError("ranking push: " + answer->result->Message() + " : " + answer->result->StatusCode());
}

engine::Routine BestResults::GetTopScore() {
    auto answer = BackendAsk::NewAnswer();
    co_await BackendAsk::Ask(login_, answer,
                             [](BackendService& b, BackendCallback done) { b.GetMyRows("bestscore", 1, std::move(done)); });
    if (answer->result->IsSuccess()) {
        for (const BackendRow& row : answer->result->Rows()) {
            auto score = row.Number("wavescore");
            // A row whose score is missing or cannot be unpacked is passed over whole, its
            // `inDate` included, so the values held before remain.
            if (auto best = score ? BestScoreText::UnpackEventScore(*score) : std::nullopt) {
                SaveData::bestEventWave = best->first;
                SaveData::bestEventScore = best->second;
                if (auto inDate = row.Text("inDate")) login_.bestScoreIndata = *inDate;
            }
        }
    }
    // Leaving here also holds back the chapter report below, whose flag stays untouched for a
    // later call.
    if (!login_.error_state.empty()) {
        login_.ShowErrorPopup(false);
        co_return;
    }
    // Chapters cleared before the account was linked are reported once.
    if (PlayerPrefsData::GetIntData(std::string(PlayerPrefsCustomKey::SEND_CHAPTERCLEARINFO), 0) == 0 &&
        SaveData::quillbayInfo)
        co_await login_.SendAllClearChapterEventInfo({});
}

engine::Routine BestResults::SetRankingList(RankingCallback endCallback) {
    // Cleared before the first wait, so anyone reading the list meanwhile finds it empty instead
    // of seeing the previous ranking.
    login_.list_rankinfo.clear();
    std::optional<UserRankInfo> own;
    if (LoginController::backend) {
        auto mine = BackendAsk::NewAnswer();
        LoginController::backend->GetMyRank(LoginController::RANKING_TICK_UUID(), BackendAsk::Into(mine));
        co_await BackendAsk::Answered(mine);
        // The player's own line has three outcomes: a row gives its values, with -1 for an
        // unreadable rank or score; a failed request gives rank -1 with wave and gold 0; a
        // successful answer without rows leaves `own` empty, as a missing service does.
        if (mine->result->IsSuccess()) {
            for (const BackendRow& row : mine->result->Rows()) {
                const auto [wave, gold] = BestResultsScoreOf(row, -1);
                const int rank = BestResultsIntOf(row, "rank").value_or(-1);
                own = UserRankInfo(rank, login_._nickName, wave, gold, 0, row.Text("gamerInDate").value_or(""));
            }
        } else {
            own = UserRankInfo(-1, login_._nickName, 0, 0, 0, "");
        }
        auto list = BackendAsk::NewAnswer();
        LoginController::backend->GetRankList(LoginController::RANKING_TICK_UUID(), 100, BackendAsk::Into(list));
        co_await BackendAsk::Answered(list);
        if (list->result->IsSuccess()) {
            for (const BackendRow& row : list->result->Rows()) {
                auto [name, recordDate] = BestScoreText::ParseExtraNickname(row.Text("extranickname").value_or(""));
                const auto [wave, gold] = BestResultsScoreOf(row, 0);
                const int rank = BestResultsIntOf(row, "rank").value_or(0);
                login_.list_rankinfo.emplace_back(rank, name, wave, gold, recordDate,
                                                  row.Text("gamerInDate").value_or(""));
            }
        }
    }
    // The stable sort keeps the server's order among entries that Before does not tell apart.
    std::stable_sort(login_.list_rankinfo.begin(), login_.list_rankinfo.end(), &UserRankInfo::Before);
    // Called even when the service is missing or a request failed, then possibly with an empty
    // list, so the requester still hears the end.
    if (endCallback) endCallback(login_.list_rankinfo, own);
}
