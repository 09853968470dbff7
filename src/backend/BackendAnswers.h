#pragma once
// The service's operations on a storage, shaped as the answers the game reads: the same bodies
// whether the embedded service or the server makes them. Failures are thrown as BackendError.
#include <string>
#include <vector>

#include "backend/BackendParam.h"
#include "backend/BackendResult.h"
#include "backend/BackendSession.h"

class BackendStorage;

class BackendAnswers {
public:
    // Body "gamerInDate" and, when the sign-in made one, "accessToken"; in-date the account's.
    static BackendResult SignedIn(const BackendSession& session);
    static BackendResult Notices(BackendStorage& storage, int limit);
    static BackendResult Insert(BackendStorage& storage, const BackendSession& s, const std::string& table,
                                const BackendParam& columns);
    // Rows of one "inDate" each, in call order.
    static BackendResult InsertBatch(BackendStorage& storage, const BackendSession& s,
                                     const std::vector<BackendInsert>& rows);
    static BackendResult Read(BackendStorage& storage, const BackendSession& s, const std::string& table, int limit);
    static BackendResult Update(BackendStorage& storage, const BackendSession& s, const std::string& table,
                                const std::string& inDate, const BackendParam& columns);
    static BackendResult Delete(BackendStorage& storage, const BackendSession& s, const std::string& table);
    static BackendResult PushScore(BackendStorage& storage, const BackendSession& s, const std::string& rankingId,
                                   const std::string& table, const std::string& rowInDate,
                                   const std::string& scoreColumn, const BackendParam& columns);
    static BackendResult MyRank(BackendStorage& storage, const BackendSession& s, const std::string& rankingId);
    static BackendResult RankList(BackendStorage& storage, const std::string& rankingId, int limit);
    static BackendResult ServerTime(BackendStorage& storage);

    static constexpr const char* kSuperseded = "The account signed in from another connection";
    static constexpr const char* kNoFederation = "Google sign-in is not available on this platform";
};
