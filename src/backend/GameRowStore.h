#pragma once
// The players' rows of the game's tables. Every operation names the owning player, so no call can
// reach another player's rows. Writes run inside the caller's write transaction.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/BackendParam.h"

class BackendDatabase;
class InDateClock;

class GameRowStore {
public:
    static constexpr std::size_t kMaxRowBytes = 1 << 20;
    static constexpr int kMaxReadLimit = 100;

    GameRowStore(BackendDatabase& db, const InDateClock& clock) : db_(db), clock_(clock) {}

    // Returns the new row's in-date. `keepNewest` above 0: the player keeps that many newest rows of
    // the table, the new one included; the oldest row beyond them becomes the new row and any
    // others beyond them are deleted.
    std::string Insert(std::int64_t player, const std::string& table, const BackendParam& columns,
                       int keepNewest = 0);
    // The rows in order, with consecutive in-dates; `keepNewest` of a table as for Insert. Any
    // refused row throws before a row is written.
    std::vector<std::string> InsertBatch(std::int64_t player, const std::vector<BackendInsert>& rows,
                                         const std::function<int(const std::string&)>& keepNewest);
    // Newest first, each row with its columns plus "inDate", "updatedAt" and "owner_inDate".
    nlohmann::json Read(std::int64_t player, const std::string& ownerInDate, const std::string& table, int limit);
    // Writes the given columns into the row with `inDate` (empty: the newest row); "404" when the
    // player has no such row. Returns the row's in-date.
    std::string Update(std::int64_t player, const std::string& table, const std::string& inDate,
                       const BackendParam& columns);
    // Deletes all of the player's rows of the table; "404" when there were none.
    int DeleteAll(std::int64_t player, const std::string& table);
    // The stored columns of one own row, none when there is no such row.
    std::optional<nlohmann::json> Columns(std::int64_t player, const std::string& table, const std::string& inDate);

    // {"name": {"S": text} | {"N": number}, ...}; bad or reserved names and numbers that are not
    // finite are refused with "400".
    static nlohmann::json Encode(const BackendParam& columns);
    static nlohmann::json Cell(const BackendParam::Value& value);
    // The "S" value of `column` in a stored row's text; empty when absent, not a text or damaged.
    static std::string TextColumn(const std::string& stored, const std::string& column);

    // A row's stored text; "400" for texts that are not UTF-8, "413" beyond kMaxRowBytes.
    static std::string Serialise(const nlohmann::json& columns);
    // Serialise(Encode(columns)), byte for byte, without building the JSON values.
    static std::string RowText(const BackendParam& columns);
    // "500" for a stored text that is not a JSON object.
    static nlohmann::json ParseStored(const std::string& text);

private:
    void InsertAt(std::int64_t player, const std::string& table, const std::string& text, const std::string& inDate,
                  int keepNewest);

    BackendDatabase& db_;
    const InDateClock& clock_;
};
