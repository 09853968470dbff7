/*
 * Installs two callbacks on the battle controller, one for the continue offer and one for the
 * finished battle. Each finds the battle and the popup when it runs, not when it is wired, so a
 * popup controller created after Wire is still found.
 */
#include "battle/popups/BattleEndPopups.h"

#include "battle/GameController.h"
#include "battle/popups/Popup_Continue.h"
#include "battle/popups/Popup_Result.h"
#include "ui/PopupController.h"

void BattleEndPopups::Wire(GameController& game) {
    game.Del_ContinueOffer = [] {
        GameController* battle = GameController::instance.Get();
        PopupController* popups = PopupController::instance.Get();
        auto* offer = popups ? popups->GetPopup<Popup_Continue>(E_POPUP::Continue) : nullptr;
        if (!offer) {
            // With no offer to show, nobody could answer, so the battle is told at once that it
            // was refused.
            if (battle) battle->OnEvent_RejectContinue();
            return;
        }
        offer->Del_Continue = [] {
            if (GameController::instance) GameController::instance->OnEvent_Continue();
        };
        offer->Del_Reject = [] {
            if (GameController::instance) GameController::instance->OnEvent_RejectContinue();
        };
        offer->OpenPopup();
    };
    game.Del_BattleFinished = [](bool) {
        GameController* battle = GameController::instance.Get();
        PopupController* popups = PopupController::instance.Get();
        auto* result = popups ? popups->GetPopup<Popup_Result>(E_POPUP::Result) : nullptr;
        // The flag passed in is ignored; success comes from the recorded result, which must be
        // filled in before this callback runs.
        if (!battle || !result) return;
        const GameController::BattleResult& r = battle->result();
        result->ShowResult(r.beforeLevel, r.beforeExp, r.getExp, r.wave, r.maxWave, r.totalGainGold, r.isSuccess);
        result->OpenPopup();
    };
}
