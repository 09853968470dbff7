/*
 * Turns a player's columns into JSON text and keeps one text per row in game_rows. Insert and
 * InsertBatch go the same way: check the names, build the text with RowText, take an in-date from
 * the clock, then write through InsertAt. Update instead parses the stored row, merges the encoded
 * changes and serialises the whole again. Refused columns throw before a statement changes the
 * table, and the SQL filters by player or uses row ids found that way.
 */
#include "backend/GameRowStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "backend/BackendDatabase.h"
#include "backend/BackendError.h"
#include "backend/BackendNames.h"
#include "backend/InDateClock.h"

using nlohmann::json;

namespace {

// Whole numbers travel as integers, so 1500023456 reads back exactly as written.
bool IsWhole(double n) { return n == std::trunc(n) && std::fabs(n) < 9.0e15; }

// Callers must have ruled out a text first, since std::get throws on the wrong alternative. JSON
// has no form for NaN or infinity, so they are refused here.
double FiniteNumber(const BackendParam::Value& value) {
    double n = std::get<double>(value);
    if (!std::isfinite(n)) throw BackendError("400", "Numbers must be finite");
    return n;
}

// Encode and RowText both come through here, so inserts and updates refuse the same names.
void CheckColumnName(const std::string& name) {
    BackendNames::Require(name, "column");
    if (BackendNames::IsReservedColumn(name)) throw BackendError("400", "Column " + name + " is set by the service");
}

// The bytes a JSON string cannot hold as they are: quotes, backslashes and control characters
// (escaped), and everything beyond ASCII (UTF-8, checked by the library).
constexpr std::array<bool, 256> kSpecial = [] {
    // Built at compile time, so the scan in AppendString costs one lookup per byte. DEL (0x7f)
    // counts as plain, as the library also writes it unescaped.
    std::array<bool, 256> special{};
    for (int c = 0; c < 256; ++c) special[c] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
    return special;
}();

// A JSON string as json::dump writes it. Plain ASCII, the common case of a save, is copied in runs;
// a text with other bytes goes through the library, which checks its UTF-8.
void AppendString(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // Remembers where this string begins, so that a half-written copy can be dropped if the
    // library has to take over.
    const std::size_t start = out.size();
    out += '"';
    // `run` is the first byte not yet copied; the plain bytes from there up to `i` are still owed
    // to `out`.
    std::size_t run = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = bytes[i];
        if (!kSpecial[c]) continue;
        // The library writes its own quotes and escapes, so everything appended so far for this
        // text is cut off and the whole text is done again.
        if (c >= 0x80) {
            out.resize(start);
            try {
                out += json(text).dump();
            } catch (const json::type_error&) {
                throw BackendError("400", "Texts must be valid UTF-8");
            }
            return;
        }
        // Copies the plain bytes before the special one and skips past it. For a"b the quote at
        // index 1 first flushes a, sets `run` to 2 and writes \", and the b follows with the last
        // run.
        out.append(text, run, i - run);
        run = i + 1;
        out += '\\';
        switch (c) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '\b': out += 'b'; break;
            case '\t': out += 't'; break;
            case '\n': out += 'n'; break;
            case '\f': out += 'f'; break;
            case '\r': out += 'r'; break;
            default:
                out += "u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
        }
    }
    // When the text ends in an escaped byte, `run` equals the size and this adds nothing.
    out.append(text, run, std::string::npos);
    out += '"';
}

}  // namespace

json GameRowStore::Cell(const BackendParam::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return json{{"S", *text}};
    double n = FiniteNumber(value);
    // 3.0 is stored as 3 and 1.5 as 1.5. The limit in IsWhole keeps the cast well inside 64 bits
    // and below 2^53, up to which a double holds each whole number exactly.
    if (IsWhole(n)) return json{{"N", static_cast<std::int64_t>(n)}};
    return json{{"N", n}};
}

json GameRowStore::Encode(const BackendParam& columns) {
    json out = json::object();
    for (const auto& [name, value] : columns.Columns()) {
        CheckColumnName(name);
        out[name] = Cell(value);
    }
    return out;
}

