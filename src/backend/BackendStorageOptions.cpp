/*
 * Pruning needs both a positive keepRows and a listed table.
 */
#include "backend/BackendStorage.h"

#include <algorithm>

bool BackendStorageOptions::IsPruned(const std::string& table) const {
    return keepRows > 0 && std::find(prunedTables.begin(), prunedTables.end(), table) != prunedTables.end();
}
