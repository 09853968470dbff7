/*
 * Shows a list of rewards as a row of slots and, unless it is a result list, writes each entry to
 * the save data. ShowGranting fetches the popup, opens it and calls Init, which replaces the old
 * slots, lays out the new ones and stores the callback that ClosePopup later hands on. Granting
 * does not depend on the display: an entry is granted even if its slot cannot be made, and the
 * list even if there is no popup.
 */
#include "ui/Popup_CommonReward.h"

#include <utility>

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "player/BaseData.h"
#include "player/InvenData.h"
#include "player/SaveData.h"
#include "shell/SoundController.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/TextFormat.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using ITEM_TYPE = ConstValue::ITEM_TYPE;

namespace {

constexpr float kSlotStep = 150.0f;

// Missing inventory data or a missing tank record counts as not owned.
bool Owned(int tank) {
    const InvenTankData* inven = SaveData::invenData ? SaveData::invenData->GetInvenData(tank) : nullptr;
    return inven && inven->isGain;
}

std::string PieceSprite(int tank) {
    return Owned(tank) ? TextFormat::Fill("common_icon_piece{0:00}", {tank})
                       : TextFormat::Fill("icon_shadowpiece_{0}", {tank});
}

}  // namespace

void Popup_CommonReward::InitUI() {
    if (_isInit) return;
    _isInit = true;
    engine::Ref<Popup_CommonReward> self(this);
    auto shut = [self] {
        if (self) self->ClosePopup(false, {}, true);
    };
    if (close) close->InitButton(shut);
    if (confirm) confirm->InitButton(shut);
}

void Popup_CommonReward::OpenPopup() {
    PopupBase::OpenPopup();
    if (SoundController::HasInstance()) SoundController::Instance()->PlayEffectSound(E_EffectSoundList::Reward, 0);
}

void Popup_CommonReward::ClosePopup(bool bEscape, Action callback, bool save) {
    // The exchange empties the stored callback as it is handed on, so closing again cannot pass
    // the same one twice.
    CloseThenRun(bEscape, std::move(callback), std::exchange(_callback, {}), save);
}

void Popup_CommonReward::Init(const std::string& title, const std::string& desc,
                              const std::vector<RewardItem>& rewardItem, bool isResult, Action callback) {
    _callback = std::move(callback);
    // Old slots must leave the list as well as the scene, because LayoutSlots and the scroll
    // threshold both count its entries.
    for (auto& slot : _goRewardSlot)
        if (slot) slot->Destroy();
    _goRewardSlot.clear();
    if (text_title) text_title->SetText(title);
    if (text_desc) text_desc->SetText(desc);
    for (const RewardItem& item : rewardItem) {
        engine::SceneObject* slot =
            tsRoot ? engine::Engine::Current().Res().Instantiate(goBaseSlot, tsRoot.Get()) : nullptr;
        if (slot) {
            // Filled before the grant, so a piece's icon reflects ownership before this entry is
            // added, though earlier entries of the list have already been granted.
            FillSlot(*slot, item);
            _goRewardSlot.emplace_back(slot);
        }
        if (!isResult) Grant(item);
    }
    LayoutSlots(tsRoot.Get(), _goRewardSlot);
    // Scrolling stays off until the routine decides. An earlier routine is stopped first,
    // otherwise its timer could switch scrolling on too soon for the new list.
    if (sr) sr->SetEnabled(false);
    StopRoutine(_coScroll);
    _coScroll = StartRoutine(CoEnableScroll());
}

engine::Routine Popup_CommonReward::CoEnableScroll() {
    co_await engine::RealSeconds{0.5};
    _coScroll = {};
    // Four slots leave scrolling off; five turn it on.
    if (sr) sr->SetEnabled(_goRewardSlot.size() > kShownWithoutScroll);
}

// Three slots need a width of 450 and stand at x = -150, 0 and 150. The root only ever grows here:
// a shorter list keeps the larger width, and the slots stay centred since their positions come
// from their own total width. A null slot leaves a gap in the row.
void Popup_CommonReward::LayoutSlots(engine::SceneObject* tsRoot,
                                     const std::vector<engine::Ref<engine::SceneObject>>& slots) {
    if (!tsRoot) return;
    const float width = kSlotStep * static_cast<float>(slots.size());
    engine::Transform& root = tsRoot->GetTransform();
    root.SetSize({std::max(width, root.Size().x), root.Size().y});
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const float x = kSlotStep * (static_cast<float>(i) + 0.5f) - width / 2.0f;
        if (slots[i]) slots[i]->GetTransform().SetLocalPosition({x, 0, 0});
    }
}

