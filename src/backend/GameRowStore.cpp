#include "backend/GameRowStore.h"

#include <cmath>
#include <limits>

#include "backend/BackendDatabase.h"
#include "backend/BackendError.h"
#include "backend/BackendNames.h"
#include "backend/InDateClock.h"

using nlohmann::json;

json GameRowStore::Cell(const BackendParam::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return json{{"S", *text}};
    double n = std::get<double>(value);
    if (!std::isfinite(n)) throw BackendError("400", "Numbers must be finite");
    // Whole numbers travel as integers, so 1500023456 reads back exactly as written.
    if (n == std::trunc(n) && std::fabs(n) < 9.0e15) return json{{"N", static_cast<std::int64_t>(n)}};
    return json{{"N", n}};
}

json GameRowStore::Encode(const BackendParam& columns) {
    json out = json::object();
    for (const auto& [name, value] : columns.Columns()) {
        BackendNames::Require(name, "column");
        if (BackendNames::IsReservedColumn(name)) throw BackendError("400", "Column " + name + " is set by the service");
        out[name] = Cell(value);
    }
    return out;
}

std::string GameRowStore::TextColumn(const std::string& stored, const std::string& column) {
    json columns = json::parse(stored, nullptr, false);
    if (!columns.is_object()) return {};
    auto cell = columns.find(column);
    if (cell == columns.end() || !cell->is_object()) return {};
    auto text = cell->find("S");
    return text != cell->end() && text->is_string() ? text->get<std::string>() : std::string();
}

std::string GameRowStore::Serialise(const json& columns) {
    std::string text;
    try {
        text = columns.dump();
    } catch (const json::type_error&) {
        // Stored texts come back exactly as written, so a text that cannot be kept as it is is refused.
        throw BackendError("400", "Texts must be valid UTF-8");
    }
    if (text.size() > kMaxRowBytes) throw BackendError("413", "Row is larger than 1 MiB");
    return text;
}

json GameRowStore::ParseStored(const std::string& text) {
    json columns = json::parse(text, nullptr, false);
    if (!columns.is_object()) throw BackendError("500", "A stored row is damaged");
    return columns;
}

std::string GameRowStore::Insert(std::int64_t player, const std::string& table, const BackendParam& columns,
                                 int keepNewest) {
    BackendNames::Require(table, "table");
    std::string text = Serialise(Encode(columns));
    std::string inDate = clock_.Issue(db_);
    db_.Prepare("INSERT INTO game_rows(player_id, table_name, in_date, updated_at, columns) "
                "VALUES(?1, ?2, ?3, ?3, ?4)")
        .Bind(1, player)
        .Bind(2, table)
        .Bind(3, inDate)
        .Bind(4, text)
        .Run();
    if (keepNewest > 0) {
        db_.Prepare("DELETE FROM game_rows WHERE player_id = ?1 AND table_name = ?2 AND in_date < "
                    "(SELECT in_date FROM game_rows WHERE player_id = ?1 AND table_name = ?2 "
                    "ORDER BY in_date DESC LIMIT 1 OFFSET ?3)")
            .Bind(1, player)
            .Bind(2, table)
            .Bind(3, std::int64_t{keepNewest - 1})
            .Run();
    }
    return inDate;
}

json GameRowStore::Read(std::int64_t player, const std::string& ownerInDate, const std::string& table, int limit) {
    BackendNames::Require(table, "table");
    if (limit < 1 || limit > kMaxReadLimit) throw BackendError("400", "Limit must be 1 to 100");
    SqliteStatement rows = db_.Prepare(
        "SELECT in_date, updated_at, columns FROM game_rows WHERE player_id = ?1 AND table_name = ?2 "
        "ORDER BY in_date DESC LIMIT ?3");
    rows.Bind(1, player).Bind(2, table).Bind(3, std::int64_t{limit});
    json out = json::array();
    while (rows.Step()) {
        json row = ParseStored(rows.Text(2));
        row["inDate"] = json{{"S", rows.Text(0)}};
        row["updatedAt"] = json{{"S", rows.Text(1)}};
        row["owner_inDate"] = json{{"S", ownerInDate}};
        out.push_back(std::move(row));
    }
    return out;
}

std::string GameRowStore::Update(std::int64_t player, const std::string& table, const std::string& inDate,
                                 const BackendParam& columns) {
    BackendNames::Require(table, "table");
    json changes = Encode(columns);
    std::int64_t id = 0;
    std::string rowInDate;
    json stored;
    {
        SqliteStatement find =
            inDate.empty()
                ? db_.Prepare("SELECT id, in_date, columns FROM game_rows WHERE player_id = ?1 AND table_name = ?2 "
                              "ORDER BY in_date DESC LIMIT 1")
                : db_.Prepare("SELECT id, in_date, columns FROM game_rows WHERE player_id = ?1 AND table_name = ?2 "
                              "AND in_date = ?3");
        find.Bind(1, player).Bind(2, table);
        if (!inDate.empty()) find.Bind(3, inDate);
        if (!find.Step()) throw BackendError("404", "The player has no such row");
        id = find.Int(0);
        rowInDate = find.Text(1);
        stored = ParseStored(find.Text(2));
    }
    stored.update(changes);
    db_.Prepare("UPDATE game_rows SET columns = ?1, updated_at = ?2 WHERE id = ?3")
        .Bind(1, Serialise(stored))
        .Bind(2, clock_.NowText())
        .Bind(3, id)
        .Run();
    return rowInDate;
}

int GameRowStore::DeleteAll(std::int64_t player, const std::string& table) {
    BackendNames::Require(table, "table");
    db_.Prepare("DELETE FROM game_rows WHERE player_id = ?1 AND table_name = ?2").Bind(1, player).Bind(2, table).Run();
    SqliteStatement changes = db_.Prepare("SELECT changes()");
    int count = changes.Step() ? static_cast<int>(changes.Int(0)) : 0;
    if (count == 0) throw BackendError("404", "The player has no rows in this table");
    return count;
}

std::optional<json> GameRowStore::Columns(std::int64_t player, const std::string& table, const std::string& inDate) {
    BackendNames::Require(table, "table");
    SqliteStatement find =
        db_.Prepare("SELECT columns FROM game_rows WHERE player_id = ?1 AND table_name = ?2 AND in_date = ?3");
    find.Bind(1, player).Bind(2, table).Bind(3, inDate);
    if (!find.Step()) return std::nullopt;
    return ParseStored(find.Text(0));
}