// A gold of 3 and a name of Al give {"gold":{"N":3},"name":{"S":"Al"}}, whatever order the columns
// were added in.
std::string GameRowStore::RowText(const BackendParam& columns) {
    // The same text as Serialise(Encode(columns)), written straight from the columns: names in the
    // library's order (sorted), no tree of values built and walked.
    std::vector<const BackendParam::Column*> sorted;
    sorted.reserve(columns.Columns().size());
    // Only an estimate to avoid regrowing the string: 2 for the outer braces, and per column 24
    // for a number and 16 for quotes, braces and separators. A number named gold adds 4 + 24 + 16
    // = 44. Escapes may exceed it, which costs a reallocation and nothing else.
    std::size_t size = 2;
    for (const BackendParam::Column& column : columns.Columns()) {
        CheckColumnName(column.first);
        sorted.push_back(&column);
        const auto* text = std::get_if<std::string>(&column.second);
        size += column.first.size() + (text ? text->size() : 24) + 16;
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    std::string out;
    out.reserve(size);
    out += '{';
    for (const BackendParam::Column* column : sorted) {
        // Only the opening brace is there before the first column, so that one gets no comma.
        if (out.size() > 1) out += ',';
        AppendString(out, column->first);
        if (const auto* text = std::get_if<std::string>(&column->second)) {
            out += ":{\"S\":";
            AppendString(out, *text);
        } else {
            const double n = FiniteNumber(column->second);
            out += ":{\"N\":";
            out += IsWhole(n) ? std::to_string(static_cast<std::int64_t>(n)) : json(n).dump();
        }
        out += '}';
        // Stops early on an oversized row. The cut-off text never gets out, because the size check
        // after the loop throws for it.
        if (out.size() > kMaxRowBytes) break;
    }
    out += '}';
    if (out.size() > kMaxRowBytes) throw BackendError("413", "Row is larger than 1 MiB");
    return out;
}

std::string GameRowStore::TextColumn(const std::string& stored, const std::string& column) {
    // With exceptions off, a damaged text parses to a discarded value, which is not an object and
    // so ends as an empty answer.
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

// Stricter than TextColumn: if Update took a damaged row for an empty one, it would write back the
// changes alone and lose the rest.
json GameRowStore::ParseStored(const std::string& text) {
    json columns = json::parse(text, nullptr, false);
    if (!columns.is_object()) throw BackendError("500", "A stored row is damaged");
    return columns;
}

std::string GameRowStore::Insert(std::int64_t player, const std::string& table, const BackendParam& columns,
                                 int keepNewest) {
    BackendNames::Require(table, "table");
    // The text comes before the in-date, so refused columns end the call before the clock is
    // asked.
    std::string text = RowText(columns);
    // IssueForRows records nothing itself. The row must be inserted before the next in-date is
    // asked for, or the same one could come back.
    std::string inDate = clock_.IssueForRows(db_, 1).front();
    InsertAt(player, table, text, inDate, keepNewest);
    return inDate;
}

std::vector<std::string> GameRowStore::InsertBatch(std::int64_t player, const std::vector<BackendInsert>& rows,
                                                   const std::function<int(const std::string&)>& keepNewest) {
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    for (const BackendInsert& row : rows) {
        BackendNames::Require(row.table, "table");
        texts.push_back(RowText(row.columns));
    }
    // Taken in one call because the in-dates are not recorded: asking once per row before any
    // insert could return the same text each time.
    std::vector<std::string> inDates = clock_.IssueForRows(db_, rows.size());
    // Each row applies its table's bound in turn. With a bound of 1 and two rows for one table,
    // the second is written over the first, though both in-dates are returned.
    for (std::size_t i = 0; i < rows.size(); ++i)
        InsertAt(player, rows[i].table, texts[i], inDates[i], keepNewest(rows[i].table));
    return inDates;
}

void GameRowStore::InsertAt(std::int64_t player, const std::string& table, const std::string& text,
                            const std::string& inDate, int keepNewest) {
    // A bound of 0 or less keeps every row and goes straight to the plain insert.
    if (keepNewest > 0) {
        // The rows the new one pushes out of the newest `keepNewest`, oldest last. The oldest is
        // written over with the new row: its pages are rewritten in place, where adding a row and
        // deleting old ones splits the newest page and frees old ones. The rest (a smaller bound
        // than the file was written with) go.
        std::vector<std::int64_t> out;
        {
            // With a bound of 3 and stored rows E, D, C, B from newest to oldest, OFFSET 2 yields
            // C and B: B becomes the new row, C is deleted, and E and D stay. With two stored rows
            // nothing is found and the row is added. LIMIT -1 means no limit; SQLite wants a LIMIT
            // before OFFSET. The ids are gathered first so that rows do not change under the
            // running query.
            SqliteStatement old = db_.Prepare(
                "SELECT id FROM game_rows WHERE player_id = ?1 AND table_name = ?2 ORDER BY in_date DESC "
                "LIMIT -1 OFFSET ?3");
            old.Bind(1, player).Bind(2, table).Bind(3, std::int64_t{keepNewest - 1});
            while (old.Step()) out.push_back(old.Int(0));
        }
        if (!out.empty()) {
            // The row keeps its id but gets a new in-date, so looking it up by the old in-date
            // finds nothing afterwards.
            db_.Prepare("UPDATE game_rows SET in_date = ?2, updated_at = ?2, columns = ?3 WHERE id = ?1")
                .Bind(1, out.back())
                .Bind(2, inDate)
                .Bind(3, text)
                .Run();
            out.pop_back();
            for (std::int64_t id : out) db_.Prepare("DELETE FROM game_rows WHERE id = ?1").Bind(1, id).Run();
            return;
        }
    }
    // ?3 fills both dates, so a row that was never updated has equal in-date and update time.
    db_.Prepare("INSERT INTO game_rows(player_id, table_name, in_date, updated_at, columns) "
                "VALUES(?1, ?2, ?3, ?3, ?4)")
        .Bind(1, player)
        .Bind(2, table)
        .Bind(3, inDate)
        .Bind(4, text)
        .Run();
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
        // One damaged row makes the whole read fail with "500" rather than being left out.
        json row = ParseStored(rows.Text(2));
        // Set after parsing, so these three win over stored columns of the same name. The owner's
        // in-date is not stored with the row but comes from the caller.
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
    // Encoded before the lookup, so bad columns are answered with "400" even when the row does not
    // exist.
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
        // Only the second query has a ?3 to bind.
        if (!inDate.empty()) find.Bind(3, inDate);
        if (!find.Step()) throw BackendError("404", "The player has no such row");
        id = find.Int(0);
        rowInDate = find.Text(1);
        stored = ParseStored(find.Text(2));
    }
    // Merges at the top level: a given column replaces the stored one whole, the others stay. The
    // size limit then applies to the merged row, so a small change can still be refused.
    stored.update(changes);
    // in_date is left alone, so an update does not move the row in the newest-first order or
    // change which row a bound drops first.
    db_.Prepare("UPDATE game_rows SET columns = ?1, updated_at = ?2 WHERE id = ?3")
        .Bind(1, Serialise(stored))
        .Bind(2, clock_.NowText())
        .Bind(3, id)
        .Run();
    return rowInDate;
}

int GameRowStore::DeleteAll(std::int64_t player, const std::string& table) {
    BackendNames::Require(table, "table");
    // Must come before the DELETE: once the newest rows are gone, max(in_date) drops and their
    // in-dates could be issued again.
    clock_.KeepBound(db_);
    db_.Prepare("DELETE FROM game_rows WHERE player_id = ?1 AND table_name = ?2").Bind(1, player).Bind(2, table).Run();
    // changes() reports the latest finished write on this connection, so nothing may write between
    // the DELETE and this query. What KeepBound wrote earlier is not counted.
    SqliteStatement changes = db_.Prepare("SELECT changes()");
    int count = changes.Step() ? static_cast<int>(changes.Int(0)) : 0;
    if (count == 0) throw BackendError("404", "The player has no rows in this table");
    return count;
}

// A missing row gives an empty optional, while a damaged one throws "500", so callers can tell the
// two apart.
std::optional<json> GameRowStore::Columns(std::int64_t player, const std::string& table, const std::string& inDate) {
    BackendNames::Require(table, "table");
    SqliteStatement find =
        db_.Prepare("SELECT columns FROM game_rows WHERE player_id = ?1 AND table_name = ?2 AND in_date = ?3");
    find.Bind(1, player).Bind(2, table).Bind(3, inDate);
    if (!find.Step()) return std::nullopt;
    return ParseStored(find.Text(0));
}
