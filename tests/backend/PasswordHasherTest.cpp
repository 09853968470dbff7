/*
 * Compares the PBKDF2 derivation of PasswordHasher with OpenSSL's own and checks how verified
 * passwords are remembered. Verify can accept a pair of password and stored hash that
 * VerifiedPasswords already knows, without deriving the digest again. That memory outlives a
 * single call, so the second test depends on the order of its checks.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <string>
#include <vector>

#include "backend/PasswordHasher.h"
#include "backend/VerifiedPasswords.h"

namespace {

std::vector<unsigned char> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Writes two digits per byte, the high four bits first: 0x1f becomes "1f".
std::string Hex(const std::vector<unsigned char>& b) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : b) out += {digits[c >> 4], digits[c & 15]};
    return out;
}

// Asks OpenSSL for 32 bytes, the length of one SHA-256 digest. The call answers 1 on success.
std::vector<unsigned char> Reference(const std::string& password, const std::vector<unsigned char>& salt, int rounds) {
    std::vector<unsigned char> out(32);
    EXPECT_EQ(PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                                static_cast<int>(salt.size()), rounds, EVP_sha256(), 32, out.data()),
              1);
    return out;
}

TEST(PasswordHasher, DerivesTheSameBytesAsOpenSslsPbkdf2) {
    // The published vector of PBKDF2-HMAC-SHA256 ("password", "salt", one round).
    EXPECT_EQ(Hex(PasswordHasher::Derive("password", Bytes("salt"), 1)),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    const std::vector<unsigned char> salt16(16, 0xA7);
    // Passwords around the HMAC block size (a longer key is hashed first), a few round counts.
    for (const std::string& password : {std::string(), std::string("pw"), std::string(63, 'k'), std::string(64, 'k'),
                                        std::string(65, 'k'), std::string(200, 'z')})
        for (int rounds : {1, 2, 3, 1000})
            EXPECT_EQ(PasswordHasher::Derive(password, salt16, rounds), Reference(password, salt16, rounds))
                << password.size() << " bytes, " << rounds << " rounds";
    // A salt of 37 bytes shows that the derivation does not depend on the usual length of 16.
    EXPECT_EQ(PasswordHasher::Derive("pw", Bytes("a much longer salt than sixteen bytes"), 10),
              Reference("pw", Bytes("a much longer salt than sixteen bytes"), 10));
}

TEST(PasswordHasher, ARightPasswordIsRememberedForItsStoredHashOnly) {
    PasswordHasher hasher(1000);
    PasswordHasher::Hash made = hasher.Make("right-pw");
    EXPECT_TRUE(PasswordHasher::Verify("right-pw", made));
    EXPECT_FALSE(PasswordHasher::Verify("wrong-pw", made));
    // right-pw has just been verified, so it may already be remembered. Flipping one bit of the
    // digest must still make it fail, or a changed stored hash would go unnoticed.
    PasswordHasher::Hash tampered = made;
    tampered.digest[0] ^= 1;
    EXPECT_FALSE(PasswordHasher::Verify("right-pw", tampered)) << "what is remembered is tied to the stored digest";

    // A remembered pair passes without the slow work: this stored digest was never derived from it.
    PasswordHasher::Hash remembered{std::vector<unsigned char>(16, 3), std::vector<unsigned char>(32, 9), 1000};
    // This has to fail first. Otherwise the success after Remember would not show that the memory
    // made the difference.
    EXPECT_FALSE(PasswordHasher::Verify("kept-pw", remembered));
    VerifiedPasswords::Remember("kept-pw", remembered);
    EXPECT_TRUE(PasswordHasher::Verify("kept-pw", remembered));
    // One trailing space makes it another password, so the remembered entry must not match.
    EXPECT_FALSE(PasswordHasher::Verify("kept-pw ", remembered));
}

}  // namespace
