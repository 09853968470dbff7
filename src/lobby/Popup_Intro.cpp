/*
 * Steps through a list of pictures with captions: Next moves _curPage, and UpdatePage redraws
 * everything from it.
 */
#include "lobby/Popup_Intro.h"

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "ui/CommonButton.h"

void Popup_Intro::InitUI() {
    if (!_isInit) {
        _isInit = true;
        if (next) next->InitButton([this] { Next(); });
    }
    _curPage = 0;
    UpdatePage();
}

void Popup_Intro::OpenPopup() {
    PopupBase::OpenPopup();
    // A popup closed by its last press still has _curPage equal to page.size(), so each opening
    // starts again from 0.
    _curPage = 0;
    UpdatePage();
}

void Popup_Intro::Next() {
    ++_curPage;
    // With three pages the presses give 1, 2 and then 3, which closes the popup.
    if (_curPage >= static_cast<int>(page.size())) {
        ClosePopup(false, {}, true);
        return;
    }
    UpdatePage();
}

void Popup_Intro::UpdatePage() {
    for (std::size_t i = 0; i < page.size(); ++i)
        if (page[i]) page[i]->SetActive(static_cast<int>(i) == _curPage);
    TableController* tables = TableController::instance.Get();
    if (!text_caption || !tables || !tables->dataTable) return;
    // Fewer keys than pictures is allowed: a page without a key gets an empty caption.
    const bool has = _curPage >= 0 && _curPage < static_cast<int>(captionKeys.size());
    text_caption->SetText(has ? tables->dataTable->GetText(captionKeys[static_cast<std::size_t>(_curPage)]) : "");
}
