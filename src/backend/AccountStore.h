#pragma once
// Accounts (custom id/password, guest) and their sessions. A session is a random token whose hash
// is stored; every sign-in also starts a new connection of the account, and only the newest
// connection is live, so a second copy of the game signed in to the same account takes over.
// Sessions unused for the lifetime expire, and expired ones are deleted at every sign-in.
// Writes run inside the caller's write transaction; the slow password work runs before it, so that
// other programs' writes never wait for a hash.
#include <chrono>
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

    // The account a password check found.
    struct Known {
        std::int64_t player = 0;
        std::string playerInDate;
    };

    AccountStore(BackendDatabase& db, const InDateClock& clock, PasswordHasher hasher,
                 std::chrono::seconds sessionLifetime)
        : db_(db), clock_(clock), hasher_(hasher), sessionLifetime_(sessionLifetime) {}

    // Outside a transaction: "409" when the id is taken; "400" for an id or password that cannot
    // be stored. Returns the new account's hash.
    PasswordHasher::Hash PrepareSignUp(const std::string& id, const std::string& password);
    // "409" when the id was taken meanwhile.
    BackendSession SignUp(const std::string& id, const PasswordHasher::Hash& hash);
    // Outside a transaction: "401" for an unknown id or a wrong password (the same answer for both).
    Known CheckLogin(const std::string& id, const std::string& password);
    // "401" when the account is gone meanwhile.
    BackendSession Login(const Known& account);
    BackendSession CreateGuest(const std::string& memo);
    // "401" for an unknown, revoked or expired token.
    BackendSession TokenLogin(const std::string& token);

    SessionState Check(const BackendSession& session);
    void Revoke(const BackendSession& session);

private:
    BackendSession Open(std::int64_t player, const std::string& playerInDate, std::string token);
    std::int64_t NextConnection(std::int64_t player);
    // Sessions last used before this are expired.
    std::string ExpiryCutoff() const;

    BackendDatabase& db_;
    const InDateClock& clock_;
    PasswordHasher hasher_;
    std::chrono::seconds sessionLifetime_;
};
