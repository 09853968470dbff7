/*
 * Forwards either kind of key to the loaded table's GetText, once both the controller and its
 * table exist.
 */
#include "data/LocalisedText.h"

#include "data/DataTable.h"
#include "data/TableController.h"

const std::string& LocalisedText::Of(E_LocalizeKey key) {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string none;
    if (!TableController::instance || !TableController::instance->dataTable) return none;
    return TableController::instance->dataTable->GetText(key);
}

const std::string& LocalisedText::Of(std::string_view key) {
    static const std::string none;
    if (!TableController::instance || !TableController::instance->dataTable) return none;
    return TableController::instance->dataTable->GetText(key);
}
