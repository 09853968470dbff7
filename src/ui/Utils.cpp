/*
 * Serves the screens with lookups and texts, and with two operations that change the player's
 * records: handing over a purchase and paying for a battle. Scene, atlas and table lookups answer
 * with null, an empty value or -1 when the engine, an object or the tables are not there, so
 * callers test the result. A purchase becomes a reward list, drawn at random where the sale asks
 * for it, that goes to a popup or is granted directly when there is none. A battle takes its fuel
 * first, then either saves the record or leads through a warning to the fuel shop.
 */
#include "ui/Utils.h"

#include <algorithm>

#include "core/RequestHost.h"
#include "core/UtilsLog.h"
#include "data/DataTable.h"
#include "data/LanguageSetting.h"
#include "data/TableController.h"
#include "engine/Atlas.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "player/SaveData.h"
#include "player/UtilsProgress.h"
#include "ui/PopupController.h"
#include "ui/Popup_CommonReward.h"
#include "ui/Popup_Warning.h"

namespace CustomUtils::Utils {

namespace {

// Common body of both GetChildByPath overloads. An empty path gives the root itself; a null root
// or a name without a match gives null.
template <typename Names>
engine::Transform* FollowPath(engine::Transform* root, const Names& children) {
    engine::Transform* cur = root;
    for (const auto& name : children) {
        // A step that found nothing leaves cur null, and the search must end before the next step
        // dereferences it.
        if (!cur) return nullptr;
        engine::SceneObject& obj = cur->Owner();
        engine::Transform* next = nullptr;
        for (std::size_t i = 0; i < obj.ChildCount(); ++i) {
            engine::SceneObject* child = obj.Child(i);
            if (child && child->Name() == name) {
                next = &child->GetTransform();
                break;
            }
        }
        cur = next;
    }
    return cur;
}

// Null until both the controller and its tables exist, so each caller checks the result before
// use.
DataTable* Tables() { return TableController::instance ? TableController::instance->dataTable.get() : nullptr; }

engine::Ref<engine::SceneObject>& MainCanvasCache() {
    static engine::Ref<engine::SceneObject> cache;
    return cache;
}

// The scene object of each drawing layer is named after the layer.
std::string_view LayerName(ConstValue::SORTLAYER_ORDER layer) {
    using L = ConstValue::SORTLAYER_ORDER;
    switch (layer) {
        case L::BgCanvas: return "BgCanvas";
        case L::MainCanvas: return "MainCanvas";
        case L::DamageTextCanvas: return "DamageTextCanvas";
        case L::UICanvas: return "UICanvas";
        case L::TankDragCanvas: return "TankDragCanvas";
        case L::PopupCanvas: return "PopupCanvas";
    }
    return {};
}

// Pads but never cuts: 7 gives "07", and 123 days stay "123".
std::string TwoDigits(std::int64_t v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

}  // namespace

void SetShown(engine::SceneObject* part, bool shown) {
    if (part) part->SetActive(shown);
}

engine::Transform* GetChildByPath(engine::Transform* root, std::initializer_list<std::string_view> children) {
    return FollowPath(root, children);
}

engine::Transform* GetChildByPath(engine::Transform* root, std::span<const std::string> children) {
    return FollowPath(root, children);
}

std::string GetBalanceString(std::string_view balance) {
    std::string digits;
    digits.reserve(balance.size());
    // Commas are dropped before counting, so "12,345" and "12345" both have five digits.
    for (char c : balance)
        if (c != ',') digits.push_back(c);
    const std::size_t n = digits.size();
    // Under five digits the text goes back as it came, commas included.
    if (n < 5) return std::string(balance);
    // The next unit starts only when the smaller one would need five digits: 1,234,567 gives
    // "1234k" and 12,345,678 gives "12m".
    if (n <= 7) return digits.substr(0, n - 3) + "k";
    if (n <= 10) return digits.substr(0, n - 6) + "m";
    if (n <= 13) return digits.substr(0, n - 9) + "b";
    return digits.substr(0, n - 12) + "t";
}

std::string GetCommaFormat(std::int64_t tempNum) {
    if (tempNum == 0) return "0";
    // The magnitude as unsigned, so the most negative value has one too.
    std::uint64_t mag = tempNum < 0 ? 0 - static_cast<std::uint64_t>(tempNum) : static_cast<std::uint64_t>(tempNum);
    const std::string digits = std::to_string(mag);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (tempNum < 0) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where a multiple of three digits remains: 1234567 gets one at i = 1 with
        // six left and one at i = 4 with three left.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string GetTimeText(TimeSpan elapsedSpan, int count) {
    using namespace std::chrono;
    // A countdown past its end reads as zero rather than as negative groups.
    const std::int64_t total = std::max<std::int64_t>(0, duration_cast<seconds>(elapsedSpan).count());
    // 90061 seconds split into 1 day, 1 hour, 1 minute and 1 second, shown as "01:01" for a count
    // of 2 and "01:01:01" otherwise; once there are days, the seconds are not shown.
    const std::int64_t days = total / 86400;
    const std::int64_t hours = total / 3600 % 24;
    const std::int64_t minutes = total / 60 % 60;
    const std::int64_t secs = total % 60;
    if (days > 0)
        return count == 2 ? TwoDigits(days) + ":" + TwoDigits(hours)
                          : TwoDigits(days) + ":" + TwoDigits(hours) + ":" + TwoDigits(minutes);
    if (hours > 0)
        return count == 2 ? TwoDigits(hours) + ":" + TwoDigits(minutes)
                          : TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(secs);
    // The two short forms ignore `count`.
    if (minutes > 0) return TwoDigits(minutes) + ":" + TwoDigits(secs);
    return TwoDigits(secs);
}

const engine::Atlas* GetAtlas(std::string_view atlasName) {
    if (!engine::Engine::HasCurrent()) return nullptr;
    return engine::Engine::Current().Res().GetAtlas("Atlases/" + std::string(atlasName));
}

std::optional<engine::AtlasSprite> GetImageInAtlas(std::string_view atlasName, std::string_view spriteName) {
    const engine::Atlas* atlas = GetAtlas(atlasName);
    if (!atlas || !atlas->Has(spriteName)) return std::nullopt;
    return engine::AtlasSprite{std::string(atlasName), std::string(spriteName)};
}

engine::Canvas* GetCanvas(ConstValue::SORTLAYER_ORDER sortLayer) {
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::SceneObject* obj = engine::Engine::Current().FindObject(LayerName(sortLayer));
    return obj ? obj->GetComponent<engine::Canvas>() : nullptr;
}

engine::Transform* GetTankCanvasTrans() {
    auto& cache = MainCanvasCache();
    if (!cache && engine::Engine::HasCurrent()) cache = engine::Engine::Current().FindObject("MainCanvas");
    return cache ? &cache->GetTransform() : nullptr;
}

std::string GetLocalizeValue(E_LocalizeKey key) {
    const DataTable* tables = Tables();
    return tables ? tables->GetText(key) : std::string();
}

E_LanguageKey GetLanguageKey() { return LanguageSetting::GetLanguageKey(); }

int GetRandomPieceIndex(int randomIndex) {
    DataTable* tables = Tables();
    // Missing tables answer -1 just as an unknown table does, so RandomPieceSet needs one test for
    // both.
    return tables ? tables->GetPieceRandomType(randomIndex) : -1;
}

void RandomPieceSet(std::vector<RewardItem>& addlist, int count, int type) {
    for (int i = 0; i < count; ++i) {
        const int tank = GetRandomPieceIndex(type);
        if (tank < 0) {
            // A reward for no tank at all would be granted to nothing; leave it out and say so.
            LogError("random-piece table " + std::to_string(type) + " does not exist; no piece added");
            // Ends the whole call, not just this draw; entries already in the list stay.
            return;
        }
        // The search also covers entries the caller put in beforehand. Draws of 2, 5 and 2 into an
        // empty list give two pieces of tank 2, then one of tank 5.
        auto same = std::find_if(addlist.begin(), addlist.end(), [tank](const RewardItem& r) {
            return r.type == ConstValue::ITEM_TYPE::PIECE && r.tankType == tank;
        });
        if (same != addlist.end())
            same->value += 1;
        else
            addlist.emplace_back(ConstValue::ITEM_TYPE::PIECE, tank, 1);
    }
}

std::vector<RewardItem> BuyItem(const std::string& title, const std::string& desc, ConstValue::SHOP_SALE_TYPE type,
                                int count, int piece, int eventPiece, int eventPieceCount) {
    using ITEM_TYPE = ConstValue::ITEM_TYPE;
    std::vector<RewardItem> list;
    switch (type) {
        // Currencies carry -1 as their tank, because no tank goes with them.
        case ConstValue::SHOP_SALE_TYPE::GEM: list.emplace_back(ITEM_TYPE::REDJAM, -1, count); break;
        case ConstValue::SHOP_SALE_TYPE::GOLD: list.emplace_back(ITEM_TYPE::GOLD, -1, count); break;
        case ConstValue::SHOP_SALE_TYPE::RANDOM_PIECE: RandomPieceSet(list, count, piece); break;
        // Any other sale type counts as pieces of the one tank that `piece` names.
        default: list.emplace_back(ITEM_TYPE::PIECE, piece, count); break;
    }
    // Added as an entry of its own even when the list already has pieces of that tank, unlike the
    // draws in RandomPieceSet.
    if (eventPiece > 0) list.emplace_back(ITEM_TYPE::PIECE, eventPiece, eventPieceCount);
    PopupController* popups = PopupController::instance.Get();
    if (popups) popups->ChanageBlockLastSibling(nullptr);
    auto* reward = popups ? popups->GetPopup<Popup_CommonReward>(E_POPUP::CommonReward) : nullptr;
    if (!reward) {
        // The goods are paid for: grant them even where no popup can show them.
        LogError("BuyItem: no reward popup; the purchase is granted without one");
        // Only this branch grants here. Where there is a popup it does the granting, and doing it
        // in both places would pay out twice.
        for (const RewardItem& item : list) Popup_CommonReward::Grant(item);
        return list;
    }
    reward->OpenPopup();
    reward->Init(title, desc, list, false, {});
    return list;
}

void MoveToGame(std::function<void(bool)> lackFuelCallback, std::function<void()> sucCallback) {
    BaseData* base = SaveData::baseData.get();
    // Payment and test are one call, with the cost passed as a negative change. A missing base
    // record takes the same path as too little fuel.
    if (base && base->SetFuel(-ConstValue::FUEL_VALUE_PER_STAGE, false)) {
        // Set before the save, so that the stored record can carry the new charge time along with
        // the lower fuel.
        base->SetFuelLastChargeTime(GetServerTime(), false);
        engine::Routine save = SaveData::Save_Data(DATA_TYPE::E_BASE, std::move(sucCallback));
        if (engine::Component* host = RequestHost::Active())
            host->StartRoutine(std::move(save));
        else
            LogError("MoveToGame: no sign-in controller to save the fuel payment");
        return;
    }
    PopupController* popups = PopupController::instance.Get();
    auto* warning = popups ? popups->GetPopup<Popup_Warning>(E_POPUP::Warning) : nullptr;
    if (!warning) {
        LogError("MoveToGame: not enough fuel, and no message dialog to say so");
        // The caller still gets its refusal, here at once instead of from the dialog.
        if (lackFuelCallback) lackFuelCallback(false);
        return;
    }
    // popups cannot be null here, since the warning was found through it.
    popups->ChanageBlockLastSibling(nullptr);
    warning->OpenPopup();
    // The callback is captured by copy and stays valid for as long as the dialog keeps it. popups
    // is captured as a bare pointer, so the controller must still exist when the dialog runs this.
    warning->ShowMsg(GetLocalizeValue(E_LocalizeKey::LackFuel_MoveShop), [lackFuelCallback, popups] {
        if (lackFuelCallback) lackFuelCallback(false);
        if (engine::SceneObject* block = popups->Block()) block->SetAsLastSibling();
        if (PopupBase* shop = popups->GetPopupBase(E_POPUP::FuelShop)) shop->OpenPopup();
    }, 1.0f);
}

}  // namespace CustomUtils::Utils
