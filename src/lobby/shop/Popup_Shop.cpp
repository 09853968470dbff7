/*
 * Runs the shop page: the buttons and table rows are set up once in InitUI, and OpenPopup redraws
 * the sections from the shared shop record. A purchase is paid in gems, through the store or by a
 * rewarded video, then its goods are handed out, and sections whose state depends on it are
 * redrawn. Time limits are compared in ticks of the server clock. Countdown routines follow a
 * deadline in the record and call the section's refresh when it passes. Their ids sit in one field
 * each, which lets a refresh replace a running routine and StopAll end them on close or disable.
 */
#include "lobby/shop/Popup_Shop.h"

#include <algorithm>

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/EventPeriod.h"
#include "lobby/shop/DailySaleDraw.h"
#include "lobby/shop/Popup_PieceRate.h"
#include "lobby/shop/ShopDailySaleItem.h"
#include "lobby/shop/ShopMessage.h"
#include "lobby/shop/ShopProducts.h"
#include "online/AdMobController.h"
#include "online/IAPController.h"
#include "online/LoginController.h"
#include "online/NoticeFlags.h"
#include "player/BaseData.h"
#include "player/SaveData.h"
#include "player/ServerClock.h"
#include "player/TimeTicks.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/TextFormat.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using SALE = ConstValue::SHOP_SALE_TYPE;

namespace {

std::int64_t Now() { return ServerClock::Shared().Now(); }

void ShopSetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

std::string Text(E_LocalizeKey key) { return Utils::GetLocalizeValue(key); }

std::string Title() { return Text(E_LocalizeKey::PurchaseCompleteTitle); }
std::string Desc() { return Text(E_LocalizeKey::PurchaseCompleteDesc); }

void LackOfMoney() { ShopMessage::Show(Text(E_LocalizeKey::LackOfMoney)); }

// The piece event's flag: start/end/kinds, the kinds three numbers joined by "-".
struct PieceEvent {
    EventPeriod period;
    std::array<int, 3> kinds{};
};

// The flag is parsed anew on each call, so BuyEventPiece checks a sale against the current flag
// and not against what was last drawn. The period is built with the year of the server clock.
std::optional<PieceEvent> ReadPieceEvent() {
    // The checked reading has logged and dropped a content that is not a piece event.
    const std::string flag = LoginController::GetNoticeFlagValue(ConstValue::NOTICE_FLAG::SHOP_EVENT_PIECE);
    const auto read = NoticeFlags::ParsePieceEvent(flag);
    if (!read) return std::nullopt;
    return PieceEvent{EventPeriod::Of(read->period, EventPeriod::YearOf(Now())), read->kinds};
}

// Hands out a reference, so callers write the record's field through it. Any n other than 0 and 1
// ends at the third field, so the range has to be checked before the call.
int& EventIndex(ShopData& shop, int n) {
    return n == 0 ? shop.shopEventPieceIndex_1 : n == 1 ? shop.shopEventPieceIndex_2 : shop.shopEventPieceIndex_3;
}

int& EventRemain(ShopData& shop, int n) {
    return n == 0 ? shop.shopEventPieceRemainCount_1
                  : n == 1 ? shop.shopEventPieceRemainCount_2 : shop.shopEventPieceRemainCount_3;
}

// The button's callback holds a Ref to the page and tests it on each press, and it copies arg when
// bound, so a loop counter can be passed.
template <typename T>
void Bind(const engine::Ref<CustomUI::CommonButton>& button, engine::Ref<T> self, void (T::*handler)(int), int arg) {
    if (button)
        button->InitButton([self, handler, arg] {
            if (self) (self.Get()->*handler)(arg);
        });
}

template <typename T>
void Bind(const engine::Ref<CustomUI::CommonButton>& button, engine::Ref<T> self, void (T::*handler)()) {
    if (button)
        button->InitButton([self, handler] {
            if (self) (self.Get()->*handler)();
        });
}

}  // namespace