// A slot lacking a child or its component simply goes without that part. Count text is
// comma-grouped by default, and gold replaces it with the balance format.
void Popup_CommonReward::FillSlot(engine::SceneObject& slot, const RewardItem& item) {
    engine::SceneObject* iconObject = slot.FindChild("icon");
    engine::SceneObject* countObject = slot.FindChild("text_count");
    auto* icon = iconObject ? iconObject->GetComponent<engine::Image>() : nullptr;
    auto* count = countObject ? countObject->GetComponent<engine::Text>() : nullptr;
    float scale = 1.0f;
    std::string atlas = "CommonUIAtlas";
    std::string sprite;
    std::string text = Utils::GetCommaFormat(item.value);
    switch (item.type) {
        case ITEM_TYPE::GOLD:
            sprite = "common_icon_gold";
            text = Utils::GetBalanceString(std::to_string(item.value));
            break;
        case ITEM_TYPE::REDJAM: sprite = "common_icon_gem"; break;
        case ITEM_TYPE::PIECE:
            sprite = PieceSprite(item.tankType);
            scale = 0.5f;
            break;
        case ITEM_TYPE::FUEL: sprite = "common_icon_energy"; break;
        case ITEM_TYPE::TANK: {
            const DataTable* tables = TableController::instance ? TableController::instance->dataTable.get() : nullptr;
            const TankBaseData* tank = tables ? tables->GetTankData(item.tankType) : nullptr;
            // The sprite number comes from the tank's table row; without tables or a row, the
            // entry's own tank index stands in.
            sprite = TextFormat::Fill("char_{0}", {tank ? tank->tankindex : item.tankType});
            atlas = "CommonCharacters";
            scale = 0.4f;
            break;
        }
        case ITEM_TYPE::RANDOM_PIECE: sprite = "common_icon_piece"; break;
    }
    if (icon) {
        // If the atlas has no such sprite the slot keeps its current one, but the scale below is
        // applied all the same.
        if (auto found = Utils::GetImageInAtlas(atlas, sprite)) icon->SetSprite(*found);
        // The slot's icon rectangle is the sprite's size; the pieces and tanks draw smaller in it.
        icon->Owner().GetTransform().SetLocalScale({scale, scale, 1});
    }
    if (count) count->SetText(text);
}

void Popup_CommonReward::ShowGranting(const std::string& title, const std::string& desc,
                                      const std::vector<RewardItem>& list, Action callback) {
    PopupController* popups = PopupController::instance.Get();
    // GetPopup places the popup on top, so raising the block first leaves it beneath the popup.
    if (popups) popups->ChanageBlockLastSibling(nullptr);
    auto* reward = popups ? popups->GetPopup<Popup_CommonReward>(E_POPUP::CommonReward) : nullptr;
    // With no popup there will be no closing to wait for, so the callback runs here, right after
    // the grants.
    if (!reward) {
        Utils::LogError("no reward popup; the rewards are granted without one");
        for (const RewardItem& item : list) Grant(item);
        if (callback) callback();
        return;
    }
    reward->OpenPopup();
    // Passing false for isResult makes Init do the granting; granting on this path as well would
    // count the list twice.
    reward->Init(engine::Utf8::ToUpper(title), desc, list, false, std::move(callback));
}

// False also comes back when the save data needed is absent or a gold, gem or fuel setter refuses.
// Pieces and tanks report true once the inventory call is made. Amounts other than gold are
// narrowed to int.
bool Popup_CommonReward::Grant(const RewardItem& item) {
    BaseData* base = SaveData::baseData.get();
    InvenData* inven = SaveData::invenData.get();
    switch (item.type) {
        case ITEM_TYPE::GOLD: return base && base->SetGold(item.value);
        case ITEM_TYPE::REDJAM: return base && base->SetGem(static_cast<int>(item.value));
        case ITEM_TYPE::PIECE:
            if (!inven) return false;
            inven->GainTankPiece(item.tankType, static_cast<int>(item.value));
            return true;
        case ITEM_TYPE::FUEL:
            // The charge time is moved to the server's time only after the fuel was accepted; a
            // refusal leaves it untouched.
            if (!base || !base->SetFuel(static_cast<int>(item.value), false)) return false;
            base->SetFuelLastChargeTime(Utils::GetServerTime(), true);
            return true;
        case ITEM_TYPE::TANK:
            if (!inven) return false;
            inven->GainTank(item.tankType);
            return true;
        case ITEM_TYPE::RANDOM_PIECE: return false;
    }
    return false;
}
