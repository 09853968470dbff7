#include "backend/LocalBackend.h"

#include <nlohmann/json.hpp>

#include "engine/Dispatcher.h"
#include "backend/BackendDatabase.h"
#include "backend/BackendError.h"
#include "backend/GameRowStore.h"
#include "backend/NoticeStore.h"
#include "backend/RankingStore.h"

using nlohmann::json;
using Tx = BackendDatabase::WriteTransaction;

namespace {

constexpr const char* kNoFederation = "Google sign-in is not available on this platform";

json S(const std::string& text) { return json{{"S", text}}; }

json SessionBody(const BackendSession& s) {
    json body{{"gamerInDate", s.playerInDate}};
    if (!s.token.empty()) body["accessToken"] = s.token;
    return body;
}

}  // namespace

LocalBackend::LocalBackend(engine::Dispatcher& dispatcher, std::filesystem::path databaseFile,
                           LocalBackendOptions options)
    : dispatcher_(dispatcher), file_(std::move(databaseFile)), options_(std::move(options)), clock_(options_.clock) {}

LocalBackend::~LocalBackend() = default;

BackendResult LocalBackend::Initialize() {
    if (db_) return BackendResult::Ok(json::object());
    try {
        BackendDatabase::Options open;
        open.busyTimeoutMs = options_.busyTimeoutMs;
        open.emptyFileIsDamaged = options_.emptyFileIsDamaged;
        auto db = std::make_unique<BackendDatabase>(file_, open);
        accounts_ = std::make_unique<AccountStore>(*db, clock_, PasswordHasher(options_.passwordIterations),
                                                   std::chrono::hours(24) * options_.sessionLifetimeDays);
        rows_ = std::make_unique<GameRowStore>(*db, clock_);
        rankings_ = std::make_unique<RankingStore>(*db, clock_);
        notices_ = std::make_unique<NoticeStore>(*db, clock_);
        db_ = std::move(db);
        openError_.clear();
        return BackendResult::Ok(json::object());
    } catch (const BackendError& e) {
        openError_ = e.what();
        return BackendResult::Failure(e.StatusCode(), e.what());
    }
}

BackendResult LocalBackend::Run(const std::function<BackendResult()>& work) {
    if (!db_) {
        return BackendResult::Failure(
            "503", openError_.empty() ? "Back-end service is not initialised" : "Back-end unavailable: " + openError_);
    }
    try {
        return work();
    } catch (const BackendError& e) {
        return BackendResult::Failure(e.StatusCode(), e.what());
    } catch (const std::exception& e) {
        return BackendResult::Failure("500", std::string("Back-end failure: ") + e.what());
    }
}

void LocalBackend::Answer(BackendCallback done, const std::function<BackendResult()>& work) {
    BackendResult result = Run(work);
    if (!done) return;
    // Only copies travel with the answer, so it is safe even if this service is gone by then.
    dispatcher_.Post([done = std::move(done), result = std::move(result)] { done(result); });
}

void LocalBackend::RaiseSecondConnection() {
    if (!secondConnection_ || secondConnectionRaised_) return;
    secondConnectionRaised_ = true;
    dispatcher_.Post([handler = secondConnection_] { handler(true); });
}

const BackendSession& LocalBackend::RequireSession() {
    if (!session_) throw BackendError("401", "Not signed in");
    switch (accounts_->Check(*session_)) {
        case AccountStore::SessionState::Live:
            return *session_;
        case AccountStore::SessionState::Revoked:
            throw BackendError("401", "Session expired, sign in again");
        case AccountStore::SessionState::Superseded:
            break;
    }
    RaiseSecondConnection();
    throw BackendError("401", "The account signed in from another connection");
}

void LocalBackend::Poll() {
    if (!db_ || !session_ || !secondConnection_ || secondConnectionRaised_) return;
    Run([this] {
        if (accounts_->Check(*session_) == AccountStore::SessionState::Superseded) RaiseSecondConnection();
        return BackendResult::Ok(json::object());
    });
}

// --- Accounts and session ------------------------------------------------------------------------

void LocalBackend::CheckFederationAccount(const std::string&, FederationType, BackendCallback done) {
    Answer(std::move(done), [] { return BackendResult::Failure("501", kNoFederation); });
}

void LocalBackend::AuthorizeFederation(const std::string&, FederationType, const std::string&, BackendCallback done) {
    Answer(std::move(done), [] { return BackendResult::Failure("501", kNoFederation); });
}

BackendResult LocalBackend::OpenSession(const std::function<BackendSession()>& open) {
    Tx tx(*db_);
    BackendSession s = open();
    tx.Commit();
    session_ = std::move(s);
    secondConnectionRaised_ = false;
    return BackendResult::Ok(SessionBody(*session_), session_->playerInDate);
}

// The password work of sign-up and login runs before the write transaction: another program's
// saves never wait for it.
void LocalBackend::CustomSignUp(const std::string& id, const std::string& password, BackendCallback done) {
    Answer(std::move(done), [&] {
        PasswordHasher::Hash hash = accounts_->PrepareSignUp(id, password);
        return OpenSession([&] { return accounts_->SignUp(id, hash); });
    });
}

void LocalBackend::CustomLogin(const std::string& id, const std::string& password, BackendCallback done) {
    Answer(std::move(done), [&] {
        AccountStore::Known account = accounts_->CheckLogin(id, password);
        return OpenSession([&] { return accounts_->Login(account); });
    });
}

void LocalBackend::GuestLogin(const std::string& memo, BackendCallback done) {
    Answer(std::move(done), [&] { return OpenSession([&] { return accounts_->CreateGuest(memo); }); });
}

