#pragma once
// Accounts (custom id/password, guest) and their sessions. A session is a random token whose hash
// is stored; every sign-in also starts a new connection of the account, and only the newest
// connection is live, so a second copy of the game signed in to the same account takes over.
// Writes run inside the caller's write transaction.
#include <cstdint>
#include <string>
#include <vector>

#include "backend/PasswordHasher.h"

class BackendDatabase;
class InDateClock;

struct BackendSession {
    std::int64_t player = 0;
    std::string playerInDate;
    std::string token;  // given to the client once; empty after a token login (the client has it)
    std::vector<unsigned char> tokenHash;
    std::int64_t connection = 0;
};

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

    SessionState Check(const BackendSession& session);
    void Revoke(const BackendSession& session);

private:
    BackendSession Open(std::int64_t player, const std::string& playerInDate, std::string token);
    std::int64_t NextConnection(std::int64_t player);

    BackendDatabase& db_;
    const InDateClock& clock_;
    PasswordHasher hasher_;
};
