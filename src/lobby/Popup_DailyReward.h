#pragma once
// The seven-day login gift: one slot per day showing what it gives and whether it was taken, is
// ready or counts down to the next server midnight. Claiming closes the popup (saving first) and
// then hands out today's gift through the common reward popup.
#include <vector>

#include "engine/Ref.h"
#include "ui/PopupBase.h"
#include "ui/RewardItem.h"

namespace CustomUI {
class CommonButton;
}
struct DailyLoginGiftData;
class DailyGiftSlot;

class Popup_DailyReward : public PopupBase {
public:
    // Set by the template: days 1 to 7.
    engine::Ref<CustomUI::CommonButton> close;
    std::vector<engine::Ref<DailyGiftSlot>> slot;

    void InitUI() override;
    // Fills the seven days afresh, each time the popup shows.
    void OpenPopup() override;
    // The claim button of the ready day.
    void Onclick_Claim();

    // Today's gift as it is handed out.
    static std::vector<RewardItem> ClaimList(const DailyLoginGiftData& row);
    // Hands out the next gift and starts the wait for the one after it; false, changing nothing,
    // while it is not due yet or has no row.
    static bool Claim();

private:
    bool _isInit = false;
};
