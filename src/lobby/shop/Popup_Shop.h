#pragma once
// The lobby's shop page: the weekly and the one-time package (real money), the daily sale of three
// slots (renewed at server midnight, re-rolled by a rewarded video every 12 hours), piece boxes and
// the server's piece event, gold for gems, gems for money, and a free gold and a free gem offer by
// video (3 a day, 15 minutes apart). Every time rule reads the server clock.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "data/StoreData.h"
#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}
class ShopDailySaleItem;

class Popup_Shop : public PopupBase {
public:
    enum class ShopTabType { none = 0, Daily = 1, Piece = 2, Money = 3 };

    // One free-offer section (gold or gems): its buttons, the off state and its texts.
    struct AdsOffer {
        engine::Ref<CustomUI::CommonButton> freeButton;
        engine::Ref<engine::SceneObject> offState;
        engine::Ref<engine::Text> text_time;
        engine::Ref<engine::Text> text_count;
        engine::Ref<engine::Text> text_limit;
    };

    // Set by the template.
    engine::Ref<engine::SceneObject> goPackage1;
    engine::Ref<engine::SceneObject> goPackage2;
    engine::Ref<engine::Image> image_package1Text;
    engine::Ref<engine::Image> image_package2Text;
    engine::Ref<engine::Image> image_packageTag;
    std::array<std::string, 2> sprite_PackageTextImg1;
    std::array<std::string, 2> sprite_PackageTextImg2;
    std::array<std::string, 2> sprite_PackageTextImgTag;
    engine::Ref<CustomUI::CommonButton> button_package1;
    engine::Ref<engine::SceneObject> goPackage1Bought;
    std::array<engine::Ref<engine::Text>, 2> text_package1Price;
    engine::Ref<CustomUI::CommonButton> button_package2;
    engine::Ref<engine::Text> text_package2Price;

    std::array<engine::Ref<ShopDailySaleItem>, 3> dailyitem;
    engine::Ref<engine::Text> text_dailyClear;
    engine::Ref<CustomUI::CommonButton> button_dailyReset;
    engine::Ref<engine::SceneObject> goDailyResetOff;
    engine::Ref<engine::Text> text_dailyResetTime;

    std::array<engine::Ref<engine::Text>, 2> text_pieceName;
    std::array<engine::Ref<engine::Text>, 2> text_piecePrice;
    std::array<engine::Ref<CustomUI::CommonButton>, 2> button_piece;
    engine::Ref<CustomUI::CommonButton> button_pieceRate;
    engine::Ref<engine::SceneObject> goEventPiece;
    engine::Ref<engine::Text> text_eventDuration;
    std::array<engine::Ref<engine::Image>, 3> image_eventPiece;
    std::array<engine::Ref<engine::Text>, 3> text_eventPieceName;
    std::array<engine::Ref<engine::Text>, 3> text_eventPiecePrice;
    std::array<engine::Ref<CustomUI::CommonButton>, 3> button_eventPiece;
    std::array<engine::Ref<engine::SceneObject>, 3> goEventPieceOff;

    std::array<engine::Ref<engine::Text>, 3> text_goldCount;
    std::array<engine::Ref<engine::Text>, 3> text_goldPrice;  // entry 0 unused: the free offer
    std::array<engine::Ref<CustomUI::CommonButton>, 3> button_gold;
    AdsOffer goldAds;
    std::array<engine::Ref<engine::Text>, 3> text_gemCount;
    std::array<engine::Ref<engine::Text>, 3> text_gemPrice;  // entry 0 unused: the free offer
    std::array<engine::Ref<CustomUI::CommonButton>, 3> button_gem;
    AdsOffer gemAds;
    engine::Ref<engine::SceneObject> rtf;

    void InitUI() override;
    void OpenPopup() override;
    void ClosePopup(bool bEscape, Action callback, bool save) override;

    void OpenRateGuide();
    void BuyPiece(int index);
    void BuyEventPiece(int index);
    void BuyGold(int index);
    void BuyGem(int index);
    void BuyPackage(int package);
    void OnClick_DailyReset();
    void OnClick_FreeGold();
    void OnClick_FreeGem();

    void PackageInit();
    void DailyStoreInit();
    void PieceInit();
    void Money_GoldInit();
    int GetDailyStoreItemIndex(int position);
    void AdsResetButtonUpdate();
    void UI_PieceEventTimeCheck();
    void UpdateGoldAdsButton();
    void UpdateAdsButton();

    // The event's three tank kinds while the piece event runs.
    bool PieceEventRunning() const { return _isUIOpen; }

protected:
    void OnDisable() override;

private:
    engine::Routine CoCountdown(engine::RoutineId* slot, engine::Ref<engine::Text> text, const std::int64_t* until, std::string prefix,
                                std::function<void()> done);
    engine::Routine CoPieceEventReCheck(double seconds);
    engine::RoutineId Countdown(engine::RoutineId& slot, engine::Ref<engine::Text> text, const std::int64_t* until,
                                std::string prefix, std::function<void()> done);
    void UpdateOffer(bool gold);
    void ShowRewardedAd(std::function<void()> earned);
    const StoreData* Row(ShopTabType tab, std::size_t position) const;
    void StopAll();
    // Stacks the page's shown sections from the top and sizes the scrolled content to them.
    void Layout();

    bool _isInit = false;
    std::map<ShopTabType, std::vector<StoreData>> shopDataTabList;
    engine::RoutineId _coDailyResetTime;
    engine::RoutineId _coDailyAdsResetTime;
    engine::RoutineId _coGoldAdsResetTime;
    engine::RoutineId _coGemAdsResetTime;
    engine::RoutineId _coPieceEvent;
    bool _isAdsResetButtonClick = false;
    std::array<int, 3> _EventPieceIndex{};
    bool _adsButtonDelay = false;
    bool _isUIOpen = false;
};