// Gives null for a tab that was not loaded or a position past its end, and callers must test for
// it. The pointer leads into the stored list, so it is good only while that list is left
// unchanged.
const StoreData* Popup_Shop::Row(ShopTabType tab, std::size_t position) const {
    auto it = shopDataTabList.find(tab);
    if (it == shopDataTabList.end() || position >= it->second.size()) return nullptr;
    return &it->second[position];
}

void Popup_Shop::InitUI() {
    if (_isInit) return;
    _isInit = true;
    engine::Ref<Popup_Shop> self(this);
    Bind(button_package1, self, &Popup_Shop::BuyPackage, 1);
    Bind(button_package2, self, &Popup_Shop::BuyPackage, 2);
    // The numbers 1 to 3 are the ShopTabType values Daily, Piece and Money.
    for (int tab = 1; tab <= 3; ++tab)
        shopDataTabList[static_cast<ShopTabType>(tab)] = ShopProducts::TabRows(tab);
    Bind(button_dailyReset, self, &Popup_Shop::OnClick_DailyReset);
    for (int i = 0; i < 2; ++i) Bind(button_piece[static_cast<std::size_t>(i)], self, &Popup_Shop::BuyPiece, i);
    Bind(button_pieceRate, self, &Popup_Shop::OpenRateGuide);
    for (int i = 0; i < 3; ++i) Bind(button_eventPiece[static_cast<std::size_t>(i)], self, &Popup_Shop::BuyEventPiece, i);
    // Entry 0 of the gold and gem buttons is the free offer by video; entries 1 and 2 are the ones
    // sold.
    Bind(button_gold[0], self, &Popup_Shop::OnClick_FreeGold);
    Bind(button_gem[0], self, &Popup_Shop::OnClick_FreeGem);
    for (int i = 1; i < 3; ++i) {
        Bind(button_gold[static_cast<std::size_t>(i)], self, &Popup_Shop::BuyGold, i);
        Bind(button_gem[static_cast<std::size_t>(i)], self, &Popup_Shop::BuyGem, i);
    }
}

void Popup_Shop::OpenPopup() {
    PopupBase::OpenPopup();
    // Either flag could be left from an earlier opening. A delay still set would keep the video
    // buttons dead, and a reset click still set would roll the daily slots again.
    _adsButtonDelay = false;
    _isAdsResetButtonClick = false;
    // The store's prices, each opening: the store may have started after the page was built.
    if (IAPController* iap = IAPController::instance.Get()) {
        for (auto& text : text_package1Price) ShopSetText(text, iap->GetProductPrice(ShopProducts::Package1_InappCode));
        ShopSetText(text_package2Price, iap->GetProductPrice(ShopProducts::Package2_InappCode));
        for (std::size_t i = 1; i < 3; ++i) ShopSetText(text_gemPrice[i], iap->GetProductPrice(ShopProducts::Gem_InappCode[i]));
    }
    PackageInit();
    DailyStoreInit();
    PieceInit();
    Money_GoldInit();
    const std::string limit = TextFormat::Fill(Text(E_LocalizeKey::GemLimit), {ConstValue::SHOP_ADS_DAYLIMIT});
    ShopSetText(goldAds.text_limit, limit);
    ShopSetText(gemAds.text_limit, limit);
}

void Popup_Shop::ClosePopup(bool bEscape, Action callback, bool save) {
    // The routines draw on this page, so they end before the base class closes it.
    StopAll();
    PopupBase::ClosePopup(bEscape, std::move(callback), save);
}

// Covers a page that is disabled without ClosePopup. If both run, the second pass meets only empty
// ids.
void Popup_Shop::OnDisable() { StopAll(); }

void Popup_Shop::StopAll() {
    for (engine::RoutineId* id : {&_coDailyResetTime, &_coDailyAdsResetTime, &_coGoldAdsResetTime, &_coGemAdsResetTime,
                                  &_coPieceEvent}) {
        StopRoutine(*id);
        *id = {};
    }
}

// ---- countdowns ----

