/*
 * Fills one day's slot of the login gift from its table row and decides which state marker shows.
 * Init first lets SwapInTank adjust the shared row, then lays the rewards into the groups from the
 * front, and ends in StateUpdate. StateUpdate compares the saved claim count and due time with the
 * server time through StateOf, and hands a countdown a callback that leads back to itself.
 */
#include "lobby/DailyGiftSlot.h"

#include <map>
#include <string>
#include <utility>

#include "core/ConstValue.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/RemainTimeText.h"
#include "player/SaveData.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

namespace {

// Reads as not owned while the inventory is not loaded or has no entry for the tank.
bool GiftOwned(int tank) {
    const InvenTankData* inven = SaveData::invenData ? SaveData::invenData->GetInvenData(tank) : nullptr;
    return inven && inven->isGain;
}

}  // namespace

void DailyGiftSlot::SwapInTank(int day, DailyLoginGiftData& row) {
    // The random pieces a row gave up for its tank, by day, to give them back once it is owned.
    static std::map<int, std::pair<int, int>> swappedOut;
    const int tank = day == 3 ? ConstValue::DAY_5_CHAR : day == 5 ? ConstValue::DAY_7_CHAR : -1;
    if (tank < 0) return;
    if (!GiftOwned(tank)) {
        // Already swapped: going on would overwrite the remembered pieces with the zeros written
        // below.
        if (row.Character == tank) return;
        swappedOut[day] = {row.randomPieceNumber, row.pieceType};
        row.randomPieceNumber = 0;
        row.pieceType = 0;
        row.Character = tank;
        return;
    }
    // Owned since the row was changed in this run: a second copy of the tank would give nothing.
    auto it = swappedOut.find(day);
    // Both must hold, so a row that this run never swapped stays as it is.
    if (row.Character != tank || it == swappedOut.end()) return;
    row.randomPieceNumber = it->second.first;
    row.pieceType = it->second.second;
    row.Character = 0;
}

void DailyGiftSlot::Init(int day) {
    _day = day;
    if (text_day) text_day->SetText(Utils::GetLocalizeValue(E_LocalizeKey::Day) + std::to_string(day));
    // Init runs again each time the popup opens, and a group used before may have no reward now.
    for (auto& group : go_Gift) Utils::SetShown(group, false);
    TableController* tables = TableController::instance.Get();
    // Rows count from 0, so day 1 reads row 0; this matches Popup_DailyReward::Claim, which asks
    // for the row numbered by the gifts already claimed.
    DailyLoginGiftData* row = tables && tables->dataTable ? tables->dataTable->GetDailyGift(day - 1) : nullptr;
    if (!row) {
        for (auto* o : {&goClaim, &goClear, &goTime}) Utils::SetShown(*o, false);
        _state = State::None;
        return;
    }
    // Must come before the fills below, which read the pieces and the tank from the changed row.
    SwapInTank(day, *row);

    std::size_t next = 0;
    // Every picture is drawn at the slot's icon size, so all keep scale 1: smaller scales suit
    // larger source pictures and would leave the tank and the pieces a fraction of the others.
    auto fill = [&](engine::AtlasSprite sprite, const std::string& count) {
        // Rewards beyond the available groups are not shown.
        if (next >= go_Gift.size()) return;
        Utils::SetShown(go_Gift[next], true);
        if (next < img_gift.size() && img_gift[next]) {
            img_gift[next]->SetSprite(std::move(sprite));
            img_gift[next]->Owner().GetTransform().SetLocalScale({1, 1, 1});
        }
        if (next < text_count.size() && text_count[next]) text_count[next]->SetText(count);
        // Advances only for a reward that is present, so the shown groups have no gaps: a row with
        // just fuel and gold uses groups 0 and 1.
        ++next;
    };
    const char* common = "CommonUIAtlas";
    if (row->redgem > 0) fill({common, "common_icon_gem"}, std::to_string(row->redgem));
    if (row->fuel > 0) fill({common, "common_icon_energy"}, std::to_string(row->fuel));
    if (row->gold > 0) fill({common, "common_icon_gold"}, Utils::GetBalanceString(std::to_string(row->gold)));
    if (row->randomPieceNumber > 0) fill({common, "common_icon_piece"}, std::to_string(row->randomPieceNumber));
    if (row->Character > 0) {
        const TankBaseData* tank = tables->dataTable->GetTankData(row->Character);
        const std::string index = std::to_string(tank ? tank->tankindex : row->Character);
        // Until the tank is owned, its "shadow_" picture stands in for the "char_" one.
        fill(GiftOwned(row->Character) ? engine::AtlasSprite{"CommonCharacters", "char_" + index}
                                   : engine::AtlasSprite{common, "shadow_" + index},
             "1");
    }
    StateUpdate();
}

// With 2 claimed, days 1 and 2 are Clear, day 3 is Time or Claim, and day 4 on is None. A due time
// equal to `now` already counts as Claim, as it does in Popup_DailyReward::Claim.
DailyGiftSlot::State DailyGiftSlot::StateOf(int day, int claimed, std::int64_t nextTime, std::int64_t now) {
    if (day <= claimed) return State::Clear;
    if (day != claimed + 1) return State::None;
    return nextTime > now ? State::Time : State::Claim;
}

void DailyGiftSlot::StateUpdate() {
    for (auto* o : {&goClaim, &goClear, &goTime}) Utils::SetShown(*o, false);
    const BaseData* base = SaveData::baseData.get();
    // A day of 0 means that Init has not run yet.
    if (!base || _day <= 0) {
        _state = State::None;
        return;
    }
    _state = StateOf(_day, base->dailyGiftClaim, base->dailyGiftNextTime, Utils::GetServerTime());
    Utils::SetShown(goClear, _state == State::Clear);
    Utils::SetShown(goClaim, _state == State::Claim);
    Utils::SetShown(goTime, _state == State::Time);
    if (_state == State::Time && remainTime) {
        // The callback may run after the slot is gone, so it holds a Ref and tests it first.
        engine::Ref<DailyGiftSlot> self(this);
        remainTime->Init(base->dailyGiftNextTime, [self] {
            if (self) self->StateUpdate();
        });
    }
}
