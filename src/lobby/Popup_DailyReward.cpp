#include "lobby/Popup_DailyReward.h"

#include "data/DataTable.h"
#include "data/TableController.h"
#include "lobby/DailyGiftSlot.h"
#include "lobby/WorldUIController.h"
#include "player/SaveData.h"
#include "ui/CommonButton.h"
#include "ui/Popup_CommonReward.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using ITEM_TYPE = ConstValue::ITEM_TYPE;

void Popup_DailyReward::InitUI() {
    if (_isInit) return;
    _isInit = true;
    engine::Ref<Popup_DailyReward> self(this);
    if (close)
        close->InitButton([self] {
            if (self) self->ClosePopup(false, {}, true);
        });
}

void Popup_DailyReward::OpenPopup() {
    PopupBase::OpenPopup();
    // Not in OnEnable: the days' countdowns can only start once the whole popup is active.
    for (std::size_t i = 0; i < slot.size(); ++i)
        if (slot[i]) slot[i]->Init(static_cast<int>(i) + 1);
}

void Popup_DailyReward::Onclick_Claim() {
    // The gift is handed out once the popup is closed and the records are saved.
    ClosePopup(false, [] { Claim(); }, true);
}

std::vector<RewardItem> Popup_DailyReward::ClaimList(const DailyLoginGiftData& row) {
    std::vector<RewardItem> list;
    if (row.redgem > 0) list.emplace_back(ITEM_TYPE::REDJAM, -1, row.redgem);
    if (row.fuel > 0) list.emplace_back(ITEM_TYPE::FUEL, -1, row.fuel);
    if (row.gold > 0) list.emplace_back(ITEM_TYPE::GOLD, -1, row.gold);
    Utils::RandomPieceSet(list, row.randomPieceNumber, row.pieceType);
    if (row.Character > 0) list.emplace_back(ITEM_TYPE::TANK, row.Character, 1);
    return list;
}

bool Popup_DailyReward::Claim() {
    BaseData* base = SaveData::baseData.get();
    TableController* tables = TableController::instance.Get();
    const DailyLoginGiftData* row =
        base && tables && tables->dataTable ? tables->dataTable->GetDailyGift(base->dailyGiftClaim) : nullptr;
    // A claim pressed twice, or by a screen left open past its time, must not hand out a second gift.
    if (!row || base->dailyGiftNextTime > Utils::GetServerTime()) return false;
    const std::vector<RewardItem> list = ClaimList(*row);
    base->UpdateDailyNextTime();
    if (WorldUIController* ui = WorldUIController::instance.Get()) ui->WatchDailyGift();
    Popup_CommonReward::ShowGranting(Utils::GetLocalizeValue(E_LocalizeKey::DailyRewardTitle),
                                     Utils::GetLocalizeValue(E_LocalizeKey::DailyRewardDesc), list);
    return true;
}
