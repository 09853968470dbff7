/*
 * Turns service calls into HTTP requests that run on a worker thread, one at a time in call order,
 * with the answers posted to the dispatcher. A second thread keeps a long request open to learn of
 * a newer sign-in, through a client of its own so that it does not hold up the calls. mutex_
 * guards the job queue, the token, the unanswered count and the stop flag; the Watch has its own
 * mutex for the handler state. Where both are held, mutex_ is taken first. Initialize must succeed
 * before calls are accepted.
 */
#include "backend/RemoteBackend.h"

#include <nlohmann/json.hpp>

#include "engine/Dispatcher.h"
#include "backend/BackendAnswers.h"
#include "backend/BackendError.h"
#include "backend/BackendNames.h"
#include "backend/BackendWire.h"

using nlohmann::json;

// The second-connection handler, shared with answers already posted so that they stay safe after
// this service is gone.
struct RemoteBackend::Watch {
    std::mutex mutex;
    std::function<void(bool)> handler;
    bool raised = false;
    // Lets a notice already on its way be recognised as belonging to an earlier handler or session
    // and be dropped.
    std::uint64_t generation = 0;  // a new handler or sign-in starts a new watch

    // Both the worker and the watcher can get here for the same event; the raised flag, tested and
    // set under the lock, lets one of them post. The flag stays set until SetToken or
    // WatchSecondConnection clears it.
    void Raise(engine::Dispatcher& dispatcher, const std::shared_ptr<Watch>& self) {
        std::lock_guard lock(mutex);
        if (!handler || raised) return;
        raised = true;
        // The posted call locks the same mutex, so it depends on Post deferring it rather than
        // running it at once. It holds the Watch by shared pointer and never touches the service.
        dispatcher.Post([self, generation = generation] {
            std::function<void(bool)> h;
            {
                std::lock_guard lock(self->mutex);
                // If a sign-in or a new handler came between posting and running, the numbers
                // differ, h stays empty and nothing is called.
                if (self->generation == generation) h = self->handler;
            }
            // Called with the lock released, so the handler may itself call WatchSecondConnection.
            if (h) h(true);
        });
    }
};

RemoteBackend::RemoteBackend(engine::Dispatcher& dispatcher, std::string serverUrl, RemoteBackendOptions options)
    : dispatcher_(dispatcher), url_(std::move(serverUrl)), options_(options), watch_(std::make_shared<Watch>()) {}

RemoteBackend::~RemoteBackend() {
    {
        // The flag is set before the clients are stopped, so a loop whose request has just ended
        // sees it and returns instead of starting another. Both threads use members of this object
        // and must be joined before those go.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (http_) http_->Stop();
    if (watchHttp_) watchHttp_->Stop();
    if (worker_.joinable()) worker_.join();
    if (watcher_.joinable()) watcher_.join();
}

BackendResult RemoteBackend::Initialize() {
    // A repeated call succeeds without starting a second pair of threads.
    if (initialized_) return BackendResult::Ok(json::object());
    if (!BackendHttpClient::IsServerUrl(url_))
        return BackendResult::Failure("400", "The server address must look like http://HOST:PORT, not " + url_);
    BackendHttpTimeouts watchTimeouts = options_.timeouts;
    // The server may hold the watch request for watchSeconds before it answers, so that time is
    // added to the normal read time-out: 10 s with a 25 s wait would give 35 s.
    watchTimeouts.read += std::chrono::seconds(options_.watchSeconds);
    http_ = std::make_unique<BackendHttpClient>(url_, options_.timeouts);
    watchHttp_ = std::make_unique<BackendHttpClient>(url_, watchTimeouts);
    // The loops dereference the clients without a check, so both clients must exist before the
    // threads start.
    worker_ = std::thread([this] { WorkLoop(); });
    watcher_ = std::thread([this] { WatchLoop(); });
    initialized_ = true;
    return BackendResult::Ok(json::object());
}

std::string RemoteBackend::Token() {
    std::lock_guard lock(mutex_);
    return token_;
}

// The two locks are taken one after the other, not nested. Raising the generation voids notices
// about the previous session, and clearing raised lets the watcher start again with the new token.
void RemoteBackend::SetToken(std::string token) {
    {
        std::lock_guard lock(mutex_);
        token_ = std::move(token);
    }
    {
        std::lock_guard lock(watch_->mutex);
        watch_->raised = false;
        ++watch_->generation;
    }
    wake_.notify_all();
}

void RemoteBackend::Enqueue(Work work, BackendCallback done) {
    // Refused calls are answered through the dispatcher too, and they do not enter the unanswered
    // count.
    if (!initialized_) return Fail(std::move(done), BackendResult::Failure("503", "Back-end service is not initialised"));
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace_back(std::move(work), std::move(done));
        ++unanswered_;
    }
    wake_.notify_all();
}

