#pragma once
// Accounts (custom id/password, guest) and their sessions. A session is a random token whose hash
// is stored with the connection of its last sign-in; every sign-in starts a new connection of the
// account, and only the newest connection is live, so a second copy of the game signed in to the
// same account takes over.
// Writes run inside the caller's write transaction.
#include <cstdint>
#include <string>
#include <vector>

#include "backend/BackendSession.h"
#include "backend/PasswordHasher.h"

class BackendDatabase;
class InDateClock;

class AccountStore {
public:
    enum class SessionState { Live, Revoked, Superseded };

    AccountStore(BackendDatabase& db, const InDateClock& clock, PasswordHasher hasher)
        : db_(db), clock_(clock), hasher_(hasher) {}

    // "409" when the id is taken; "400" for an id or password that cannot be stored.
    BackendSession SignUp(const std::string& id, const std::string& password);
    // "401" for an unknown id or a wrong password (the same answer for both).
    BackendSession Login(const std::string& id, const std::string& password);
    BackendSession CreateGuest(const std::string& memo);
    // "401" for an unknown or revoked token.
    BackendSession TokenLogin(const std::string& token);
    // The token's session as its last sign-in left it; "401" for an unknown or revoked token.
    BackendSession Resume(const std::string& token);

    SessionState Check(const BackendSession& session);
    void Revoke(const BackendSession& session);

    // The limits of what an account keeps, shared by every storage: "400" when refused.
    static void CheckNewAccount(const std::string& id, const std::string& password);
    static void CheckMemo(const std::string& memo);
    // False for an id or password no account can have (answered as a wrong password).
    static bool CouldSignIn(const std::string& id, const std::string& password);

private:
    BackendSession Open(std::int64_t player, const std::string& playerInDate, std::string token);
    std::int64_t NextConnection(std::int64_t player);

    BackendDatabase& db_;
    const InDateClock& clock_;
    PasswordHasher hasher_;
};
