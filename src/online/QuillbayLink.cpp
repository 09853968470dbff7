/*
 * Keeps SaveData::quillbayInfo in step with the link row in the back end. At sign-in the row is
 * read and split into five values; a new link goes the other way, split first, then stored, and
 * held in SaveData only once the store has succeeded. The chapter reports take their connect key
 * from that held link and send nothing while there is none.
 */
#include "online/QuillbayLink.h"

#include "backend/BackendService.h"
#include "core/UtilsLog.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "online/BackendAsk.h"
#include "online/LoginController.h"
#include "online/QuillbayAddress.h"
#include "online/WebFetch.h"
#include "player/PlayerPrefsData.h"
#include "player/SaveData.h"
#include "player/UtilsProgress.h"

namespace Utils = CustomUtils::Utils;

// Empty values count: "a,b,,d,e" gives five parts with an empty third. An empty text gives one
// part and "a,b,c,d,e," gives six, so both are refused.
std::optional<std::vector<std::string>> QuillbayLink::SplitQuillbayInfo(const std::string& stored) {
    std::vector<std::string> parts(1);
    for (char c : stored) {
        if (c == ',') parts.emplace_back();
        else parts.back() += c;
    }
    if (parts.size() != 5) return std::nullopt;
    return parts;
}

engine::Routine QuillbayLink::CheckQuillbayLogin() {
    // A sign-in starts unlinked: a link kept from an earlier sign-in of this run is not this one's.
    SaveData::quillbayInfo.reset();
    if (!LoginController::backend) co_return;
    auto answer = BackendAsk::NewAnswer();
    LoginController::backend->GetMyRows("quillbayInfo", 1, BackendAsk::Into(answer));
    co_await BackendAsk::Answered(answer);
    if (!answer->result->IsSuccess()) {
        Utils::Log("LoginController: no account link read: " + answer->result->Message());
    } else {
        for (const BackendRow& row : answer->result->Rows()) {
            auto data = row.Text("data");
            if (!data) break;
            if (auto parts = SplitQuillbayInfo(*data)) {
                const auto& p = *parts;
                SaveData::SetQuillbayInfo(p[0], p[1], p[2], p[3], p[4]);
            } else {
                Utils::LogError("LoginController: the stored account link is not five values; the game stays unlinked");
            }
        }
    }
    // Reached after a failed read, an empty one or an unusable value too, since none of them stops
    // the sign-in.
    login_.SetDuplicateConnect();
}

void QuillbayLink::QuillbayLogin(std::string quillbayInfo, Action endCallback) {
    auto parts = SplitQuillbayInfo(quillbayInfo);
    if (!parts) {
        // A value with a comma would read back as other values: such an answer is not kept.
        Utils::LogError("LoginController: the account link is refused: its values may not contain commas");
        if (endCallback) endCallback();
        return;
    }
    // The lambda captures nothing on purpose: captures would live in the closure, which is gone
    // once QuillbayLogin returns, while parameters are kept in the coroutine's own frame across
    // its waits.
    auto run = [](LoginController& self, std::string text, std::vector<std::string> p, Action end) -> engine::Routine {
        BackendParam pa;
        pa.Add("data", text);
        // ReqUpdateMyData returns no result, so its success callback sets this flag. It is set
        // whether the row was updated or, for a first link, inserted.
        auto stored = std::make_shared<bool>(false);
        Action kept = [stored] { *stored = true; };  // named: see engine::Until on lambda temporaries
        co_await self.ReqUpdateMyData("quillbayInfo", pa, kept, {}, true);
        if (*stored) {
            SaveData::SetQuillbayInfo(p[0], p[1], p[2], p[3], p[4]);
            Utils::Log("LoginController: Quillbay account linked");
        }
        if (end) end();
    };
    login_.StartRoutine(run(login_, std::move(quillbayInfo), std::move(*parts), std::move(endCallback)));
}

// `chaperindex` counts from 0 and the address from 1, so index 0 is reported as chapter 1.
engine::Routine QuillbayLink::CoSendQuillBayUserClearInfo(int chaperindex) {
    if (!SaveData::quillbayInfo) co_return;
    WebFetch::Request request;
    request.url = QuillbayAddress::ClearReport(SaveData::quillbayInfo->user_connectkey, chaperindex + 1);
    auto answer = std::make_shared<std::optional<WebFetch::Response>>();
    co_await WebFetch::Fetch(request, answer);
    if ((*answer)->Ok())
        Utils::Log("chapter clear report " + std::to_string(chaperindex + 1) + ": " + (*answer)->body.substr(0, 200));
    else
        Utils::LogError("chapter clear report " + std::to_string(chaperindex + 1) + ": " + (*answer)->error);
}

engine::Routine QuillbayLink::SendAllClearChapterEventInfo(Action callback) {
    // Without a link there is nowhere to report to, and the reports are still owed.
    if (!SaveData::quillbayInfo) {
        if (callback) callback();
        co_return;
    }
    // The indexes are gathered before the first wait, so the loop over the table never spans a
    // suspension in which the table could change.
    std::vector<int> cleared;
    if (const DataTable* tables = TableController::instance ? TableController::instance->dataTable.get() : nullptr)
        for (const auto& [index, chapter] : tables->dic_WorldMapData)
            if (Utils::GetChapterCleared(index)) cleared.push_back(index);
    for (int index : cleared) co_await CoSendQuillBayUserClearInfo(index);
    // Set once each report has been tried, one after the other. The early return above leaves it
    // unset, which keeps the reports owed.
    PlayerPrefsData::SetIntData(std::string(PlayerPrefsCustomKey::SEND_CHAPTERCLEARINFO), 1);
    if (callback) callback();
}
