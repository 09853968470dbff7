/*
 * Pages through the guide, with the arrows, the category buttons and opening all going through
 * SetPage. That method stores the page and then brings the page objects, counter, category buttons
 * and texts into line with it.
 */
#include "lobby/Popup_Tutorial.h"

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/TextFormat.h"

void Popup_Tutorial::InitUI() {
    if (!_isInit) {
        _isInit = true;
        if (close) close->InitButton([this] { ClosePopup(false, {}, true); });
        if (pageL) pageL->InitButton([this] { SetPage(_Page - 1); });
        if (pageR) pageR->InitButton([this] { SetPage(_Page + 1); });
        // Each category starts where the one before it ends, so the buttons lead to pages 0, 4 and
        // 11.
        if (WorldPage) WorldPage->InitButton([this] { SetPage(0); });
        if (IngamePage) IngamePage->InitButton([this] { SetPage(WorldPage_MAX); });
        if (InvenPage) InvenPage->InitButton([this] { SetPage(IngamePage_MAX); });
    }
    SetPage(0);
}

void Popup_Tutorial::OpenPopup() {
    PopupBase::OpenPopup();
    SetPage(0);
}

void Popup_Tutorial::SetPage(int page) {
    // Lets the arrows ask for _Page - 1 or _Page + 1 unchecked: on page 0 or 14 the press does
    // nothing.
    if (page < 0 || page >= Page_MAX) return;
    _Page = page;
    int pages = 0;
    for (std::size_t i = 0; i < goPage.size(); ++i) {
        if (!goPage[i]) continue;
        // Counts only the page objects that are set, so the total shown can be lower than
        // Page_MAX.
        ++pages;
        goPage[i]->SetActive(static_cast<int>(i) == page);
    }
    if (text_Page) text_Page->SetText(TextFormat::Fill("{0} / {1}", {page + 1, pages}));
    if (WorldPage) WorldPage->SetOnOff(page < WorldPage_MAX, true);
    if (IngamePage) IngamePage->SetOnOff(page >= WorldPage_MAX && page < IngamePage_MAX, true);
    if (InvenPage) InvenPage->SetOnOff(page >= IngamePage_MAX, true);
    TableController* tables = TableController::instance.Get();
    if (!tables || !tables->dataTable) return;
    // Text keys count from one: page 0 reads guideTitle1 and guideDesc1.
    if (text_subTitle) text_subTitle->SetText(tables->dataTable->GetText(TextFormat::Fill("guideTitle{0}", {page + 1})));
    if (text_desc) text_desc->SetText(tables->dataTable->GetText(TextFormat::Fill("guideDesc{0}", {page + 1})));
}

void Popup_Tutorial::ClosePopup(bool bEscape, Action callback, bool save) {
    LowerBlock();
    PopupBase::ClosePopup(bEscape, std::move(callback), save);
}