void RemoteBackend::WorkLoop() {
    while (true) {
        std::pair<Work, BackendCallback> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // Stopping is tested before the queue, so jobs still waiting at shutdown are dropped
            // without an answer.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The request runs with mutex_ released, so the game can go on queuing calls and the job
        // itself can use Token and SetToken.
        BackendResult result = job.first(*http_);
        // An ordinary call can learn of the newer sign-in before the watcher does. The message is
        // compared as well because 401 has other causes, such as not being signed in. The notice
        // is posted ahead of this call's own answer.
        if (!result.IsSuccess() && result.StatusCode() == "401" && result.Message() == BackendAnswers::kSuperseded)
            watch_->Raise(dispatcher_, watch_);
        if (job.second) dispatcher_.Post([done = std::move(job.second), result = std::move(result)] { done(result); });
        {
            std::lock_guard lock(mutex_);
            // Lowered after the post, so a count of 0 means the answers are in the dispatcher,
            // though their callbacks may not have run yet.
            --unanswered_;
        }
        answered_.notify_all();
    }
}

void RemoteBackend::AwaitAnswers() {
    std::unique_lock lock(mutex_);
    // Every call ends within its time-outs; the bound only guards against a stuck worker.
    answered_.wait_for(lock, options_.timeouts.connect + options_.timeouts.read * 4,
                       [&] { return unanswered_ == 0 || stopping_; });
}

void RemoteBackend::WatchLoop() {
    while (true) {
        std::string token;
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(mutex_);
            // Runs with mutex_ held by the wait and takes the watch mutex inside it. There is
            // nothing to ask the server without a token or a handler, or once the notice has been
            // raised.
            auto ready = [&] {
                if (stopping_) return true;
                std::lock_guard w(watch_->mutex);
                return !token_.empty() && watch_->handler && !watch_->raised;
            };
            wake_.wait(lock, ready);
            if (stopping_) return;
            token = token_;
            std::lock_guard w(watch_->mutex);
            // Remembered together with the token, to tell afterwards whether the answer still
            // concerns the current session.
            generation = watch_->generation;
        }
        BackendResult answer = watchHttp_->Call(
            "GET", "/session/watch?wait=" + std::to_string(options_.watchSeconds), json(), token);
        bool superseded = answer.IsSuccess() && answer.Body().value("superseded", false);
        bool sameWatch = false;
        {
            std::lock_guard w(watch_->mutex);
            sameWatch = watch_->generation == generation;
        }
        // A "superseded" about an earlier token or handler is ignored, and the loop asks again
        // with the current one. A success without it, such as a wait that ran out, also asks again
        // at once.
        if (superseded && sameWatch) {
            watch_->Raise(dispatcher_, watch_);
        } else if (!answer.IsSuccess()) {
            // The server is down or the session ended: look again a little later.
            std::unique_lock lock(mutex_);
            // The predicate looks at the stop flag alone, so new jobs do not cut the pause short
            // but shutdown does.
            wake_.wait_for(lock, std::chrono::seconds(1), [&] { return stopping_; });
        }
    }
}

