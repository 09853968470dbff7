/*
 * Maps HTTP routes to storage calls and turns each outcome, including thrown errors, into one JSON
 * envelope with its status. Mount registers the handlers through Route, which builds the
 * ApiRequest, runs the work and catches what it throws, so handlers refuse a request by throwing.
 * Row and ranking routes begin with Authenticate, admin routes with RequireAdmin. The watch poll
 * links two requests: a sign-in makes the storage call the listener set in the constructor, which
 * notifies watch_, where the poll waits.
 */
#include "server/BackendHttpApi.h"

#include <iostream>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "backend/BackendAnswers.h"
#include "backend/BackendError.h"
#include "backend/BackendStorage.h"
#include "backend/BackendWire.h"
#include "server/ApiRequest.h"

using nlohmann::json;

namespace {

const std::string kV1 = BackendWire::kPrefix;
constexpr std::size_t kMaxBatchRows = 100;

// Checks the whole list before a row reaches the storage, so one bad entry refuses the batch. An
// entry without "columns" hands ParseColumns a null.
std::vector<BackendInsert> ParseBatch(const json& rows) {
    if (!rows.is_array() || rows.empty() || rows.size() > kMaxBatchRows)
        throw BackendError("400", "\"rows\" must be a list of 1 to 100 inserts");
    std::vector<BackendInsert> out;
    for (const auto& row : rows) {
        if (!row.is_object() || !row.contains("table") || !row["table"].is_string())
            throw BackendError("400", "Each insert needs a \"table\" text");
        out.push_back({row["table"].get<std::string>(), BackendWire::ParseColumns(row.value("columns", json()))});
    }
    return out;
}

}  // namespace

BackendHttpApi::BackendHttpApi(BackendStorage& storage, BackendHttpApiOptions options)
    : storage_(storage), options_(std::move(options)) {
    // The listener captures this, so the object must stay at one address while the storage can
    // call it.
    storage_.SetSignInListener([this](std::int64_t player) { watch_.SignedIn(player); });
}

BackendHttpApi::~BackendHttpApi() {
    // The storage is only referenced and can outlive this object. The listener is removed first,
    // so that a later sign-in can't call into a destroyed watch_; then Stop wakes the polls still
    // waiting.
    storage_.SetSignInListener({});
    Stop();
}

void BackendHttpApi::Stop() {
    watch_.Stop();
}

// The returned handler owns its copy of work, so it stays usable after Mount returns. Its
// ApiRequest lives for one call and lets several field reads share one parsed body.
std::function<void(const httplib::Request&, httplib::Response&)> BackendHttpApi::Route(Work work) {
    return [work = std::move(work)](const httplib::Request& req, httplib::Response& res) {
        ApiRequest request(req);
        BackendResult result;
        try {
            result = work(request);
        } catch (const BackendError& e) {
            // A BackendError is an intended answer, so its code and text go to the client as they
            // are. The std::exception handler must stay behind this one, or it would take these
            // errors and answer 500.
            result = BackendResult::Failure(e.StatusCode(), e.what());
        } catch (const std::exception& e) {
            // The detail goes to the operator's log, not to the client.
            std::cerr << "brasshold-server: " << req.method << " " << req.path << " failed: " << e.what() << "\n";
            result = BackendResult::Failure("500", "Server failure");
        }
        res.status = BackendWire::HttpStatus(result);
        res.set_content(BackendWire::Envelope(result), "application/json");
    };
}

// Returns the caller's live session or throws 401. A superseded session gets its own text, so the
// client can tell a second sign-in from an expired session; a revoked one leaves the switch and
// gets the general message.
BackendSession BackendHttpApi::Authenticate(const ApiRequest& request) {
    std::string token = request.Bearer();
    if (token.empty()) throw BackendError("401", "Not signed in");
    BackendSession s = storage_.Resume(token);
    switch (storage_.Check(s)) {
        case BackendStorage::SessionState::Live: return s;
        case BackendStorage::SessionState::Superseded: throw BackendError("401", BackendAnswers::kSuperseded);
        case BackendStorage::SessionState::Revoked: break;
    }
    throw BackendError("401", "Session expired, sign in again");
}

void BackendHttpApi::Mount(httplib::Server& server) {
    server.set_payload_max_length(kMaxBodyBytes);
    MountAccounts(server);
    MountRows(server);
    MountAdmin(server);
    server.Get(kV1 + "/time", Route([this](ApiRequest&) { return BackendAnswers::ServerTime(storage_); }));
    server.Get(kV1 + "/notices", Route([this](ApiRequest& r) {
                   return BackendAnswers::Notices(storage_, r.QueryInt("limit", 10));
               }));
}

// --- Accounts and session ------------------------------------------------------------------------

