/*
 * Drives the lobby's frame: it mirrors the player's saved values into the top bar and switches
 * between the bottom tabs. While enabled it subscribes to fuel, gem and gold changes, so the texts
 * follow the save data without polling. A tab switch goes through UpdateBottomButton, which closes
 * what is open, and ends in UpdateBottomButton2, which records the new tab and opens its page. The
 * frame's sibling position decides whether popups cover it, so the methods that open popups also
 * move the frame where needed.
 */
#include "lobby/WorldUIController.h"

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "lobby/WorldMapController.h"
#include "player/NotiTimeCheck.h"
#include "player/PlayerPrefsData.h"
#include "player/SaveData.h"
#include "shell/SceneController.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/TextFormat.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

namespace {

void WorldSetText(const engine::Ref<engine::Text>& t, std::string text) {
    if (t) t->SetText(std::move(text));
}

}  // namespace

void WorldUIController::Awake() { Init(); }

// Registers the frame both as its own instance and with the popup controller, and starts beneath
// the popups because no tab page is open yet.
void WorldUIController::InitCache() {
    instance = this;
    if (PopupController* popups = PopupController::instance.Get()) popups->worldUI = this;
    PlaceBehind();
}

// Buttons the scene left unset are skipped. The gem and gold buttons both lead to the shop tab,
// while fuel has a popup of its own. The gift marker starts hidden until WatchDailyGift has looked
// at the time.
void WorldUIController::Init() {
    BaseController::Init();
    auto bind = [](const engine::Ref<CustomUI::CommonButton>& b, std::function<void()> action) {
        if (b) b->InitButton(std::move(action));
    };
    bind(button_fuelShop, [this] { OnButtonDown_FuelShop(); });
    bind(button_gemShop, [this] { UpdateBottomButton(BottomType::eShop); });
    bind(button_goldShop, [this] { UpdateBottomButton(BottomType::eShop); });
    bind(shop, [this] { UpdateBottomButton(BottomType::eShop); });
    bind(button_info, [] {
        if (PopupController* popups = PopupController::instance.Get())
            if (PopupBase* p = popups->GetPopupBase(E_POPUP::UserInfo)) p->OpenPopup();
    });
    bind(button_setting, [] { OpenBlocked(static_cast<int>(E_POPUP::Option)); });
    bind(button_guide, [] { OpenBlocked(static_cast<int>(E_POPUP::Tutorial)); });
    bind(button_dailygift, [this] { OnButtonDown_DailyGift(); });
    bind(inven, [this] { UpdateBottomButton(BottomType::eInven); });
    bind(world, [this] { UpdateBottomButton(BottomType::eWorld); });
    bind(eventmap, [this] { UpdateBottomButton(BottomType::eventmap); });
    Utils::SetShown(goDailyGiftNoti, false);
}

// Calls ChanageBlockLastSibling before the popup is fetched and opened, unlike the user info
// button, which opens its popup directly.
void WorldUIController::OpenBlocked(int popupType) {
    PopupController* popups = PopupController::instance.Get();
    if (!popups) return;
    popups->ChanageBlockLastSibling(nullptr);
    if (PopupBase* p = popups->GetPopupBase(static_cast<E_POPUP>(popupType))) p->OpenPopup();
}

// Fills the bar from the current values first, because the subscriptions report only later
// changes, and then settles which tab is shown.
void WorldUIController::OnEnable() {
    BaseData* base = SaveData::baseData.get();
    if (base) {
        UpdateFuel(base->fuelLastChargeTime);
        UpdateGem(base->curGem);
        UpdateGold(base->curGold);
        // Paying fuel does not move the charge stamp's interface copy, so the count is followed too.
        _subCharge = base->fuelLastChargeTimeValue.onNotify().Add([this](std::int64_t v) { UpdateFuel(v); });
        // The argument is a dummy: UpdateFuel ignores it and reads the current fuel from the save
        // data.
        _subFuel = base->curFuelValue.onNotify().Add([this](int) { UpdateFuel(0); });
        _subGem = base->curGemValue.onNotify().Add([this](int v) { UpdateGem(v); });
        _subGold = base->curGoldValue.onNotify().Add([this](std::int64_t v) { UpdateGold(v); });
    }
    UpdateChapterInfo(PlayerPrefsData::GetIntData(ePlayerPrefsData::LastPlay_Chapter, 0));
    RefreshLevel();
    SceneController* scenes = SceneController::Instance();
    if (scenes->isEventMapPlay) {
        scenes->isEventMapPlay = false;
        // Resetting the tab first matters when the event tab was the one left open:
        // UpdateBottomButton would otherwise see the same type and return without opening the
        // page.
        _bottomType = BottomType::eWorld;
        UpdateBottomButton(BottomType::eventmap);
    } else if (_bottomType == BottomType::eWorld) {
        // Already on the world tab: its looks, overlay and the gift marker's watch still need setting.
        UpdateBottomButton2(BottomType::eWorld);
    } else {
        // Another tab was still selected, so the full switch is needed to close its page before
        // the world tab is shown.
        UpdateBottomButton(BottomType::eWorld);
    }
}

