/*
 * Turns each storage call into a BackendResult: a JSON body plus, where there is a row or account
 * to name, its in-date as a second value. Calls on a player's data take the player id from the
 * session, so the caller settles who is signed in before coming here. Nothing is kept between
 * calls and nothing is caught: an error thrown by the storage passes straight through to the
 * caller.
 */
#include "backend/BackendAnswers.h"

#include <nlohmann/json.hpp>

#include "backend/BackendError.h"
#include "backend/BackendStorage.h"

using nlohmann::json;

namespace {
// Wraps text as an object, so "a" becomes {"S": "a"}; Read unwraps the same shape to get a row's
// in-date.
json S(const std::string& text) { return json{{"S", text}}; }
}  // namespace

BackendResult BackendAnswers::SignedIn(const BackendSession& s) {
    json body{{"gamerInDate", s.playerInDate}};
    // A session without a token leaves the key out instead of sending an empty one.
    if (!s.token.empty()) body["accessToken"] = s.token;
    return BackendResult::Ok(std::move(body), s.playerInDate);
}

BackendResult BackendAnswers::Notices(BackendStorage& storage, int limit) {
    // Starts as an array because a default json is null, and an empty list would then go out as
    // null instead of [].
    json rows = json::array();
    for (const auto& n : storage.NoticeList(limit))
        rows.push_back({{"title", S(n.title)}, {"content", S(n.content)}, {"inDate", S(n.inDate)}});
    return BackendResult::Ok(json{{"rows", std::move(rows)}});
}

BackendResult BackendAnswers::Insert(BackendStorage& storage, const BackendSession& s, const std::string& table,
                                     const BackendParam& columns) {
    std::string inDate = storage.Insert(s.player, table, columns);
    return BackendResult::Ok(json{{"inDate", inDate}}, inDate);
}

BackendResult BackendAnswers::InsertBatch(BackendStorage& storage, const BackendSession& s,
                                          const std::vector<BackendInsert>& rows) {
    json inDates = json::array();
    for (const std::string& inDate : storage.InsertBatch(s.player, rows)) inDates.push_back({{"inDate", S(inDate)}});
    return BackendResult::Ok(json{{"rows", std::move(inDates)}});
}

BackendResult BackendAnswers::Read(BackendStorage& storage, const BackendSession& s, const std::string& table,
                                   int limit) {
    json rows = storage.Read(s.player, s.playerInDate, table, limit);
    // Taken before rows is moved into the body on the next line. It is the first row's in-date, or
    // empty text when nothing was read.
    std::string newest = rows.empty() ? std::string() : rows[0]["inDate"]["S"].get<std::string>();
    return BackendResult::Ok(json{{"rows", std::move(rows)}}, newest);
}

BackendResult BackendAnswers::Update(BackendStorage& storage, const BackendSession& s, const std::string& table,
                                     const std::string& inDate, const BackendParam& columns) {
    std::string updated = storage.Update(s.player, table, inDate, columns);
    return BackendResult::Ok(json{{"inDate", updated}}, updated);
}

BackendResult BackendAnswers::Delete(BackendStorage& storage, const BackendSession& s, const std::string& table) {
    return BackendResult::Ok(json{{"deleted", storage.DeleteAll(s.player, table)}});
}

BackendResult BackendAnswers::PushScore(BackendStorage& storage, const BackendSession& s,
                                        const std::string& rankingId, const std::string& table,
                                        const std::string& rowInDate, const std::string& scoreColumn,
                                        const BackendParam& columns) {
    storage.PushScore(rankingId, s.player, table, rowInDate, scoreColumn, columns);
    return BackendResult::Ok(json::object(), rowInDate);
}

BackendResult BackendAnswers::MyRank(BackendStorage& storage, const BackendSession& s, const std::string& rankingId) {
    json line = storage.MyRank(rankingId, s.player);
    // Null stands for no score; it is refused here so that the answer never carries a row that is
    // null.
    if (line.is_null()) throw BackendError("404", "No score in this ranking yet");
    return BackendResult::Ok(json{{"rows", json::array({std::move(line)})}});
}

BackendResult BackendAnswers::RankList(BackendStorage& storage, const std::string& rankingId, int limit) {
    return BackendResult::Ok(json{{"rows", storage.RankList(rankingId, limit)}});
}

BackendResult BackendAnswers::ServerTime(BackendStorage& storage) {
    return BackendResult::Ok(json{{"utcTime", storage.NowText()}});
}
