/*
 * Keeps only the hash of the operators' token and answers whether a presented one hashes to the
 * same bytes.
 */
#include "server/AdminToken.h"

#include <stdexcept>

#include <openssl/crypto.h>

#include "backend/SecretFile.h"
#include "backend/SessionToken.h"

AdminToken AdminToken::FromFile(const std::filesystem::path& file) {
    std::string token = SecretFile::Read(file);
    if (token.size() < kMinLength)
        throw std::runtime_error("the admin token in " + file.string() + " must be at least " +
                                 std::to_string(kMinLength) + " characters");
    AdminToken t;
    t.hash_ = SessionToken::Hash(token);
    return t;
}

bool AdminToken::Matches(std::string_view presented) const {
    if (!Enabled() || presented.empty()) return false;
    std::vector<unsigned char> given = SessionToken::Hash(presented);
    // CRYPTO_memcmp reads the given number of bytes from both sides, so the sizes must be equal
    // before it runs.
    return given.size() == hash_.size() && CRYPTO_memcmp(given.data(), hash_.data(), hash_.size()) == 0;
}