BackendResult BackendHttpApi::Login(ApiRequest& request) {
    std::string id = request.Text("id");
    std::string password = request.Text("password");
    // Failures count per id and per address. The prefixes keep an id that looks like an address
    // from sharing its entry.
    const std::vector<std::string> keys{"id:" + id, "address:" + request.Address()};
    // This throw is outside the try below, so an attempt made during the wait is not counted and
    // doesn't lengthen it.
    if (int wait = throttle_.WaitSeconds(keys); wait > 0)
        throw BackendError("429", "Too many failed sign-ins, try again in " + std::to_string(wait) + " s");
    try {
        BackendResult answer = BackendAnswers::SignedIn(storage_.Login(id, password));
        // Only the id's count is cleared. Signing in to one account must not wipe the failures
        // that the same address collected on other ids.
        throttle_.Succeeded(keys[0]);
        return answer;
    } catch (const BackendError& e) {
        // Only a 401 counts as a failed sign-in; a storage failure or another code must not lock a
        // player out.
        if (e.StatusCode() == "401") throttle_.Failed(keys);
        throw;
    }
}

// Long poll that answers superseded true once Check reports it, false when the time is up or the
// API stops, and 401 when the session is revoked. It holds its request thread while it waits.
BackendResult BackendHttpApi::Watch(ApiRequest& request) {
    BackendSession s = storage_.Resume(request.Bearer());
    // The clamp runs before the multiplication, so a huge number cannot overflow. With the default
    // longPoll of 25000 ms, wait=60 gives 60000 and is cut to 25000; wait=-5 gives 0.
    auto wait = std::chrono::milliseconds(std::clamp(request.QueryInt("wait", 25), 0, 60) * 1000);
    wait = std::min(wait, options_.longPoll);
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        // The state is read before the time left, so wait=0 still gets one real check, and each
        // wake-up leads to a fresh look.
        switch (storage_.Check(s)) {
            case BackendStorage::SessionState::Superseded: return BackendResult::Ok(json{{"superseded", true}});
            case BackendStorage::SessionState::Revoked: throw BackendError("401", "Session expired, sign in again");
            case BackendStorage::SessionState::Live: break;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero() || watch_.Stopped())
            return BackendResult::Ok(json{{"superseded", false}});
        // A sign-in handled by another process on the same database does not reach this watch_, so
        // the wait is cut into slices. With 2500 ms left and a recheck of 1000, they are about
        // 1000, 1000 and 500.
        watch_.Wait(s.player, std::min(left, options_.recheckEvery));
    }
}

void BackendHttpApi::MountAccounts(httplib::Server& server) {
    server.Post(kV1 + "/accounts/signup", Route([this](ApiRequest& r) {
                    return BackendAnswers::SignedIn(storage_.SignUp(r.Text("id"), r.Text("password")));
                }));
    server.Post(kV1 + "/accounts/login", Route([this](ApiRequest& r) { return Login(r); }));
    server.Post(kV1 + "/accounts/guest", Route([this](ApiRequest& r) {
                    return BackendAnswers::SignedIn(storage_.CreateGuest(r.Text("memo", false)));
                }));
    server.Post(kV1 + "/accounts/token", Route([this](ApiRequest& r) {
                    return BackendAnswers::SignedIn(storage_.TokenLogin(r.Text("accessToken")));
                }));
    // The token is read only to refuse a request without it as 400; one that has it gets 501.
    auto federation = Route([](ApiRequest& r) {
        r.Text("federationToken");
        return BackendResult::Failure("501", BackendAnswers::kNoFederation);
    });
    server.Post(kV1 + "/accounts/federation/check", federation);
    server.Post(kV1 + "/accounts/federation/authorize", federation);

    server.Get(kV1 + "/session", Route([this](ApiRequest& r) {
                   Authenticate(r);
                   return BackendResult::Ok(json::object());
               }));
    server.Delete(kV1 + "/session", Route([this](ApiRequest& r) {
                      std::string token = r.Bearer();
                      if (token.empty()) throw BackendError("401", "Not signed in");
                      // The session's state is not checked here, so this route does not itself
                      // refuse a superseded session that signs out.
                      storage_.Revoke(storage_.Resume(token));
                      return BackendResult::Ok(json::object());
                  }));
    server.Get(kV1 + "/session/watch", Route([this](ApiRequest& r) { return Watch(r); }));
}

// --- Rows and rankings ---------------------------------------------------------------------------