engine::RoutineId Popup_Shop::Countdown(engine::RoutineId& slot, engine::Ref<engine::Text> text,
                                        const std::int64_t* until, std::string prefix, std::function<void()> done) {
    // A slot holds one countdown at a time. Stopping the old one first lets a section refresh run
    // as often as needed without several routines writing to the same text.
    StopRoutine(slot);
    slot = {};
    // Nothing is started on an inactive page; the slot stays empty until a later refresh calls
    // this again.
    if (!Owner().ActiveInHierarchy()) return slot;
    slot = StartRoutine(CoCountdown(&slot, std::move(text), until, std::move(prefix), std::move(done)));
    return slot;
}

// Writes the time left into the text once a frame until the deadline is reached. The deadline is
// read through the pointer each time round, so a changed record is followed without a restart.
engine::Routine Popup_Shop::CoCountdown(engine::RoutineId* slot, engine::Ref<engine::Text> text, const std::int64_t* until, std::string prefix,
                                        std::function<void()> done) {
    // `until` is a field of the shop record, which lives while this page does.
    for (;;) {
        const std::int64_t left = *until - Now();
        if (left <= 0) break;
        if (text) text->SetText(prefix + Utils::GetTimeText(CustomUtils::TimeSpan{left}, 3));
        co_await engine::NextFrame{};
    }
    // The slot is free before `done` runs, so that `done` may start the next countdown in it.
    *slot = {};
    if (done) done();
}

// ---- packages ----

void Popup_Shop::PackageInit() {
    // Entry 0 of each sprite pair is the Korean picture, and entry 1 serves all other languages.
    const std::size_t lang = Utils::GetLanguageKey() == E_LanguageKey::eKor ? 0 : 1;
    auto picture = [](const engine::Ref<engine::Image>& image, const std::string& sprite) {
        // A sprite missing from the atlas leaves the present picture in place.
        if (image)
            if (auto found = Utils::GetImageInAtlas("CommonUIAtlas", sprite)) image->SetSprite(*found);
    };
    picture(image_package1Text, sprite_PackageTextImg1[lang]);
    picture(image_package2Text, sprite_PackageTextImg2[lang]);
    picture(image_packageTag, sprite_PackageTextImgTag[lang]);
    ShopData* shop = SaveData::shopData.get();
    if (!shop) return;
    // A bought package whose time has passed is renewed here, on a refresh, as this page runs no
    // timer for it. It has to come before the lines below, which read bPackage1_Buy to choose
    // between the button and the bought state.
    if (shop->bPackage1_Buy && shop->package1_resetTime < Now()) {
        shop->SetPackageResetTime();
        shop->bShopdataChanged = true;
    }
    if (button_package1) button_package1->Owner().SetActive(!shop->bPackage1_Buy);
    Utils::SetShown(goPackage1Bought.Get(), shop->bPackage1_Buy);
    // The second package is shown until the record holds its product code. Since hiding it changes
    // the height of the page, Layout has to follow.
    Utils::SetShown(goPackage2.Get(), shop->Package2_BuyCode != ShopProducts::Package2_InappCode);
    Layout();
}

// Hidden sections and those about to be destroyed take no room, so this must run again whenever a
// section is shown or hidden. With heights 100 and 200, y starts at -16 and the first centre is at
// -66; y then becomes -132 and the second centre is at -232. y ends at -348, which makes the
// content 348 high.
void Popup_Shop::Layout() {
    if (!rtf) return;
    constexpr float kGap = 16;
    float y = -kGap;
    for (std::size_t i = 0; i < rtf->ChildCount(); ++i) {
        engine::SceneObject* section = rtf->Child(i);
        if (!section->ActiveSelf() || section->IsPendingDestroy()) continue;
        const float h = section->GetTransform().Size().y;
        section->GetTransform().SetLocalPosition({0, y - h / 2, 0});
        y -= h + kGap;
    }
    engine::Transform& t = rtf->GetTransform();
    t.SetSize({t.Size().x, -y});
}

