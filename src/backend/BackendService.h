#pragma once
// The game-server back-end as the game sees it: accounts and session, the player's own table rows,
// rankings, notices and server time. Every call except Initialize answers through its callback on
// the main thread in a later frame, never inside the call. Table and ranking calls act for the
// signed-in player only; without a live session they answer "401".
#include <functional>
#include <string>
#include <vector>

#include "backend/BackendParam.h"
#include "backend/BackendResult.h"

using BackendCallback = std::function<void(const BackendResult&)>;

enum class FederationType { Google };

class BackendService {
public:
    virtual ~BackendService() = default;

    // Opens the service; answered at once.
    virtual BackendResult Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    // --- Accounts and session -------------------------------------------------------------------
    // Success means an account exists for the token.
    virtual void CheckFederationAccount(const std::string& federationToken, FederationType type,
                                        BackendCallback done) = 0;
    virtual void AuthorizeFederation(const std::string& federationToken, FederationType type,
                                     const std::string& memo, BackendCallback done) = 0;
    // Sign-up also signs in. "409": the id is taken. Body: "accessToken", "gamerInDate".
    virtual void CustomSignUp(const std::string& id, const std::string& password, BackendCallback done) = 0;
    // "401": wrong id or password. Body: "accessToken", "gamerInDate".
    virtual void CustomLogin(const std::string& id, const std::string& password, BackendCallback done) = 0;
    // A new guest account on every call; its token is the way back in. Body as CustomLogin.
    virtual void GuestLogin(const std::string& memo, BackendCallback done) = 0;
    // Signs in with a token an earlier login answered. "401": unknown or revoked token.
    virtual void TokenLogin(const std::string& accessToken, BackendCallback done) = 0;
    // Success while this connection's session is valid; "401" once it was revoked or the account
    // signed in elsewhere.
    virtual void IsAccessTokenAlive(BackendCallback done) = 0;
    // Revokes this connection's token.
    virtual void Logout(BackendCallback done) = 0;
    // `handler(true)` runs (on the main thread, once) when the account signs in from another
    // connection. An empty handler stops the watch.
    virtual void WatchSecondConnection(const std::string& watchedInDate, std::function<void(bool)> handler) = 0;
    // Lets the service deliver what arrives on its own (the second-connection watch). Call it now and
    // then on the main thread, say once a second; handlers still run in a later frame.
    virtual void Poll() {}
    // Blocks until every call made so far has posted its answer. Headless runs step frames far
    // faster than a network answers; waiting before each frame keeps them deterministic.
    virtual void AwaitAnswers() {}

    // --- Notices ---------------------------------------------------------------------------------
    // Newest first; rows with "title", "content" and "inDate" (all "S").
    virtual void GetNoticeList(int limit, BackendCallback done) = 0;

    // --- The player's own rows -------------------------------------------------------------------
    // Rows carry their columns plus "inDate", "updatedAt" and "owner_inDate" (all "S"). Table and
    // column names are letters, digits and "_", starting with a letter, at most 64 characters.
    // In-date of the answer: the new row's.
    virtual void Insert(const std::string& table, const BackendParam& columns, BackendCallback done) = 0;
    // Inserts every row in one transaction: all go in or none does. The answer's rows carry one "inDate"
    // per insert, in call order.
    virtual void InsertBatch(const std::vector<BackendInsert>& rows, BackendCallback done) = 0;
    // Newest first, at most `limit` (1 to 100) rows; the answer's in-date is the newest row's.
    virtual void GetMyRows(const std::string& table, int limit, BackendCallback done) = 0;
    // Updates the named columns of the row with `inDate` (empty: the newest row). "404": no such row.
    virtual void UpdateMyRow(const std::string& table, const std::string& inDate, const BackendParam& columns,
                             BackendCallback done) = 0;
    // Deletes every own row of the table. "404": there was none.
    virtual void DeleteMyRows(const std::string& table, BackendCallback done) = 0;

    // --- Rankings ---------------------------------------------------------------------------------
    // Writes `columns` into the own row (`table`, `rowInDate`) and enters the row's number column
    // `scoreColumn` as the player's score; the row's other columns travel with the ranking line.
    // "404": no such row; "400": the score column is missing or not a number.
    virtual void UpdateRankingScore(const std::string& rankingId, const std::string& table,
                                    const std::string& rowInDate, const std::string& scoreColumn,
                                    const BackendParam& columns, BackendCallback done) = 0;
    // One row: "gamerInDate" (S), "score" (N), "rank" (N) and the row's columns. "404": no score yet.
    virtual void GetMyRank(const std::string& rankingId, BackendCallback done) = 0;
    // Best first, at most `limit` (1 to 100) rows shaped as GetMyRank's; equal scores share a rank.
    virtual void GetRankList(const std::string& rankingId, int limit, BackendCallback done) = 0;

    // --- Server time ------------------------------------------------------------------------------
    // Body: "utcTime", ISO-8601 UTC with milliseconds ("2024-05-01T09:30:00.000Z").
    virtual void GetServerTime(BackendCallback done) = 0;
};
