/*
 * Finds the data tables for the player code: those set through Use come first, then the table
 * controller's, and null if there is no controller. Use keeps only the pointer, so the caller must
 * keep the tables alive; passing null returns to the controller.
 */
#include "player/PlayerTables.h"

#include "data/TableController.h"

namespace {
const DataTable* g_tables = nullptr;
}  // namespace

const DataTable* PlayerTables::Get() {
    if (g_tables) return g_tables;
    TableController* controller = TableController::instance.Get();
    return controller ? controller->dataTable.get() : nullptr;
}

void PlayerTables::Use(const DataTable* tables) { g_tables = tables; }
