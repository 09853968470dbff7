/*
 * Finds players by nickname and a player's newest row by filtering what the virtual Players and
 * Rows return, and refuses text edits unless a subclass overrides them.
 */
#include "backend/BackendAdmin.h"

std::vector<BackendAdmin::Player> BackendAdmin::FindByNickname(const std::string& nickname) {
    std::vector<Player> found;
    for (auto& p : Players())
        if (p.nickname == nickname) found.push_back(std::move(p));
    return found;
}

std::optional<BackendAdmin::Row> BackendAdmin::NewestRow(const std::string& playerInDate, const std::string& table) {
    std::vector<Row> rows = Rows(playerInDate, table);
    if (rows.empty()) return std::nullopt;
    // Rows lists newest first within a table, so the front row is the newest.
    return rows.front();
}

bool BackendAdmin::ReplaceText(const std::string&, const std::string&, const std::string&, const std::string&,
                               const std::string&) {
    return false;
}

bool BackendAdmin::InsertText(const std::string&, const std::string&, const std::string&, const std::string&) {
    return false;
}