void Popup_Shop::BuyPackage(int package) {
    IAPController* iap = IAPController::instance.Get();
    if (!iap) return;
    // Any number other than 1 selects the second package.
    const std::string code = package == 1 ? ShopProducts::Package1_InappCode : ShopProducts::Package2_InappCode;
    engine::Ref<Popup_Shop> self(this);
    // The grant does not depend on the page: once the store calls back, the goods are given even
    // if the page is gone, and only the redraw needs it.
    iap->BuyItem(code, [self, code] {
        ShopProducts::Grant(code);
        if (self) self->PackageInit();
    });
}

// ---- daily sale ----

int Popup_Shop::GetDailyStoreItemIndex(int position) {
    // Positions count from 1 here, so DailyStoreInit passes i + 1. Without a daily tab the result
    // is -1, which the caller looks up among the rows like any other index.
    auto it = shopDataTabList.find(ShopTabType::Daily);
    if (it == shopDataTabList.end()) return -1;
    return DailySaleDraw::PickIndex(it->second, position, engine::Random::Shared());
}

// Fills the three slots, draws them and restarts both daily countdowns. A slot is rolled when it
// holds no product, after a reset by video, or when the daily time has passed; otherwise it keeps
// its product, amount and bought mark.
void Popup_Shop::DailyStoreInit() {
    ShopData* shop = SaveData::shopData.get();
    if (!shop) return;
    // Decided once for all slots, and the reset time is renewed only after the loop, so the three
    // slots are treated alike.
    const bool renewAll = shop->shopResetTime < Now();
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (shop->shopDailyIndex[k] < 1 || _isAdsResetButtonClick || renewAll) {
            // The old product and its bought mark go first. If no row is found, the index stays 0
            // and the slot is tried again on the next call.
            shop->shopDailyIndex[k] = shop->shopDailyPieceIndex[k] = shop->shopDailyCount[k] = shop->shopDailyBuy[k] = 0;
            const int index = GetDailyStoreItemIndex(i + 1);
            const StoreData* row = nullptr;
            // Should two rows share an index, the later one is taken.
            for (const StoreData& r : shopDataTabList[ShopTabType::Daily])
                if (r.index == index) row = &r;
            if (row) {
                shop->shopDailyIndex[k] = index;
                const auto type = static_cast<SALE>(row->saleType);
                // For PIECE the kind is drawn now and stored, so the slot shows and sells the same
                // kind until it is rolled again. RANDOM_PIECE stores the row's piece type itself.
                if (type == SALE::PIECE) shop->shopDailyPieceIndex[k] = Utils::GetRandomPieceIndex(row->pieceType);
                if (type == SALE::RANDOM_PIECE) shop->shopDailyPieceIndex[k] = row->pieceType;
                shop->shopDailyCount[k] = DailySaleDraw::Amount(*row, engine::Random::Shared());
            } else {
                Utils::LogError("Popup_Shop: the store table has no daily row for slot " + std::to_string(i + 1));
            }
            shop->bShopdataChanged = true;
        }
        // Runs for kept slots too, and only after the record is filled, because the item reads its
        // product, amount and bought mark from there.
        if (dailyitem[k]) dailyitem[k]->Init(i);
    }
    // Cleared after the loop, as every slot has to see it. Left set, it would roll all three again
    // on the next refresh.
    _isAdsResetButtonClick = false;
    if (renewAll) shop->SetShopResetTime();
    engine::Ref<Popup_Shop> self(this);
    // When the daily time runs out, this same method runs again, rolls the slots and starts the
    // next countdown, so an open page renews itself.
    Countdown(_coDailyResetTime, text_dailyClear, &shop->shopResetTime, Text(E_LocalizeKey::ShopClear) + " ", [self] {
        if (self) self->DailyStoreInit();
    });
    AdsResetButtonUpdate();
    Countdown(_coDailyAdsResetTime, text_dailyResetTime, &shop->shopAdsResetTime, "", [self] {
        if (self) self->AdsResetButtonUpdate();
    });
}

void Popup_Shop::AdsResetButtonUpdate() {
    const ShopData* shop = SaveData::shopData.get();
    const bool ready = shop && shop->shopAdsResetTime < Now();
    if (button_dailyReset) button_dailyReset->Owner().SetActive(ready);
    Utils::SetShown(goDailyResetOff.Get(), !ready);
}

