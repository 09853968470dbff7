#include "backend/PasswordHasher.h"

// SHA-256 by its low-level calls: an HMAC state copied as a plain struct costs no allocation.
// The define only helps when this file compiles alone; in a unit of several files the headers may
// already be in, so the warning is also turned off for this file's code below.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <cstring>

#include "backend/BackendError.h"
#include "backend/SessionToken.h"
#include "backend/VerifiedPasswords.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kDigestBytes = 32;
constexpr std::size_t kBlockBytes = 64;

// PBKDF2-HMAC-SHA256 for one 32-byte block, the same bytes as PKCS5_PBKDF2_HMAC. The keyed inner
// and outer hash states are made once and copied for each round, so a round is two SHA-256 blocks
// and nothing else (OpenSSL's own loop spends twice that on contexts and allocations). The work an
// attacker must do per guess is unchanged.
void Pbkdf2Sha256(std::string_view password, const std::vector<unsigned char>& salt, int iterations,
                  unsigned char* out) {
    unsigned char key[kBlockBytes] = {};
    if (password.size() > kBlockBytes)
        SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key);
    else
        std::memcpy(key, password.data(), password.size());
    unsigned char pad[kBlockBytes];
    SHA256_CTX inner, outer, round;
    for (std::size_t i = 0; i < kBlockBytes; ++i) pad[i] = key[i] ^ 0x36;
    SHA256_Init(&inner);
    SHA256_Update(&inner, pad, kBlockBytes);
    for (std::size_t i = 0; i < kBlockBytes; ++i) pad[i] = key[i] ^ 0x5c;
    SHA256_Init(&outer);
    SHA256_Update(&outer, pad, kBlockBytes);

    unsigned char u[kDigestBytes];
    const unsigned char blockIndex[4] = {0, 0, 0, 1};
    round = inner;
    SHA256_Update(&round, salt.data(), salt.size());
    SHA256_Update(&round, blockIndex, sizeof blockIndex);
    SHA256_Final(u, &round);
    round = outer;
    SHA256_Update(&round, u, kDigestBytes);
    SHA256_Final(u, &round);
    std::memcpy(out, u, kDigestBytes);
    for (int n = 1; n < iterations; ++n) {
        round = inner;
        SHA256_Update(&round, u, kDigestBytes);
        SHA256_Final(u, &round);
        round = outer;
        SHA256_Update(&round, u, kDigestBytes);
        SHA256_Final(u, &round);
        for (std::size_t k = 0; k < kDigestBytes; ++k) out[k] ^= u[k];
    }
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(pad, sizeof pad);
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
    OPENSSL_cleanse(&round, sizeof round);
}
}  // namespace

PasswordHasher::PasswordHasher(int iterations) : iterations_(iterations < 1 ? 1 : iterations) {}

std::vector<unsigned char> PasswordHasher::Derive(std::string_view password, const std::vector<unsigned char>& salt,
                                                  int iterations) {
    if (iterations < 1) throw BackendError("500", "Password hashing failed");
    std::vector<unsigned char> out(kDigestBytes);
    Pbkdf2Sha256(password, salt, iterations, out.data());
    return out;
}

PasswordHasher::Hash PasswordHasher::Make(std::string_view password) const {
    Hash hash;
    hash.salt = SessionToken::RandomBytes(kSaltBytes);
    hash.iterations = iterations_;
    hash.digest = Derive(password, hash.salt, iterations_);
    VerifiedPasswords::Remember(password, hash);
    return hash;
}

bool PasswordHasher::Verify(std::string_view password, const Hash& stored) {
    if (stored.iterations < 1 || stored.salt.empty() || stored.digest.size() != kDigestBytes) return false;
    if (VerifiedPasswords::Contains(password, stored)) return true;
    std::vector<unsigned char> digest = Derive(password, stored.salt, stored.iterations);
    if (CRYPTO_memcmp(digest.data(), stored.digest.data(), kDigestBytes) != 0) return false;
    VerifiedPasswords::Remember(password, stored);
    return true;
}

void PasswordHasher::Decoy(std::string_view password) const {
    static const std::vector<unsigned char> salt(kSaltBytes, 0x5a);
    Derive(password, salt, iterations_);
}

#pragma GCC diagnostic pop
