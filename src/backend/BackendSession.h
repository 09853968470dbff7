#pragma once
// One signed-in connection of an account: the player, the token the client holds (only its hash is
// stored) and the connection number of the sign-in. Only the newest connection of an account is
// live, so a second copy of the game signed in to the same account takes over.
#include <cstdint>
#include <string>
#include <vector>

struct BackendSession {
    std::int64_t player = 0;
    std::string playerInDate;
    std::string token;  // given to the client once; empty when the client already holds it
    std::vector<unsigned char> tokenHash;
    std::int64_t connection = 0;
};
