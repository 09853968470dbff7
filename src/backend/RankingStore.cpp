/*
 * Keeps one entry per player and ranking in ranking_entries and turns entries into JSON lines.
 * Push has Entry split a row's columns into a numeric score and the stored text of the rest; Mine
 * and List read both back and rebuild the line through Line. Mine counts the higher scores in SQL
 * while List counts as it walks the sorted rows, and the two must keep giving the same rank.
 */
#include "backend/RankingStore.h"

#include "backend/BackendDatabase.h"
#include "backend/BackendError.h"
#include "backend/BackendNames.h"
#include "backend/GameRowStore.h"
#include "backend/InDateClock.h"

using nlohmann::json;

void RankingStore::CheckId(const std::string& rankingId) {
    if (rankingId.empty() || rankingId.size() > 64) throw BackendError("400", "Ranking id must be 1 to 64 bytes");
    // Bytes are compared as unsigned, so those from 0x80 up are refused along with the space and
    // the control characters.
    for (unsigned char c : rankingId)
        if (c <= 0x20 || c >= 0x7f) throw BackendError("400", "Ranking id must be printable ASCII");
}

void RankingStore::Push(const std::string& rankingId, std::int64_t player, const std::string& table,
                        const std::string& rowInDate, const std::string& scoreColumn, const json& rowColumns) {
    CheckId(rankingId);
    auto [score, extra] = Entry(rowColumns, scoreColumn);
    // The bare score and updated_at in the CASE are the values before the update. Pushing an equal
    // score again therefore keeps the old time, and with it the place among ties; a changed score
    // takes the new time.
    db_.Prepare("INSERT INTO ranking_entries(ranking_id, player_id, table_name, row_in_date, score, columns, updated_at) "
                "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) "
                "ON CONFLICT(ranking_id, player_id) DO UPDATE SET table_name = excluded.table_name, "
                "row_in_date = excluded.row_in_date, score = excluded.score, columns = excluded.columns, "
                "updated_at = CASE WHEN score = excluded.score THEN updated_at ELSE excluded.updated_at END")
        .Bind(1, rankingId)
        .Bind(2, player)
        .Bind(3, table)
        .Bind(4, rowInDate)
        .Bind(5, score)
        .Bind(6, extra)
        .Bind(7, clock_.NowText())
        .Run();
}

std::pair<double, std::string> RankingStore::Entry(const json& rowColumns, const std::string& scoreColumn) {
    BackendNames::Require(scoreColumn, "column");
    auto cell = rowColumns.find(scoreColumn);
    // Cells are typed objects: {"N": 12} passes, while {"S": "12"} or a plain 12 is refused.
    if (cell == rowColumns.end() || !cell->is_object() || !cell->contains("N") || !(*cell)["N"].is_number())
        throw BackendError("400", "The row has no number column " + scoreColumn);
    json extra = rowColumns;
    extra.erase(scoreColumn);
    // The replace handler swaps invalid UTF-8 for a replacement character, where the default one
    // would throw.
    return {(*cell)["N"].get<double>(), extra.dump(-1, ' ', false, json::error_handler_t::replace)};
}

json RankingStore::Line(const std::string& gamerInDate, double score, std::int64_t rank, const std::string& columns) {
    // Parsing with exceptions off turns unreadable text into a non-object, which then becomes an
    // empty line. The three keys set below overwrite extra columns of the same name.
    json line = json::parse(columns, nullptr, false);
    if (!line.is_object()) line = json::object();
    line["gamerInDate"] = json{{"S", gamerInDate}};
    line["score"] = GameRowStore::Cell(score);
    line["rank"] = json{{"N", rank}};
    return line;
}

std::optional<json> RankingStore::Mine(const std::string& rankingId, std::int64_t player) {
    CheckId(rankingId);
    SqliteStatement mine = db_.Prepare(
        "SELECT p.in_date, r.score, r.columns, "
        "(SELECT COUNT(*) FROM ranking_entries o WHERE o.ranking_id = r.ranking_id AND o.score > r.score) + 1 "
        "FROM ranking_entries r JOIN players p ON p.id = r.player_id WHERE r.ranking_id = ?1 AND r.player_id = ?2");
    mine.Bind(1, rankingId).Bind(2, player);
    if (!mine.Step()) return std::nullopt;
    return Line(mine.Text(0), mine.Real(1), mine.Int(3), mine.Text(2));
}

json RankingStore::List(const std::string& rankingId, int limit) {
    CheckId(rankingId);
    if (limit < 1 || limit > kMaxListLimit) throw BackendError("400", "Limit must be 1 to 100");
    SqliteStatement list = db_.Prepare(
        "SELECT p.in_date, r.score, r.columns FROM ranking_entries r JOIN players p ON p.id = r.player_id "
        "WHERE r.ranking_id = ?1 ORDER BY r.score DESC, r.updated_at, r.player_id LIMIT ?2");
    list.Bind(1, rankingId).Bind(2, std::int64_t{limit});
    json out = json::array();
    std::int64_t position = 0, rank = 0;
    double previous = 0;
    while (list.Step()) {
        ++position;
        double score = list.Real(1);
        // Ties share a rank and the next score skips ahead: 90, 90, 70 gives 1, 1, 3. The position
        // test is for a first score of 0, which equals the initial previous and would otherwise
        // get rank 0.
        if (position == 1 || score != previous) rank = position;
        previous = score;
        out.push_back(Line(list.Text(0), score, rank, list.Text(2)));
    }
    return out;
}