void BackendHttpApi::MountRows(httplib::Server& server) {
    const std::string rows = kV1 + R"(/tables/([^/]+)/rows)";
    server.Post(rows, Route([this](ApiRequest& r) {
                    BackendSession s = Authenticate(r);
                    return BackendAnswers::Insert(storage_, s, r.Match(1), BackendWire::ParseColumns(r.Field("columns")));
                }));
    server.Post(kV1 + "/rows/batch", Route([this](ApiRequest& r) {
                    BackendSession s = Authenticate(r);
                    return BackendAnswers::InsertBatch(storage_, s, ParseBatch(r.Field("rows")));
                }));
    server.Get(rows, Route([this](ApiRequest& r) {
                   BackendSession s = Authenticate(r);
                   return BackendAnswers::Read(storage_, s, r.Match(1), r.QueryInt("limit", 1));
               }));
    server.Patch(rows, Route([this](ApiRequest& r) {
                     BackendSession s = Authenticate(r);
                     // Without "inDate" in the body, Update receives an empty text and no 400 is
                     // thrown.
                     return BackendAnswers::Update(storage_, s, r.Match(1), r.Text("inDate", false),
                                                   BackendWire::ParseColumns(r.Field("columns")));
                 }));
    server.Delete(rows, Route([this](ApiRequest& r) {
                      BackendSession s = Authenticate(r);
                      return BackendAnswers::Delete(storage_, s, r.Match(1));
                  }));

    server.Post(kV1 + "/rankings/score", Route([this](ApiRequest& r) {
                    BackendSession s = Authenticate(r);
                    // Extra columns may be left out: null becomes an empty BackendParam and skips
                    // ParseColumns.
                    json columns = r.Field("columns");
                    return BackendAnswers::PushScore(
                        storage_, s, r.Text("rankingId"), r.Text("table"), r.Text("rowInDate"), r.Text("scoreColumn"),
                        columns.is_null() ? BackendParam() : BackendWire::ParseColumns(columns));
                }));
    server.Get(kV1 + "/rankings/mine", Route([this](ApiRequest& r) {
                   BackendSession s = Authenticate(r);
                   return BackendAnswers::MyRank(storage_, s, r.Query("id"));
               }));
    server.Get(kV1 + "/rankings", Route([this](ApiRequest& r) {
                   Authenticate(r);
                   return BackendAnswers::RankList(storage_, r.Query("id"), r.QueryInt("limit", 10));
               }));
}

// --- Operators -----------------------------------------------------------------------------------

void BackendHttpApi::RequireAdmin(const ApiRequest& request) const {
    // Matches would refuse here too, since it is false without a stored hash; the separate test
    // tells the operator why.
    if (!options_.adminToken.Enabled())
        throw BackendError("403", "The admin API is off: start the server with --admin-token-file");
    if (!options_.adminToken.Matches(request.Bearer())) throw BackendError("403", "Wrong admin token");
}

void BackendHttpApi::MountAdmin(httplib::Server& server) {
    const std::string admin = kV1 + "/admin";
    server.Get(admin + "/notices", Route([this](ApiRequest& r) {
                   RequireAdmin(r);
                   json rows = json::array();
                   for (const auto& n : storage_.Notices())
                       rows.push_back({{"title", n.title}, {"content", n.content}, {"inDate", n.inDate}});
                   return BackendResult::Ok(json{{"notices", std::move(rows)}});
               }));
    server.Put(admin + "/notices", Route([this](ApiRequest& r) {
                   RequireAdmin(r);
                   bool replaced = storage_.PutNotice(r.Text("title"), r.Text("content"));
                   return BackendResult::Ok(json{{"replaced", replaced}});
               }));
    server.Delete(admin + "/notices", Route([this](ApiRequest& r) {
                      RequireAdmin(r);
                      if (!storage_.RemoveNotice(r.Text("title"))) throw BackendError("404", "No notice has that title");
                      return BackendResult::Ok(json::object());
                  }));
    server.Get(admin + "/players", Route([this](ApiRequest& r) {
                   RequireAdmin(r);
                   json players = json::array();
                   for (const auto& p : storage_.Players())
                       players.push_back({{"inDate", p.inDate}, {"kind", p.kind}, {"customId", p.customId},
                                          {"nickname", p.nickname}, {"createdAt", p.createdAt},
                                          {"lastLoginAt", p.lastLoginAt}, {"rowCount", p.rowCount}});
                   return BackendResult::Ok(json{{"players", std::move(players)}});
               }));
    server.Get(admin + R"(/players/([^/]+)/rows)", Route([this](ApiRequest& r) {
                   RequireAdmin(r);
                   json rows = json::array();
                   // Without a "table" parameter, Rows gets an empty name.
                   for (const auto& row : storage_.Rows(r.Match(1), r.Query("table")))
                       rows.push_back({{"table", row.table}, {"inDate", row.inDate}, {"updatedAt", row.updatedAt},
                                       {"columns", row.columns}});
                   return BackendResult::Ok(json{{"rows", std::move(rows)}});
               }));
}