void LocalBackend::TokenLogin(const std::string& accessToken, BackendCallback done) {
    Answer(std::move(done), [&] { return OpenSession([&] { return accounts_->TokenLogin(accessToken); }); });
}

void LocalBackend::IsAccessTokenAlive(BackendCallback done) {
    Answer(std::move(done), [&] {
        RequireSession();
        return BackendResult::Ok(json::object());
    });
}

void LocalBackend::Logout(BackendCallback done) {
    Answer(std::move(done), [&] {
        if (!session_) throw BackendError("401", "Not signed in");
        Tx tx(*db_);
        accounts_->Revoke(*session_);
        tx.Commit();
        session_.reset();
        return BackendResult::Ok(json::object());
    });
}

void LocalBackend::WatchSecondConnection(const std::string&, std::function<void(bool)> handler) {
    // The watch follows the signed-in account, whatever in-date the caller names.
    secondConnection_ = std::move(handler);
    secondConnectionRaised_ = false;
}

// --- Notices -------------------------------------------------------------------------------------

void LocalBackend::GetNoticeList(int limit, BackendCallback done) {
    Answer(std::move(done), [&] {
        if (limit < 1 || limit > 100) throw BackendError("400", "Limit must be 1 to 100");
        json rows = json::array();
        for (const auto& n : notices_->List(limit))
            rows.push_back({{"title", S(n.title)}, {"content", S(n.content)}, {"inDate", S(n.inDate)}});
        return BackendResult::Ok(json{{"rows", std::move(rows)}});
    });
}

// --- The player's own rows -----------------------------------------------------------------------

void LocalBackend::Insert(const std::string& table, const BackendParam& columns, BackendCallback done) {
    Answer(std::move(done), [&] {
        Tx tx(*db_);
        const BackendSession& s = RequireSession();
        std::string inDate = rows_->Insert(s.player, table, columns);
        tx.Commit();
        return BackendResult::Ok(json{{"inDate", inDate}}, inDate);
    });
}

void LocalBackend::InsertBatch(const std::vector<BackendInsert>& rows, BackendCallback done) {
    Answer(std::move(done), [&] {
        Tx tx(*db_);
        const BackendSession& s = RequireSession();
        json inDates = json::array();
        // A refused row throws before the commit, so the transaction takes none of them.
        for (const BackendInsert& row : rows)
            inDates.push_back({{"inDate", S(rows_->Insert(s.player, row.table, row.columns))}});
        tx.Commit();
        return BackendResult::Ok(json{{"rows", std::move(inDates)}});
    });
}

void LocalBackend::GetMyRows(const std::string& table, int limit, BackendCallback done) {
    Answer(std::move(done), [&] {
        const BackendSession& s = RequireSession();
        json rows = rows_->Read(s.player, s.playerInDate, table, limit);
        std::string newest = rows.empty() ? std::string() : rows[0]["inDate"]["S"].get<std::string>();
        return BackendResult::Ok(json{{"rows", std::move(rows)}}, newest);
    });
}

void LocalBackend::UpdateMyRow(const std::string& table, const std::string& inDate, const BackendParam& columns,
                               BackendCallback done) {
    Answer(std::move(done), [&] {
        Tx tx(*db_);
        const BackendSession& s = RequireSession();
        std::string updated = rows_->Update(s.player, table, inDate, columns);
        tx.Commit();
        return BackendResult::Ok(json{{"inDate", updated}}, updated);
    });
}

void LocalBackend::DeleteMyRows(const std::string& table, BackendCallback done) {
    Answer(std::move(done), [&] {
        Tx tx(*db_);
        const BackendSession& s = RequireSession();
        int deleted = rows_->DeleteAll(s.player, table);
        tx.Commit();
        return BackendResult::Ok(json{{"deleted", deleted}});
    });
}

// --- Rankings ------------------------------------------------------------------------------------

void LocalBackend::UpdateRankingScore(const std::string& rankingId, const std::string& table,
                                      const std::string& rowInDate, const std::string& scoreColumn,
                                      const BackendParam& columns, BackendCallback done) {
    Answer(std::move(done), [&] {
        RankingStore::CheckId(rankingId);
        if (rowInDate.empty()) throw BackendError("400", "A ranking score needs the row's in-date");
        Tx tx(*db_);
        const BackendSession& s = RequireSession();
        if (!columns.Empty()) rows_->Update(s.player, table, rowInDate, columns);
        std::optional<json> row = rows_->Columns(s.player, table, rowInDate);
        if (!row) throw BackendError("404", "The player has no such row");
        rankings_->Push(rankingId, s.player, table, rowInDate, scoreColumn, *row);
        tx.Commit();
        return BackendResult::Ok(json::object(), rowInDate);
    });
}

void LocalBackend::GetMyRank(const std::string& rankingId, BackendCallback done) {
    Answer(std::move(done), [&] {
        const BackendSession& s = RequireSession();
        std::optional<json> line = rankings_->Mine(rankingId, s.player);
        if (!line) throw BackendError("404", "No score in this ranking yet");
        return BackendResult::Ok(json{{"rows", json::array({std::move(*line)})}});
    });
}

void LocalBackend::GetRankList(const std::string& rankingId, int limit, BackendCallback done) {
    Answer(std::move(done), [&] {
        RequireSession();
        return BackendResult::Ok(json{{"rows", rankings_->List(rankingId, limit)}});
    });
}

// --- Server time ---------------------------------------------------------------------------------

void LocalBackend::GetServerTime(BackendCallback done) {
    Answer(std::move(done), [&] { return BackendResult::Ok(json{{"utcTime", clock_.NowText()}}); });
}
