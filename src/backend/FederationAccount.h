#pragma once
// The embedded back-end keeps a platform account (federation) as an account of its own whose id is
// named after a hash of the platform's token and whose password is the token itself: the token is
// the secret the platform gives only to its signed-in user, and only its salted hash is stored.
#include <string>

class FederationAccount {
public:
    // "400" for a token too short to stand for a user.
    static void CheckToken(const std::string& token);
    // "google:" and the first 32 hex digits of the token's SHA-256.
    static std::string IdFor(const std::string& token);

    static constexpr std::size_t kMinTokenBytes = 16;
};
