#pragma once
// Rankings over the players' rows: each ranking holds one score per player, taken from a number
// column of one of the player's rows, with the row's other columns as the line's extra data.
// Writes run inside the caller's write transaction.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class BackendDatabase;
class InDateClock;

class RankingStore {
public:
    static constexpr int kMaxListLimit = 100;

    RankingStore(BackendDatabase& db, const InDateClock& clock) : db_(db), clock_(clock) {}

    // `rowColumns` are the row's stored columns; "400" when `scoreColumn` is not a number there.
    void Push(const std::string& rankingId, std::int64_t player, const std::string& table,
              const std::string& rowInDate, const std::string& scoreColumn, const nlohmann::json& rowColumns);
    // The player's line ("gamerInDate", "score", "rank" and the extra columns), none without a score.
    std::optional<nlohmann::json> Mine(const std::string& rankingId, std::int64_t player);
    // Best first; equal scores share a rank, the one reached first listed first.
    nlohmann::json List(const std::string& rankingId, int limit);

    static void CheckId(const std::string& rankingId);
    // The score and the stored text of the line's other columns; "400" when `scoreColumn` is not a
    // number column of the row.
    static std::pair<double, std::string> Entry(const nlohmann::json& rowColumns, const std::string& scoreColumn);
    static nlohmann::json Line(const std::string& gamerInDate, double score, std::int64_t rank,
                               const std::string& columns);

private:

    BackendDatabase& db_;
    const InDateClock& clock_;
};