// With signIn set, a success stores the access token found in the answer's body. That happens on
// the worker before the answer is posted, so the token is in place when the callback runs.
void RemoteBackend::Send(std::string method, std::string path, json body, BackendCallback done, bool signIn) {
    Enqueue(
        [this, method = std::move(method), path = std::move(path), body = std::move(body), signIn](
            BackendHttpClient& http) {
            // The token is read when the job's turn comes, not when it was queued, so a call made
            // right after a login already carries the token that login brought.
            BackendResult result = http.Call(method, path, body, Token());
            if (signIn && result.IsSuccess()) {
                auto token = result.Body().find("accessToken");
                if (token != result.Body().end() && token->is_string()) SetToken(token->get<std::string>());
            }
            return result;
        },
        std::move(done));
}

void RemoteBackend::SendColumns(std::string method, std::string path, const std::function<json()>& body,
                                BackendCallback done) {
    // Columns are checked on this side too, so a value the service refuses never leaves the game.
    json made;
    try {
        // Built at once on the calling thread, which is why the callers' lambdas may capture their
        // arguments by reference. The finished JSON is what moves into the job; the function
        // itself must not be kept.
        made = body();
    } catch (const BackendError& e) {
        return Fail(std::move(done), BackendResult::Failure(e.StatusCode(), e.what()));
    }
    Send(std::move(method), std::move(path), std::move(made), std::move(done));
}

// On false the callback has been moved away and its failure posted, so the caller must return
// without using it; on true it is untouched.
bool RemoteBackend::CheckTable(const std::string& table, BackendCallback& done) {
    // A name that is not an identifier would not even make a path of the API.
    if (BackendNames::IsIdentifier(table)) return true;
    Fail(std::move(done), BackendResult::Failure("400", "Bad table name: letters, digits and underscores only"));
    return false;
}

void RemoteBackend::Fail(BackendCallback done, BackendResult failure) {
    if (done) dispatcher_.Post([done = std::move(done), failure = std::move(failure)] { done(failure); });
}

// --- Accounts and session ------------------------------------------------------------------------

void RemoteBackend::CheckFederationAccount(const std::string& federationToken, FederationType, BackendCallback done) {
    Send("POST", "/accounts/federation/check", json{{"federationToken", federationToken}, {"type", "google"}},
         std::move(done));
}

void RemoteBackend::AuthorizeFederation(const std::string& federationToken, FederationType, const std::string& memo,
                                        BackendCallback done) {
    Send("POST", "/accounts/federation/authorize",
         json{{"federationToken", federationToken}, {"type", "google"}, {"memo", memo}}, std::move(done), true);
}

void RemoteBackend::CustomSignUp(const std::string& id, const std::string& password, BackendCallback done) {
    Send("POST", "/accounts/signup", json{{"id", id}, {"password", password}}, std::move(done), true);
}

void RemoteBackend::CustomLogin(const std::string& id, const std::string& password, BackendCallback done) {
    Send("POST", "/accounts/login", json{{"id", id}, {"password", password}}, std::move(done), true);
}

void RemoteBackend::GuestLogin(const std::string& memo, BackendCallback done) {
    Send("POST", "/accounts/guest", json{{"memo", memo}}, std::move(done), true);
}

void RemoteBackend::TokenLogin(const std::string& accessToken, BackendCallback done) {
    Enqueue(
        [this, accessToken](BackendHttpClient& http) {
            // Sent with an empty session token, since the one being tried travels in the body. It
            // replaces the current token only on success, so a refused one leaves the session as
            // it was.
            BackendResult result = http.Call("POST", "/accounts/token", json{{"accessToken", accessToken}}, "");
            if (result.IsSuccess()) SetToken(accessToken);
            return result;
        },
        std::move(done));
}

void RemoteBackend::IsAccessTokenAlive(BackendCallback done) {
    Send("GET", "/session", json(), std::move(done));
}

void RemoteBackend::Logout(BackendCallback done) {
    Enqueue(
        [this](BackendHttpClient& http) {
            // Read on the worker, after the calls queued earlier have finished. Without a token
            // the answer is made here and no request is sent.
            std::string token = Token();
            if (token.empty()) return BackendResult::Failure("401", "Not signed in");
            BackendResult result = http.Call("DELETE", "/session", json(), token);
            // The token is kept when the server refuses or cannot be reached. Clearing it also
            // puts the watcher to sleep, as it waits for a token that is not empty.
            if (result.IsSuccess()) SetToken({});
            return result;
        },
        std::move(done));
}

