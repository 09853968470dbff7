#include "backend/PasswordHasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "backend/BackendError.h"
#include "backend/SessionToken.h"

namespace {
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kDigestBytes = 32;
}  // namespace

PasswordHasher::PasswordHasher(int iterations) : iterations_(iterations < 1 ? 1 : iterations) {}

std::vector<unsigned char> PasswordHasher::Derive(std::string_view password, const std::vector<unsigned char>& salt,
                                                  int iterations) {
    std::vector<unsigned char> out(kDigestBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(out.size()),
                          out.data()) != 1)
        throw BackendError("500", "Password hashing failed");
    return out;
}

PasswordHasher::Hash PasswordHasher::Make(std::string_view password) const {
    Hash hash;
    hash.salt = SessionToken::RandomBytes(kSaltBytes);
    hash.iterations = iterations_;
    hash.digest = Derive(password, hash.salt, iterations_);
    return hash;
}

bool PasswordHasher::Verify(std::string_view password, const Hash& stored) {
    if (stored.iterations < 1 || stored.salt.empty() || stored.digest.size() != kDigestBytes) return false;
    std::vector<unsigned char> digest = Derive(password, stored.salt, stored.iterations);
    return CRYPTO_memcmp(digest.data(), stored.digest.data(), kDigestBytes) == 0;
}

void PasswordHasher::Decoy(std::string_view password) const {
    static const std::vector<unsigned char> salt(kSaltBytes, 0x5a);
    Derive(password, salt, iterations_);
}
