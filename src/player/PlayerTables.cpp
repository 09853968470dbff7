#include "player/PlayerTables.h"

namespace {
const DataTable* g_tables = nullptr;
}  // namespace

const DataTable* PlayerTables::Get() { return g_tables; }

void PlayerTables::Use(const DataTable* tables) { g_tables = tables; }