void Popup_Shop::OnClick_DailyReset() {
    const ShopData* shop = SaveData::shopData.get();
    if (_adsButtonDelay || !shop || shop->shopAdsResetTime >= Now()) return;
    engine::Ref<Popup_Shop> self(this);
    ShowRewardedAd([self] {
        // The video ends later than the press, so both the page and the shop record are looked up
        // again instead of using the pointer from above.
        if (!self || !SaveData::shopData) return;
        // The flag makes DailyStoreInit roll all three slots, even unsold ones. SetShopAdsTime
        // runs before it, because the reset button and its countdown are redrawn there from the
        // record.
        self->_isAdsResetButtonClick = true;
        SaveData::shopData->SetShopAdsTime();
        self->DailyStoreInit();
    });
}

void Popup_Shop::ShowRewardedAd(std::function<void()> earned) {
    // One lock serves the daily reset, the free gold and the free gems, so a second video cannot
    // be asked for while one is pending. Any result releases it, but earned runs only on
    // REWARD_SUC, and results other than that and LOAD_FAIL end without a message.
    _adsButtonDelay = true;
    engine::Ref<Popup_Shop> self(this);
    AdMobController::Instance()->ShowRewardedAd([self, earned](ConstValue::ADS_RETURN_TYPE result) {
        if (!self) return;
        self->_adsButtonDelay = false;
        if (result == ConstValue::ADS_RETURN_TYPE::LOAD_FAIL)
            AdMobController::Instance()->ShowErrorPopup({});
        else if (result == ConstValue::ADS_RETURN_TYPE::REWARD_SUC)
            earned();
    });
}

// ---- piece boxes and the piece event ----

void Popup_Shop::PieceInit() {
    const std::string box = Text(E_LocalizeKey::box);
    const std::string piece = Text(E_LocalizeKey::piece);
    for (std::size_t i = 0; i < 2; ++i) {
        const StoreData* row = Row(ShopTabType::Piece, i);
        ShopSetText(text_piecePrice[i], row ? Utils::GetCommaFormat(row->price) : "");
        // The second box counts as three: if PIECE_PER_BOX were 10, the labels would say 10 and 30
        // pieces.
        const int pieces = ConstValue::PIECE_PER_BOX * (i == 0 ? 1 : 3);
        ShopSetText(text_pieceName[i],
                TextFormat::Fill(i == 0 ? "1{0}\n{1}{2}" : "3{0}\n{1}{2}", {box, std::to_string(pieces), piece}));
    }
    UI_PieceEventTimeCheck();
}

void Popup_Shop::BuyPiece(int index) {
    const StoreData* row = Row(ShopTabType::Piece, static_cast<std::size_t>(index));
    BaseData* base = SaveData::baseData.get();
    if (!row || !base) return;
    // The price goes in as a negative change, so a price of 50 calls SetGem(-50). A false result
    // ends the purchase before anything is handed out.
    if (!base->SetGem(-static_cast<int>(row->price))) return LackOfMoney();
    Utils::BuyItem(Title(), Desc(), SALE::RANDOM_PIECE, row->valueMax, row->pieceType);
}

engine::Routine Popup_Shop::CoPieceEventReCheck(double seconds) {
    co_await engine::RealSeconds{seconds};
    // The id is cleared first because UI_PieceEventTimeCheck stops whatever _coPieceEvent names,
    // which would be the routine now running it.
    _coPieceEvent = {};
    UI_PieceEventTimeCheck();
}

