/*
 * Sets the guide text each time InitUI runs but wires the close button only once; closing runs the
 * base close before the popup controller is asked to move the block, and passes false for saving
 * whatever the caller gave.
 */
#include "lobby/Popup_RankingGuide.h"

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/ui/Text.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"

void Popup_RankingGuide::InitUI() {
    if (!_isInit) {
        _isInit = true;
        if (close) close->InitButton([this] { ClosePopup(false, {}, false); });
    }
    TableController* tables = TableController::instance.Get();
    if (text_desc && tables && tables->dataTable) text_desc->SetText(tables->dataTable->GetText("rankingGuideDesc"));
}

void Popup_RankingGuide::ClosePopup(bool bEscape, Action callback, bool) {
    PopupBase::ClosePopup(bEscape, std::move(callback), false);
    if (PopupController* popups = PopupController::instance.Get()) popups->ChangeBlockBeforeSibling();
}
