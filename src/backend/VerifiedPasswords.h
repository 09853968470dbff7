#pragma once
// Passwords this process has already checked (or set) against a stored hash, so that signing in
// again with the same password to an account with the same stored hash (a simulation's scratch
// copies of one profile, one process) costs no second slow hash. Only a right password is kept, and
// only as a digest keyed with a random secret of this process, never in clear: a wrong password
// always pays the full check. Safe to use from several threads.
#include <string_view>

#include "backend/PasswordHasher.h"

class VerifiedPasswords {
public:
    static bool Contains(std::string_view password, const PasswordHasher::Hash& stored);
    static void Remember(std::string_view password, const PasswordHasher::Hash& stored);
    // Forgets every kept password: the next check of each pays the slow hash again (benchmarks).
    static void Clear();
};