// Reads the event flag again, plans the next check and draws the event section or takes it away.
// It also runs after each event purchase, and the planned check is replaced, not added to.
void Popup_Shop::UI_PieceEventTimeCheck() {
    ShopSetText(text_eventDuration, "");
    StopRoutine(_coPieceEvent);
    _coPieceEvent = {};
    ShopData* shop = SaveData::shopData.get();
    std::optional<PieceEvent> event = ReadPieceEvent();
    // Starts as closed, so a missing event takes the same path below as one outside its period.
    _isUIOpen = false;
    if (event) {
        const std::int64_t now = Now();
        const std::int64_t toStart = event->period.startTicks - now;
        const std::int64_t toEnd = event->period.endTicks - now;
        // Without a value there is nothing left to wait for, and no routine is started.
        if (std::optional<double> wait = EventPeriod::NextCheckSeconds(toStart, toEnd))
            if (Owner().ActiveInHierarchy()) _coPieceEvent = StartRoutine(CoPieceEventReCheck(*wait));
        // With a start of 100 and an end of 200, the event is open from 101 up to and including
        // 200.
        _isUIOpen = toStart < 0 && toEnd >= 0;
        const EventPeriod::Date& s = event->period.start;
        const EventPeriod::Date& e = event->period.end;
        ShopSetText(text_eventDuration, TextFormat::Fill(Text(E_LocalizeKey::pieceeventduration), {s.month, s.day, e.month, e.day}));
        _EventPieceIndex = event->kinds;
    }
    if (!shop) return;
    if (!_isUIOpen) {
        for (int n = 0; n < 3; ++n) {
            // Compared before the reset below, so that the record is marked as changed only if
            // something in it really differs. Restoring -1 and the full count lets a later event
            // start fresh, even with the same kinds.
            if (EventIndex(*shop, n) != -1 || EventRemain(*shop, n) != ConstValue::SHOP_ADS_DAYLIMIT)
                shop->bShopdataChanged = true;
            EventIndex(*shop, n) = -1;
            EventRemain(*shop, n) = ConstValue::SHOP_ADS_DAYLIMIT;
        }
        Utils::SetShown(goEventPiece.Get(), false);
        Layout();
        return;
    }
    const DataTable* tables = TableController::instance ? TableController::instance->dataTable.get() : nullptr;
    // The stored index says which kind the remaining count belongs to. It stays -1 until the first
    // purchase writes the kind, so up to then every check comes through here and leaves the count
    // full.
    for (int n = 0; n < 3; ++n) {
        const int kind = _EventPieceIndex[static_cast<std::size_t>(n)];
        if (EventIndex(*shop, n) != kind) {
            // A new event (or other kinds): its boxes are counted afresh.
            EventIndex(*shop, n) = -1;
            EventRemain(*shop, n) = ConstValue::SHOP_ADS_DAYLIMIT;
            shop->bShopdataChanged = true;
        }
    }
    for (int n = 0; n < 3; ++n) {
        const auto k = static_cast<std::size_t>(n);
        const int kind = _EventPieceIndex[k];
        if (image_eventPiece[k])
            if (auto found = Utils::GetImageInAtlas("CommonUIAtlas", TextFormat::Fill("common_icon_store_box(2){0}", {kind})))
                image_eventPiece[k]->SetSprite(*found);
        const std::string name = tables ? tables->GetText(TextFormat::Fill("Shop_name_{0}", {kind})) : "";
        const std::string limit = tables ? tables->GetText(std::string_view("eventpiecelimit")) : "";
        const int left = EventRemain(*shop, n);
        ShopSetText(text_eventPieceName[k], name + " " + Text(E_LocalizeKey::box) + "\n" +
                                            TextFormat::Fill(limit, {ConstValue::SHOP_ADS_DAYLIMIT, left,
                                                                     ConstValue::SHOP_ADS_DAYLIMIT}));
        // The first two rows of the Piece tab are the ordinary boxes, so the event's boxes use
        // rows 2 to 4.
        const StoreData* row = Row(ShopTabType::Piece, k + 2);
        ShopSetText(text_eventPiecePrice[k], row ? Utils::GetCommaFormat(row->price) : "");
        if (button_eventPiece[k]) button_eventPiece[k]->Owner().SetActive(left > 0);
        Utils::SetShown(goEventPieceOff[k].Get(), left <= 0);
    }
    Utils::SetShown(goEventPiece.Get(), true);
    Layout();
}

