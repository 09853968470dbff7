#pragma once
// Salted slow password hashes (PBKDF2-HMAC-SHA256 with a random salt per account). The password
// itself is never kept; checks compare in constant time. A password this process has already
// found right for a stored hash passes again without the slow work (VerifiedPasswords).
#include <string_view>
#include <vector>

class PasswordHasher {
public:
    static constexpr int kDefaultIterations = 600000;

    struct Hash {
        std::vector<unsigned char> salt;
        std::vector<unsigned char> digest;
        int iterations = 0;
    };

    explicit PasswordHasher(int iterations = kDefaultIterations);

    Hash Make(std::string_view password) const;
    static bool Verify(std::string_view password, const Hash& stored);
    // Spends the same work as a real check, so an unknown id answers as slowly as a wrong password.
    void Decoy(std::string_view password) const;

    // The slow hash itself: PBKDF2-HMAC-SHA256, 32 bytes (what Make stores and Verify compares).
    static std::vector<unsigned char> Derive(std::string_view password, const std::vector<unsigned char>& salt,
                                             int iterations);

private:
    int iterations_;
};
