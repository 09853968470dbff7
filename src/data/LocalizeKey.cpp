#include "data/LocalizeKey.h"

#include "data/DataTable.h"
#include "data/LanguageSetting.h"
#include "data/TableController.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

void LocalizeKey::Awake() {
    if (!text) text = GetComponent<engine::Text>();
}

void LocalizeKey::OnEnable() {
    if (static_cast<int>(_lanKey) != LanguageSetting::StoredValue()) isSetText = false;
}

void LocalizeKey::Update() {
    if (isSetText) return;
    // Before the tables are loaded there is nothing to show; try again next frame.
    const DataTable* table = TableController::instance ? TableController::instance->dataTable.get() : nullptr;
    if (!table || !text) return;
    const std::string& value = textKey.empty() ? table->GetText(key) : table->GetText(textKey);  // decides and stores the language on first use
    _lanKey = static_cast<E_LanguageKey>(LanguageSetting::StoredValue());
    isSetText = true;
    text->SetText(isUpper ? engine::Utf8::ToUpper(value) : value);
}