void Popup_Shop::BuyEventPiece(int index) {
    std::optional<PieceEvent> event = ReadPieceEvent();
    ShopData* shop = SaveData::shopData.get();
    BaseData* base = SaveData::baseData.get();
    const StoreData* row = Row(ShopTabType::Piece, static_cast<std::size_t>(index) + 2);
    // The index needs its own test. A value of -1 turns into the largest size_t, and adding 2
    // wraps it round to 1, which is the row of an ordinary box.
    if (!event || !shop || !base || !row || index < 0 || index > 2) return;
    const std::int64_t now = Now();
    // Sold out, or the event ended while the page stayed open: nothing is sold.
    if (EventRemain(*shop, index) <= 0 || event->period.startTicks > now || event->period.endTicks < now) {
        // Redraws the section so that it matches the state that refused the sale.
        UI_PieceEventTimeCheck();
        return;
    }
    const int kind = event->kinds[static_cast<std::size_t>(index)];
    if (!base->SetGem(-static_cast<int>(row->price))) return LackOfMoney();
    Utils::BuyItem(Title(), Desc(), SALE::RANDOM_PIECE, row->valueMax, row->pieceType, kind, 3);
    // Count and kind belong together. With a limit of 3 and kind 7, the first sale stores 2 and 7.
    // Without the 7, the refresh below would find a mismatch and put the count back to 3.
    EventRemain(*shop, index) -= 1;
    EventIndex(*shop, index) = kind;
    shop->bShopdataChanged = true;
    UI_PieceEventTimeCheck();
}

void Popup_Shop::OpenRateGuide() {
    PopupController* popups = PopupController::instance.Get();
    const StoreData* row = Row(ShopTabType::Piece, 0);
    if (!popups || !row) return;
    popups->ChanageBlockLastSibling(nullptr);
    auto* rate = popups->GetPopup<Popup_PieceRate>(E_POPUP::PieceRate);
    if (!rate) return;
    rate->OpenPopup();
    // The rates shown are those for the piece type of the first box row.
    rate->Init(row->pieceType);
}

// ---- gold and gems ----

void Popup_Shop::Money_GoldInit() {
    for (std::size_t i = 0; i < 3; ++i) {
        const StoreData* gold = Row(ShopTabType::Money, i);
        // The Money tab lists three gold rows and then three gem rows, so i = 1 reads rows 1 and
        // 4. Gem prices are missing here because OpenPopup takes them from the store.
        const StoreData* gem = Row(ShopTabType::Money, i + 3);
        ShopSetText(text_goldCount[i], gold ? Utils::GetCommaFormat(gold->valueMax) : "");
        if (i > 0) ShopSetText(text_goldPrice[i], gold ? Utils::GetCommaFormat(gold->price) : "");
        ShopSetText(text_gemCount[i], gem ? Utils::GetCommaFormat(gem->valueMax) : "");
    }
    StopRoutine(_coGoldAdsResetTime);
    StopRoutine(_coGemAdsResetTime);
    _coGoldAdsResetTime = _coGemAdsResetTime = {};
    if (ShopData* shop = SaveData::shopData.get()) {
        shop->UpdateGoldShopResetTime();
        shop->UpdateGemShopResetTime();
    }
    UpdateGoldAdsButton();
    UpdateAdsButton();
}

void Popup_Shop::BuyGold(int index) {
    const StoreData* row = Row(ShopTabType::Money, static_cast<std::size_t>(index));
    BaseData* base = SaveData::baseData.get();
    if (!row || !base) return;
    // The free offer also comes through here with index 0, so it costs whatever the first gold row
    // holds as its price; that has to stay 0 for the offer to be free.
    if (!base->SetGem(-static_cast<int>(row->price))) return LackOfMoney();
    Utils::BuyItem(Title(), Desc(), SALE::GOLD, row->valueMax, 0);
}

void Popup_Shop::BuyGem(int index) {
    IAPController* iap = IAPController::instance.Get();
    // Index 0 is the free offer, which has no store product to buy, so only 1 and 2 pass.
    if (!iap || index < 1 || index > 2) return;
    const std::string code = ShopProducts::Gem_InappCode[static_cast<std::size_t>(index)];
    // The callback captures just the code, so the gems are granted whether or not the page still
    // exists.
    iap->BuyItem(code, [code] { ShopProducts::Grant(code); });
}