// The watch follows the signed-in token, so the in-date is not used. An empty handler ends the
// watching, and a new one can be notified even if the old one already was.
void RemoteBackend::WatchSecondConnection(const std::string&, std::function<void(bool)> handler) {
    {
        std::lock_guard lock(watch_->mutex);
        watch_->handler = std::move(handler);
        watch_->raised = false;
        ++watch_->generation;
    }
    wake_.notify_all();
}

// --- Notices, rows, rankings, time ---------------------------------------------------------------

void RemoteBackend::GetNoticeList(int limit, BackendCallback done) {
    Send("GET", "/notices?limit=" + std::to_string(limit), json(), std::move(done));
}

void RemoteBackend::Insert(const std::string& table, const BackendParam& columns, BackendCallback done) {
    if (!CheckTable(table, done)) return;
    SendColumns("POST", "/tables/" + table + "/rows", [&] { return json{{"columns", BackendWire::Columns(columns)}}; }, std::move(done));
}

void RemoteBackend::InsertBatch(const std::vector<BackendInsert>& rows, BackendCallback done) {
    // All names are checked before anything is sent; the first bad one answers the whole batch
    // once.
    for (const BackendInsert& row : rows)
        if (!CheckTable(row.table, done)) return;
    SendColumns("POST", "/rows/batch", [&] {
        json inserts = json::array();
        for (const BackendInsert& row : rows)
            inserts.push_back({{"table", row.table}, {"columns", BackendWire::Columns(row.columns)}});
        return json{{"rows", std::move(inserts)}};
    }, std::move(done));
}

void RemoteBackend::GetMyRows(const std::string& table, int limit, BackendCallback done) {
    if (!CheckTable(table, done)) return;
    Send("GET", "/tables/" + table + "/rows?limit=" + std::to_string(limit), json(),
         std::move(done));
}

void RemoteBackend::UpdateMyRow(const std::string& table, const std::string& inDate, const BackendParam& columns,
                                BackendCallback done) {
    if (!CheckTable(table, done)) return;
    SendColumns("PATCH", "/tables/" + table + "/rows", [&] { return json{{"inDate", inDate}, {"columns", BackendWire::Columns(columns)}}; }, std::move(done));
}

void RemoteBackend::DeleteMyRows(const std::string& table, BackendCallback done) {
    if (!CheckTable(table, done)) return;
    Send("DELETE", "/tables/" + table + "/rows", json(), std::move(done));
}

void RemoteBackend::UpdateRankingScore(const std::string& rankingId, const std::string& table,
                                       const std::string& rowInDate, const std::string& scoreColumn,
                                       const BackendParam& columns, BackendCallback done) {
    // The table name travels in the body here, not in the path, so CheckTable is not needed to
    // form the request.
    SendColumns("POST", "/rankings/score", [&] { return json{{"rankingId", rankingId}, {"table", table}, {"rowInDate", rowInDate},
                    {"scoreColumn", scoreColumn}, {"columns", BackendWire::Columns(columns)}}; }, std::move(done));
}

void RemoteBackend::GetMyRank(const std::string& rankingId, BackendCallback done) {
    // A ranking id may hold characters such as & or # that have a meaning in a URL, hence the
    // encoding; table names are limited to identifiers and go in as they are.
    Send("GET", "/rankings/mine?id=" + BackendHttpClient::Encode(rankingId), json(), std::move(done));
}

void RemoteBackend::GetRankList(const std::string& rankingId, int limit, BackendCallback done) {
    Send("GET", "/rankings?id=" + BackendHttpClient::Encode(rankingId) + "&limit=" + std::to_string(limit), json(),
         std::move(done));
}

void RemoteBackend::GetServerTime(BackendCallback done) {
    Send("GET", "/time", json(), std::move(done));
}
