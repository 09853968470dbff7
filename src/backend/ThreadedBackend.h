#pragma once
// The embedded back-end with its work (SQLite, the slow password hash) on a worker thread of its
// own, so no call ever holds a frame. Calls run on the worker one at a time in call order; each
// answer reaches its callback on the main thread, through the engine's dispatcher, in a later frame
// and in call order. With `waitAtFrameBoundary` (fixed-step headless runs) the frame after a call
// waits for its answer, so a run gets every answer in the same frame as with the work done at once,
// and a seed still gives the same battle.
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include "backend/BackendService.h"
#include "backend/LocalBackend.h"

namespace engine {
class Dispatcher;
}

class ThreadedBackend : public BackendService {
public:
    ThreadedBackend(engine::Dispatcher& main, std::filesystem::path databaseFile, LocalBackendOptions options = {},
                    bool waitAtFrameBoundary = false);
    // Finishes the calls already made, then stops the worker. Answers still due are delivered by
    // the dispatcher as long as it runs.
    ~ThreadedBackend() override;
    ThreadedBackend(const ThreadedBackend&) = delete;
    ThreadedBackend& operator=(const ThreadedBackend&) = delete;

    // Waits for the worker: the service is open (or not) when it returns. The opening starts with
    // the service, so the first call mostly finds it done.
    BackendResult Initialize() override;
    bool IsInitialized() const override;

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
    void Poll() override;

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

    const std::filesystem::path& DatabaseFile() const { return file_; }

private:
    struct Shared;
    // Queues `work` for the worker; it calls the embedded service with the callback it is given.
    void Call(std::function<void(LocalBackend&, BackendCallback)> work, BackendCallback done);
    std::future<BackendResult> Open();

    std::filesystem::path file_;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
    std::future<BackendResult> firstOpen_;
};