void Popup_Shop::OnClick_FreeGold() {
    const ShopData* shop = SaveData::shopData.get();
    // The press time is kept for the callback, because the wait counts from the press and not from
    // the end of the video. With a limit of 15 minutes, a press at 12:00 opens the next offer at
    // 12:15, even if the video ended at 12:01.
    const std::int64_t press = Now();
    if (!shop || _adsButtonDelay || shop->shopGoldAdsRemainCount <= 0 || press < shop->shopGoldAdsRemainTime) return;
    engine::Ref<Popup_Shop> self(this);
    ShowRewardedAd([self, press] {
        if (!self || !SaveData::shopData) return;
        self->BuyGold(0);
        SaveData::shopData->SetGoldShopAdsTime(press + ConstValue::SHOP_ADS_TIMELIMIT * TimeTicks::kPerMinute);
        self->UpdateGoldAdsButton();
    });
}

void Popup_Shop::OnClick_FreeGem() {
    const ShopData* shop = SaveData::shopData.get();
    const std::int64_t press = Now();
    if (!shop || _adsButtonDelay || shop->shopGemAdsRemainCount <= 0 || press < shop->shopGemAdsRemainTime) return;
    engine::Ref<Popup_Shop> self(this);
    ShowRewardedAd([self, press] {
        if (!self || !SaveData::shopData) return;
        // Row 3 is the first gem row. It is handed out directly, as BuyGem goes through the store
        // and refuses index 0.
        if (const StoreData* row = self->Row(ShopTabType::Money, 3))
            Utils::BuyItem(Title(), Desc(), SALE::GEM, row->valueMax, 0);
        SaveData::shopData->SetGemShopAdsTime(press + ConstValue::SHOP_ADS_TIMELIMIT * TimeTicks::kPerMinute);
        self->UpdateAdsButton();
    });
}

void Popup_Shop::UpdateGoldAdsButton() { UpdateOffer(true); }

void Popup_Shop::UpdateAdsButton() { UpdateOffer(false); }

// Draws one free offer in one of three states. Ready shows the button; with videos left but the
// wait still running, it counts down to the next one; with none left, it hides the count and
// counts down to the reset.
void Popup_Shop::UpdateOffer(bool gold) {
    ShopData* shop = SaveData::shopData.get();
    engine::RoutineId& slot = gold ? _coGoldAdsResetTime : _coGemAdsResetTime;
    StopRoutine(slot);
    slot = {};
    if (!shop) return;
    // The record is brought up to date before the count and times are read from it.
    gold ? shop->UpdateGoldShopResetTime() : shop->UpdateGemShopResetTime();
    const AdsOffer& offer = gold ? goldAds : gemAds;
    const int left = gold ? shop->shopGoldAdsRemainCount : shop->shopGemAdsRemainCount;
    // Pointers are taken, not values, because the countdown reads the deadline anew each frame.
    const std::int64_t* next = gold ? &shop->shopGoldAdsRemainTime : &shop->shopGemAdsRemainTime;
    const std::int64_t* reset = gold ? &shop->shopGoldAdsResetTime : &shop->shopGemAdsResetTime;
    ShopSetText(offer.text_count, std::to_string(std::max(left, 0)));
    engine::Ref<Popup_Shop> self(this);
    // Runs when the countdown ends and judges the state afresh, so a wait turns into a ready
    // button without the page being reopened.
    auto again = [self, gold] {
        if (self) self->UpdateOffer(gold);
    };
    const bool ready = left > 0 && *next <= Now();
    if (offer.freeButton) offer.freeButton->Owner().SetActive(ready);
    Utils::SetShown(offer.offState.Get(), !ready);
    if (offer.text_count) offer.text_count->Owner().SetActive(left > 0);
    if (ready) return;
    Countdown(slot, offer.text_time, left > 0 ? next : reset, "", again);
}
