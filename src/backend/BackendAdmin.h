#pragma once
// What an operator reaches of a back-end: the notices that steer the game, and a read-only look at
// the players and their rows. The local database and a server's admin API both offer it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/NoticeStore.h"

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

    virtual ~BackendAdmin() = default;

    virtual std::vector<NoticeStore::Notice> Notices() = 0;
    // True when a notice of that title was replaced.
    virtual bool PutNotice(const std::string& title, const std::string& content) = 0;
    // False when no notice has that title.
    virtual bool RemoveNotice(const std::string& title) = 0;

    virtual std::vector<Player> Players() = 0;
    // The game keeps a player's nickname in its "nickname" table; the newest row counts.
    std::vector<Player> FindByNickname(const std::string& nickname);
    // The rows of the player with that in-date, grouped by table name and newest first within a
    // table; `table` empty: every table.
    virtual std::vector<Row> Rows(const std::string& playerInDate, const std::string& table = "") = 0;
    // The player's newest row of a table (the one the game reads), or none.
    std::optional<Row> NewestRow(const std::string& playerInDate, const std::string& table);
    // Operator edits of the stored records, where the back-end offers them (false otherwise): one
    // text column of a row replaced as a save of the game would write it, or a new newest row.
    virtual bool ReplaceText(const std::string& playerInDate, const std::string& table, const std::string& inDate,
                             const std::string& column, const std::string& text);
    virtual bool InsertText(const std::string& playerInDate, const std::string& table, const std::string& column,
                            const std::string& text);
};