// Takes back the subscriptions made in OnEnable. Their callbacks hold a bare this, and without the
// removal the next enable would add a second set.
void WorldUIController::OnDisable() {
    if (BaseData* base = SaveData::baseData.get()) {
        base->fuelLastChargeTimeValue.onNotify().Remove(_subCharge);
        base->curFuelValue.onNotify().Remove(_subFuel);
        base->curGemValue.onNotify().Remove(_subGem);
        base->curGoldValue.onNotify().Remove(_subGold);
    }
    _subCharge = _subFuel = _subGem = _subGold = {};
}

void WorldUIController::OnDestroy() {
    // The registration is cleared only if it still points here, so a newer frame that has taken
    // the place keeps it.
    if (PopupController* popups = PopupController::instance.Get(); popups && popups->worldUI.Get() == this)
        popups->worldUI.Reset();
}

void WorldUIController::RefreshLevel() {
    BaseData* base = SaveData::baseData.get();
    if (!base) return;
    WorldSetText(text_level, std::to_string(base->userLevel));
    // With no level row, need stays 0 and the bar shows full instead of dividing by zero. With
    // userExp 30 and need 120 the bar stands at 0.25 and the text reads "30 / 120".
    int need = 0;
    if (TableController* tables = TableController::instance.Get(); tables && tables->dataTable)
        if (const LevelData* level = tables->dataTable->dic_LevelData.Find(base->userLevel)) need = level->userExp;
    if (slider_exp) slider_exp->SetValue(need > 0 ? static_cast<float>(base->userExp) / static_cast<float>(need) : 1.0f);
    WorldSetText(text_exp, TextFormat::Fill("{0} / {1}", {base->userExp, need}));
}

// The parameter exists to fit the notification and is not used. The charge timer shows only below
// FUEL_MAX; at or above it there is nothing left to charge.
void WorldUIController::UpdateFuel(std::int64_t) {
    const BaseData* base = SaveData::baseData.get();
    const int fuel = base ? base->curFuel : 0;
    Utils::SetShown(go_fuel_ChargeTime, fuel < ConstValue::FUEL_MAX);
    WorldSetText(text_fuel_CurFuel, TextFormat::Fill("{0} / {1}", {fuel, ConstValue::FUEL_MAX}));
}

void WorldUIController::UpdateGem(int value) { WorldSetText(text_gem_CurGem, Utils::GetCommaFormat(value)); }

void WorldUIController::UpdateGold(std::int64_t value) { WorldSetText(text_gold_CurGold, Utils::GetCommaFormat(value)); }

// Chapters count from zero in the data and from one on screen, so chapter 0 is titled "1. " and
// its name. A negative chapter or one without a map row leaves the old texts standing.
void WorldUIController::UpdateChapterInfo(int curChapter) {
    if (curChapter < 0) return;
    TableController* tables = TableController::instance.Get();
    if (!tables || !tables->dataTable) return;
    const WorldMapData* map = tables->dataTable->dic_WorldMapData.Find(curChapter);
    if (!map) return;
    WorldSetText(text_curStageName, TextFormat::Fill("{0}. {1}", std::vector<std::string>{std::to_string(curChapter + 1),
                                                                                      tables->dataTable->GetWorldMapNameText(curChapter)}));
    WorldSetText(text_curStage, TextFormat::Fill("{0} : {1} / {2}", std::vector<std::string>{
                                                                   Utils::GetLocalizeValue(E_LocalizeKey::TopStage),
                                                                   std::to_string(Utils::GetChapterClearedLastWave(curChapter)),
                                                                   std::to_string(map->endmap)}));
}

void WorldUIController::UpdateDailyGift() {
    const BaseData* base = SaveData::baseData.get();
    // The comparison is strict: at exactly the due time the marker is still hidden. Without save
    // data it is hidden too.
    Utils::SetShown(goDailyGiftNoti, base && base->dailyGiftNextTime < Utils::GetServerTime());
}

bool WorldUIController::StageRewardOpen() const {
    WorldMapController* map = WorldMapController::instance.Get();
    return map && map->stageReward && map->stageReward->Owner().ActiveSelf();
}

void WorldUIController::OnButtonDown_DailyGift() {
    PopupController* popups = PopupController::instance.Get();
    if (!popups) return;
    PopupBase* gift = popups->GetPopupBase(E_POPUP::DailyReward);
    if (!gift) return;
    gift->OpenPopup();
    // On the world tab the frame steps to the back so that the gift popup covers it. On the other
    // tabs it keeps its place in front of the open page.
    if (_bottomType == BottomType::eWorld) PlaceBehind();
}

void WorldUIController::OnButtonDown_FuelShop() {
    PopupController* popups = PopupController::instance.Get();
    if (!popups) return;
    // Decided once, before the popup opens, because both steps depend on it. On the bare world map
    // the frame moves behind the shop; with a tab page or the stage reward open,
    // ChanageBlockLastSibling is called instead and the frame stays where it is.
    const bool plainWorld = _bottomType == BottomType::eWorld && !StageRewardOpen();
    if (!plainWorld) popups->ChanageBlockLastSibling(nullptr);
    PopupBase* fuelShop = popups->GetPopupBase(E_POPUP::FuelShop);
    if (!fuelShop) return;
    fuelShop->OpenPopup();
    if (plainWorld) PlaceBehind();
}

