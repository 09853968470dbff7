#pragma once
// The lobby's permanent frame: the top bar (level, experience, fuel and its charge timer, gems,
// gold, info, settings, guide, daily gift, the chapter line) and the bottom bar's four tabs, whose
// popups open full screen. The frame sits among the popups on the popup canvas, in front of them
// while a tab popup is open and behind them otherwise.
#include <array>
#include <cstdint>
#include <optional>

#include "core/BaseController.h"
#include "engine/Ref.h"
#include "player/SubjectEvent.h"
#include "ui/E_POPUP.h"

namespace engine {
class SceneObject;
class Slider;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}
class NotiTimeCheck;
class PopupBase;

class WorldUIController : public BaseController {
public:
    enum class BottomType { eInven = 0, eWorld = 1, eShop = 2, eventmap = 3, max = 4 };

    static inline engine::Ref<WorldUIController> instance;

    // Set by the scene.
    engine::Ref<engine::SceneObject> goSubUI;
    engine::Ref<engine::SceneObject> goBack;
    engine::Ref<engine::SceneObject> goBottomUI;
    engine::Ref<CustomUI::CommonButton> button_info;
    engine::Ref<engine::SceneObject> go_fuel_ChargeTime;
    engine::Ref<engine::Text> text_fuel_CurFuel;
    engine::Ref<CustomUI::CommonButton> button_fuelShop;
    engine::Ref<engine::Text> text_gem_CurGem;
    engine::Ref<CustomUI::CommonButton> button_gemShop;
    engine::Ref<engine::Text> text_gold_CurGold;
    engine::Ref<CustomUI::CommonButton> button_goldShop;
    engine::Ref<CustomUI::CommonButton> button_setting;
    engine::Ref<CustomUI::CommonButton> button_guide;
    engine::Ref<CustomUI::CommonButton> button_dailygift;
    engine::Ref<engine::SceneObject> goDailyGiftNoti;
    engine::Ref<NotiTimeCheck> dailyGiftNoti;
    engine::Ref<engine::Text> text_curStageName;
    engine::Ref<engine::Text> text_curStage;
    engine::Ref<engine::Text> text_level;
    engine::Ref<engine::Slider> slider_exp;
    engine::Ref<engine::Text> text_exp;
    std::array<engine::Ref<engine::SceneObject>, 4> goBottomOn;
    std::array<engine::Ref<engine::SceneObject>, 4> goBottomOff;
    engine::Ref<CustomUI::CommonButton> shop;
    engine::Ref<CustomUI::CommonButton> inven;
    engine::Ref<CustomUI::CommonButton> world;
    engine::Ref<CustomUI::CommonButton> eventmap;

    void Init() override;
    void InitCache() override;

    void UpdateFuel(std::int64_t value);
    void UpdateGem(int value);
    void UpdateGold(std::int64_t value);
    void UpdateDailyGift();
    // Shows the gift marker now and watches for the time it becomes due.
    void WatchDailyGift();
    void UpdateChapterInfo(int curChapter);
    void OnButtonDown_FuelShop();
    void OnButtonDown_DailyGift();
    // Switches tabs; the open tab's popup closes first and the next opens once it has closed.
    void UpdateBottomButton(BottomType type);
    void UpdateBottomButton2(BottomType type);

    // Puts the frame above every popup (a tab page is open) or beneath them all.
    void PlaceInFront();
    void PlaceBehind();

    BottomType bottomType() const { return _bottomType; }
    PopupBase* TabPopup(BottomType type) const;
    // The page a tab opens; none for the world tab.
    static std::optional<E_POPUP> TabKind(BottomType type);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefreshLevel();
    static void OpenBlocked(int popupType);
    bool StageRewardOpen() const;

    engine::Ref<PopupBase> _popup_shop;
    engine::Ref<PopupBase> _popup_inven;
    engine::Ref<PopupBase> _popup_eventmap;
    BottomType _bottomType = BottomType::eWorld;
    SubscriptionId _subCharge, _subFuel, _subGem, _subGold;
};
