#pragma once
// Accounts (custom id/password, guest) and their sessions. A session is a random token whose hash
// is stored with the connection of its last sign-in; every sign-in starts a new connection of the
// account, and only the newest connection is live, so a second copy of the game signed in to the
// same account takes over. Sessions unused for the lifetime expire, and expired ones are deleted at
// every sign-in. Writes run inside the caller's write transaction; the slow password work runs
// outside it (the caller hashes between the reads and the write), so that other programs' writes
// never wait for a hash.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/BackendSession.h"
#include "backend/PasswordHasher.h"

class BackendDatabase;
class InDateClock;

class AccountStore {
public:
    enum class SessionState { Live, Revoked, Superseded };

    // An account found by its id, with what its password check needs.
    struct Credentials {
        std::int64_t player = 0;
        std::string playerInDate;
        PasswordHasher::Hash hash;
    };

    AccountStore(BackendDatabase& db, const InDateClock& clock, std::chrono::seconds sessionLifetime)
        : db_(db), clock_(clock), sessionLifetime_(sessionLifetime) {}

    bool IdTaken(const std::string& id);
    // "409" when the id was taken meanwhile.
    BackendSession SignUp(const std::string& id, const PasswordHasher::Hash& hash);
    std::optional<Credentials> FindCustom(const std::string& id);
    // "401" when the account is gone meanwhile.
    BackendSession Login(std::int64_t player, const std::string& playerInDate);
    BackendSession CreateGuest(const std::string& memo);
    // "401" for an unknown, revoked or expired token.
    BackendSession TokenLogin(const std::string& token);
    // The token's session as its last sign-in left it; "401" for an unknown, revoked or expired token.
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
    // Sessions last used before this are expired.
    std::string ExpiryCutoff() const;

    BackendDatabase& db_;
    const InDateClock& clock_;
    std::chrono::seconds sessionLifetime_;
};
