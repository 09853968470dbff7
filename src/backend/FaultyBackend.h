#pragma once
// A back-end service that answers the calls its fault rules name with the rule's failure, posted
// through the dispatcher like every answer, and hands every other call to the real service.
#include <memory>

#include "backend/BackendFaults.h"
#include "backend/BackendService.h"

namespace engine {
class Dispatcher;
}

class FaultyBackend : public BackendService {
public:
    FaultyBackend(BackendService& inner, engine::Dispatcher& dispatcher, std::shared_ptr<BackendFaults> faults)
        : inner_(inner), dispatcher_(dispatcher), faults_(std::move(faults)) {}

    BackendResult Initialize() override { return inner_.Initialize(); }
    bool IsInitialized() const override { return inner_.IsInitialized(); }

    void CheckFederationAccount(const std::string& token, FederationType type, BackendCallback done) override;
    void AuthorizeFederation(const std::string& token, FederationType type, const std::string& memo,
                             BackendCallback done) override;
    void CustomSignUp(const std::string& id, const std::string& password, BackendCallback done) override;
    void CustomLogin(const std::string& id, const std::string& password, BackendCallback done) override;
    void GuestLogin(const std::string& memo, BackendCallback done) override;
    void TokenLogin(const std::string& accessToken, BackendCallback done) override;
    void IsAccessTokenAlive(BackendCallback done) override { inner_.IsAccessTokenAlive(std::move(done)); }
    void Logout(BackendCallback done) override { inner_.Logout(std::move(done)); }
    void WatchSecondConnection(const std::string& watchedInDate, std::function<void(bool)> handler) override {
        inner_.WatchSecondConnection(watchedInDate, std::move(handler));
    }
    void Poll() override { inner_.Poll(); }

    void GetNoticeList(int limit, BackendCallback done) override;

    void Insert(const std::string& table, const BackendParam& columns, BackendCallback done) override;
    // A rule on "insert" fails the whole batch when it names any of its tables.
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

private:
    // True when a rule took the call: its failure is on its way to `done`.
    bool Fault(const char* operation, const std::string& table, BackendCallback& done);

    BackendService& inner_;
    engine::Dispatcher& dispatcher_;
    std::shared_ptr<BackendFaults> faults_;
};
