#pragma once
// The back-end service on a brasshold-server over HTTP. Calls go, in the order made, to a worker
// thread; each answer is posted to the engine's dispatcher and reaches its callback on the main
// thread in a later frame, like every other implementation. A second thread holds the server's
// long poll that reports a sign-in of the same account elsewhere.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json_fwd.hpp>

#include "backend/BackendHttpClient.h"
#include "backend/BackendService.h"

namespace engine {
class Dispatcher;
}

struct RemoteBackendOptions {
    BackendHttpTimeouts timeouts;
    int watchSeconds = 25;  // longest wait of one second-connection poll
};

class RemoteBackend : public BackendService {
public:
    RemoteBackend(engine::Dispatcher& dispatcher, std::string serverUrl, RemoteBackendOptions options = {});
    ~RemoteBackend() override;

    // Checks the address only: the first call reaches the server.
    BackendResult Initialize() override;
    bool IsInitialized() const override { return initialized_; }

    void CheckFederationAccount(const std::string& federationToken, FederationType type, BackendCallback done) override;
    void AuthorizeFederation(const std::string& federationToken, FederationType type, const std::string& memo,
                             BackendCallback done) override;
    void CustomSignUp(const std::string& id, const std::string& password, BackendCallback done) override;
    void CustomLogin(const std::string& id, const std::string& password, BackendCallback done) override;
    void GuestLogin(const std::string& memo, BackendCallback done) override;
    void TokenLogin(const std::string& accessToken, BackendCallback done) override;
    void IsAccessTokenAlive(BackendCallback done) override;
    void Logout(BackendCallback done) override;
    void WatchSecondConnection(const std::string& watchedInDate, std::function<void(bool)> handler) override;

    void GetNoticeList(int limit, BackendCallback done) override;

    void Insert(const std::string& table, const BackendParam& columns, BackendCallback done) override;
    void InsertBatch(const std::vector<BackendInsert>& rows, BackendCallback done) override;
    void GetMyRows(const std::string& table, int limit, BackendCallback done) override;
    void UpdateMyRow(const std::string& table, const std::string& inDate, const BackendParam& columns,
                     BackendCallback done) override;
    void DeleteMyRows(const std::string& table, BackendCallback done) override;

    void UpdateRankingScore(const std::string& rankingId, const std::string& table, const std::string& rowInDate,
                            const std::string& scoreColumn, const BackendParam& columns, BackendCallback done) override;
    void GetMyRank(const std::string& rankingId, BackendCallback done) override;
    void GetRankList(const std::string& rankingId, int limit, BackendCallback done) override;

    void GetServerTime(BackendCallback done) override;

    void AwaitAnswers() override;

    const std::string& ServerUrl() const { return url_; }

private:
    struct Watch;
    using Work = std::function<BackendResult(BackendHttpClient&)>;

    // Queues a call; `signIn` answers carry the session token to keep.
    void Send(std::string method, std::string path, nlohmann::json body, BackendCallback done, bool signIn = false);
    // As Send, with a body whose making may refuse the columns.
    void SendColumns(std::string method, std::string path, const std::function<nlohmann::json()>& body,
                     BackendCallback done);
    void Enqueue(Work work, BackendCallback done);
    void Fail(BackendCallback done, BackendResult failure);
    // False (and `done` answered "400") for a table name that is not an identifier.
    bool CheckTable(const std::string& table, BackendCallback& done);
    void WorkLoop();
    void WatchLoop();
    std::string Token();
    void SetToken(std::string token);

    engine::Dispatcher& dispatcher_;
    std::string url_;
    RemoteBackendOptions options_;
    bool initialized_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable answered_;
    std::deque<std::pair<Work, BackendCallback>> jobs_;
    int unanswered_ = 0;  // queued or in progress
    std::string token_;
    bool stopping_ = false;
    std::shared_ptr<Watch> watch_;
    std::unique_ptr<BackendHttpClient> http_, watchHttp_;
    std::thread worker_, watcher_;
};