// An empty result marks the world tab, which has no page, and callers use it to choose between
// opening a page and showing the map's own controls.
std::optional<E_POPUP> WorldUIController::TabKind(BottomType type) {
    switch (type) {
        case BottomType::eInven: return E_POPUP::Inven;
        case BottomType::eShop: return E_POPUP::Shop;
        case BottomType::eventmap: return E_POPUP::Eventmap;
        default: return std::nullopt;
    }
}

PopupBase* WorldUIController::TabPopup(BottomType type) const {
    switch (type) {
        case BottomType::eInven: return _popup_inven.Get();
        case BottomType::eShop: return _popup_shop.Get();
        case BottomType::eventmap: return _popup_eventmap.Get();
        default: return nullptr;
    }
}

// First half of a tab switch. Asking for the current tab does nothing, which is why OnEnable calls
// UpdateBottomButton2 directly when the world tab only needs refreshing.
void WorldUIController::UpdateBottomButton(BottomType type) {
    if (type == _bottomType) return;
    // A tab whose page this build does not have does nothing at all: the shown tab stays.
    if (std::optional<E_POPUP> kind = TabKind(type);
        kind && !engine::Engine::Current().Res().HasTemplate(PopupController::TemplatePath(*kind)))
        return;
    // The stage reward belongs to the world map, so it is closed before any tab change and its
    // reference dropped, which keeps StageRewardOpen from reporting an old popup.
    if (WorldMapController* map = WorldMapController::instance.Get(); map && map->stageReward) {
        if (map->stageReward->Owner().ActiveSelf()) map->stageReward->ClosePopup(false, {}, true);
        map->stageReward.Reset();
    }
    PopupBase* open = TabPopup(_bottomType);
    if (open && open->Owner().ActiveSelf()) {
        engine::Ref<WorldUIController> self(this);
        // The second half is queued before ClosePopup is called, so it is not missed even if the
        // close finishes at once. Until it runs, _bottomType still names the old tab.
        open->Del_Close.push_back([self, type] {
            if (self) self->UpdateBottomButton2(type);
        });
        open->ClosePopup(false, {}, true);
        return;
    }
    UpdateBottomButton2(type);
}

// Second half of a tab switch, to be called when no other tab page is open, as it closes nothing
// itself.
void WorldUIController::UpdateBottomButton2(BottomType type) {
    _bottomType = type;
    // The index is the enum value, so the goBottomOn and goBottomOff arrays must follow the order
    // of BottomType. For eShop, entry 2 shows its lit picture and the other three their unlit
    // ones.
    for (int i = 0; i < static_cast<int>(BottomType::max); ++i) {
        Utils::SetShown(goBottomOn[static_cast<std::size_t>(i)], i == static_cast<int>(type));
        Utils::SetShown(goBottomOff[static_cast<std::size_t>(i)], i != static_cast<int>(type));
    }
    // Both are hidden first; then the page branch shows goBack and the world branch shows goSubUI,
    // so the two never stay on together.
    Utils::SetShown(goSubUI, false);
    Utils::SetShown(goBack, false);
    PopupController* popups = PopupController::instance.Get();
    if (std::optional<E_POPUP> kind = TabKind(type)) {
        PopupBase* page = popups ? popups->GetPopupBase(*kind) : nullptr;
        if (!page) return;
        page->OpenPopup();
        (type == BottomType::eInven ? _popup_inven : type == BottomType::eShop ? _popup_shop : _popup_eventmap) = page;
        // Comes after OpenPopup so that the frame ends up as the last sibling, above the page, and
        // the tabs remain reachable.
        PlaceInFront();
        Utils::SetShown(goBack, true);
        return;
    }
    Utils::SetShown(goSubUI, true);
    WatchDailyGift();
}

void WorldUIController::Start() {
    // On the first enable the gift button's watch could not start yet: its object was still waking.
    if (_bottomType == BottomType::eWorld) WatchDailyGift();
}

// Sets the marker at once, then arms the watch if the button is active in the hierarchy and the
// watcher is enabled. When either is not ready the marker is still right for now, and Start or the
// next switch to the world tab tries again.
void WorldUIController::WatchDailyGift() {
    UpdateDailyGift();
    if (button_dailygift && button_dailygift->Owner().ActiveInHierarchy() && dailyGiftNoti && SaveData::baseData &&
        dailyGiftNoti->IsActiveAndEnabled()) {
        engine::Ref<WorldUIController> self(this);
        // The callback works the marker out again from the save data instead of simply switching
        // it on, so a gift claimed in the meantime is taken into account.
        dailyGiftNoti->Init(SaveData::baseData->dailyGiftNextTime, [self] {
            if (self) self->UpdateDailyGift();
        });
    }
}

void WorldUIController::PlaceInFront() { Owner().SetAsLastSibling(); }

void WorldUIController::PlaceBehind() {
    Owner().SetAsFirstSibling();
}
