#pragma once
// Operator access to the local back-end's database on this machine: the notices that steer the
// game, and a read-only look at the players and their rows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/InDateClock.h"
#include "backend/NoticeStore.h"

class BackendDatabase;

class BackendAdmin {
public:
    struct Player {
        std::int64_t id = 0;
        std::string inDate, kind, customId, nickname, createdAt, lastLoginAt;
        std::int64_t rowCount = 0;
    };
    struct Row {
        std::string table, inDate, updatedAt, columns;  // columns: the stored JSON text
    };

    explicit BackendAdmin(BackendDatabase& db) : db_(db), notices_(db, clock_) {}

    std::vector<NoticeStore::Notice> Notices();
    bool PutNotice(const std::string& title, const std::string& content);
    bool RemoveNotice(const std::string& title);

    std::vector<Player> Players();
    // The game keeps a player's nickname in its "nickname" table; the newest row counts.
    std::vector<Player> FindByNickname(const std::string& nickname);
    // Grouped by table name, newest first within a table.
    std::vector<Row> Rows(std::int64_t player);
    // The player's newest row of a table (the one the game reads), or none.
    std::optional<Row> NewestRow(std::int64_t player, const std::string& table);
    // Replaces one text column of that row, as a save of the game would write it. False when the
    // row is gone.
    bool ReplaceText(std::int64_t player, const std::string& table, const std::string& inDate, const std::string& column,
                     const std::string& text);
    // A new newest row of a table with one text column.
    bool InsertText(std::int64_t player, const std::string& table, const std::string& column, const std::string& text);

private:
    BackendDatabase& db_;
    InDateClock clock_;
    NoticeStore notices_;
};
