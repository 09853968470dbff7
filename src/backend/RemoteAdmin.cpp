/*
 * Carries out the operators' calls as blocking HTTP requests under /admin and unpacks the JSON
 * answers into plain structs. Most requests go through Call, which turns a failed answer into a
 * BackendError, so the code after it deals with successes alone. A missing list in an answer is an
 * error, but a missing field inside an entry just leaves an empty or zero value.
 */
#include "backend/RemoteAdmin.h"

#include <nlohmann/json.hpp>

#include "backend/BackendError.h"

using nlohmann::json;

namespace {

// A missing key and a value that is not a string both give an empty string, so one odd field does
// not fail the whole list.
std::string Text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The returned reference points into the body of r, so callers keep the result in a local variable
// while they loop over the list.
const json& ListIn(const BackendResult& r, const char* key) {
    auto it = r.Body().find(key);
    if (it == r.Body().end() || !it->is_array()) throw BackendError("502", "Unreadable answer from the server");
    return *it;
}

}  // namespace

RemoteAdmin::RemoteAdmin(const std::string& serverUrl, std::string adminToken)
    : http_(serverUrl), token_(std::move(adminToken)) {
    if (!BackendHttpClient::IsServerUrl(serverUrl))
        throw BackendError("400", "The server address must look like http://HOST:PORT");
}

BackendResult RemoteAdmin::Call(const std::string& method, const std::string& path, const json& body) {
    BackendResult r = http_.Call(method, "/admin" + path, body, token_);
    if (!r.IsSuccess()) throw BackendError(r.StatusCode(), r.Message());
    return r;
}

std::vector<NoticeStore::Notice> RemoteAdmin::Notices() {
    BackendResult r = Call("GET", "/notices", json());
    std::vector<NoticeStore::Notice> out;
    for (const auto& n : ListIn(r, "notices")) out.push_back({Text(n, "title"), Text(n, "content"), Text(n, "inDate")});
    return out;
}

bool RemoteAdmin::PutNotice(const std::string& title, const std::string& content) {
    BackendResult r = Call("PUT", "/notices", json{{"title", title}, {"content", content}});
    // An answer without a boolean "replaced" counts as false, the same as a newly added notice.
    auto replaced = r.Body().find("replaced");
    return replaced != r.Body().end() && replaced->is_boolean() && replaced->get<bool>();
}

bool RemoteAdmin::RemoveNotice(const std::string& title) {
    // Goes around Call because 404 is an ordinary outcome here, no notice with that title, and
    // Call would throw it.
    BackendResult r = http_.Call("DELETE", "/admin/notices", json{{"title", title}}, token_);
    if (r.StatusCode() == "404") return false;
    if (!r.IsSuccess()) throw BackendError(r.StatusCode(), r.Message());
    return true;
}

std::vector<BackendAdmin::Player> RemoteAdmin::Players() {
    BackendResult r = Call("GET", "/players", json());
    std::vector<Player> out;
    for (const auto& p : ListIn(r, "players")) {
        Player player;
        player.inDate = Text(p, "inDate");
        player.kind = Text(p, "kind");
        player.customId = Text(p, "customId");
        player.nickname = Text(p, "nickname");
        player.createdAt = Text(p, "createdAt");
        player.lastLoginAt = Text(p, "lastLoginAt");
        auto count = p.find("rowCount");
        // Only an integer is taken; a missing count, a string or 3.0 gives 0.
        player.rowCount = count != p.end() && count->is_number_integer() ? count->get<std::int64_t>() : 0;
        out.push_back(std::move(player));
    }
    return out;
}

std::vector<BackendAdmin::Row> RemoteAdmin::Rows(const std::string& playerInDate, const std::string& table) {
    // Both values come from the caller and end up inside the URL, one as a path segment and one in
    // the query, so each is encoded by itself.
    BackendResult r = Call("GET",
                           "/players/" + BackendHttpClient::Encode(playerInDate) + "/rows?table=" +
                               BackendHttpClient::Encode(table),
                           json());
    std::vector<Row> out;
    for (const auto& row : ListIn(r, "rows"))
        out.push_back({Text(row, "table"), Text(row, "inDate"), Text(row, "updatedAt"), Text(row, "columns")});
    return out;
}
