/*
 * Shows a notice read from a server flag and grants its rewards in the same step. Pending decides
 * whether there is one to show; InitNotice records its number, fills the texts and hands the
 * rewards to SetReward, which grants each entry and builds its slot. The close and confirm buttons
 * then close with a save, and ClosePopup passes on the callback given to InitNotice.
 */
#include "lobby/Popup_NoticeReward.h"

#include <utility>

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "online/LoginController.h"
#include "player/BaseData.h"
#include "player/SaveData.h"
#include "shell/SoundController.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/Popup_CommonReward.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using ITEM_TYPE = ConstValue::ITEM_TYPE;

namespace {

// The first tank of the list the tank table lacks, or -1 when it holds them all.
int MissingTank(const std::vector<RewardItem>& items) {
    // Without a table controller or its data table, the first piece or tank entry counts as
    // missing.
    const DataTable* tables = TableController::instance ? TableController::instance->dataTable.get() : nullptr;
    for (const RewardItem& item : items)
        if ((item.type == ITEM_TYPE::PIECE || item.type == ITEM_TYPE::TANK) &&
            (!tables || !tables->GetTankData(item.tankType)))
            return item.tankType;
    return -1;
}

}  // namespace

std::optional<NoticeAndReward> Popup_NoticeReward::Pending() {
    const std::string flag = LoginController::GetNoticeFlagValue(ConstValue::NOTICE_FLAG::NOTICE_AND_REWARD);
    std::optional<NoticeAndReward> notice = NoticeAndReward::Parse(flag);
    // Numbers must rise: with 4 recorded, notice 5 is pending, while 4 or 3 is not. Without base
    // data nothing is pending, which is why InitNotice can use baseData unchecked once it has a
    // notice.
    if (!notice || !SaveData::baseData || notice->index <= SaveData::baseData->noticeAndRewardIndex) return std::nullopt;
    if (const int tank = MissingTank(notice->rewards); tank >= 0) {
        // Granting the other entries alone would hand out half of what the operators meant.
        static std::string logged;
        // A refused flag is logged once, and again only after a different refused text has come
        // between.
        if (logged != flag)
            Utils::LogError("notice flag NOTICE_AND_REWARD: tank " + std::to_string(tank) +
                            " is not in the tank table; the notice is not shown and nothing is granted");
        logged = flag;
        return std::nullopt;
    }
    return notice;
}

void Popup_NoticeReward::InitUI() {
    if (_isInit) return;
    _isInit = true;
    engine::Ref<Popup_NoticeReward> self(this);
    auto shut = [self] {
        if (self) self->ClosePopup(false, {}, true);
    };
    if (close) close->InitButton(shut);
    if (confirm) confirm->InitButton(shut);
}

void Popup_NoticeReward::ClosePopup(bool bEscape, Action callback, bool save) {
    // The exchange empties _callback, so a second close cannot pass it on again.
    CloseThenRun(bEscape, std::move(callback), std::exchange(_callback, {}), save);
}

void Popup_NoticeReward::InitNotice(Action callback) {
    // Stored before the check below, because closing without a notice must still hand it on
    // through ClosePopup.
    _callback = std::move(callback);
    if (SoundController::HasInstance()) SoundController::Instance()->PlayEffectSound(E_EffectSoundList::Reward, 0);
    const std::optional<NoticeAndReward> notice = Pending();
    if (!notice) {
        ClosePopup(false, {}, false);
        return;
    }
    // The number is kept with the grant: both reach the server in the same save, or neither does.
    SaveData::baseData->noticeAndRewardIndex = notice->index;
    SaveData::baseData->bBasedataChanged = true;
    const bool korean = Utils::GetLanguageKey() == E_LanguageKey::eKor;
    if (text_title) text_title->SetText(notice->Title(korean));
    if (text_notice) text_notice->SetText(notice->Text(korean));
    if (goReward) goReward->SetActive(notice->hasRewards);
    SetReward(notice->hasRewards ? notice->rewards : std::vector<RewardItem>{});
}

// Replaces the slots of an earlier call and grants every entry of the list, so a second call with
// the same list grants it again.
void Popup_NoticeReward::SetReward(const std::vector<RewardItem>& rewardItem) {
    for (auto& slot : _goRewardSlot)
        if (slot) slot->Destroy();
    _goRewardSlot.clear();
    for (const RewardItem& item : rewardItem) {
        engine::SceneObject* slot =
            tsRoot ? engine::Engine::Current().Res().Instantiate(goBaseSlot, tsRoot.Get()) : nullptr;
        if (slot) {
            Popup_CommonReward::FillSlot(*slot, item);
            _goRewardSlot.emplace_back(slot);
        }
        // Runs whether or not a slot could be made, so a missing root or template costs the
        // picture and not the reward.
        Popup_CommonReward::Grant(item);
    }
    Popup_CommonReward::LayoutSlots(tsRoot.Get(), _goRewardSlot);
    // Scrolling stays off until CoEnableScroll decides half a second later, and comes on only for
    // more than kShownWithoutScroll slots. A wait left from an earlier call is stopped first.
    if (sr) sr->SetEnabled(false);
    StopRoutine(_coScroll);
    _coScroll = StartRoutine(CoEnableScroll());
}

engine::Routine Popup_NoticeReward::CoEnableScroll() {
    co_await engine::RealSeconds{0.5};
    _coScroll = {};
    if (sr) sr->SetEnabled(_goRewardSlot.size() > Popup_CommonReward::kShownWithoutScroll);
}
