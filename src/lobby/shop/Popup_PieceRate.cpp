/*
 * Fills the popup with one text block per rate and closes it on its button. InitUI wires that
 * button once, however often it runs. Init rebuilds the whole text for the index it is given, so
 * it can be called again for another one.
 */
#include "lobby/shop/Popup_PieceRate.h"

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/TextFormat.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

void Popup_PieceRate::InitUI() {
    if (_isInit) return;
    _isInit = true;
    engine::Ref<Popup_PieceRate> self(this);
    if (close)
        close->InitButton([self] {
            if (self) self->ClosePopup(false, {}, true);
        });
}

void Popup_PieceRate::ClosePopup(bool bEscape, Action callback, bool save) {
    PopupBase::ClosePopup(bEscape, std::move(callback), save);
    LowerBlock();
}

void Popup_PieceRate::Init(int index) {
    DataTable* tables = TableController::instance ? TableController::instance->dataTable.get() : nullptr;
    if (!tables) return;
    // This call has to come before the loop, which reads the rate list and the kinds by rate from
    // the same tables object.
    tables->SetPieceRandom(index);
    std::string text;
    for (int rate : tables->list_PieceRandomRewardRateKey) {
        if (!text.empty()) text += "\n\n";
        text += TextFormat::Fill(Utils::GetLocalizeValue(E_LocalizeKey::rateinfo), {rate}) + "\n";
        std::string names;
        // Each listed rate is looked up here with at(), so list and map must agree.
        for (int kind : tables->dic_PieceRandomRewardRate.at(rate)) {
            if (!names.empty()) names += ", ";
            names += tables->GetText(TextFormat::Fill("Shop_name_{0}", {kind}));
        }
        text += names;
    }
    if (text_info) text_info->SetText(text);
}
