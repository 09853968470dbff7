/*
 * Makes random tokens as hex text, checks the shape of a received one, and hashes one for storage
 * or lookup. New draws its bytes from RandomBytes, and one size constant ties its output to the
 * length LooksValid accepts.
 */
#include "backend/SessionToken.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "backend/BackendError.h"

namespace {
constexpr std::size_t kTokenBytes = 32;
}

std::vector<unsigned char> SessionToken::RandomBytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw BackendError("500", "No secure random numbers available");
    return bytes;
}

std::string SessionToken::New() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : RandomBytes(kTokenBytes)) {
        // High half first: the byte 0xa7 becomes "a7".
        token += kHex[b >> 4];
        token += kHex[b & 0xf];
    }
    return token;
}

bool SessionToken::LooksValid(std::string_view token) {
    // Upper-case digits are refused too, because New writes none.
    if (token.size() != kTokenBytes * 2) return false;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::vector<unsigned char> SessionToken::Hash(std::string_view token) {
    std::vector<unsigned char> digest(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    if (EVP_Digest(token.data(), token.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
        throw BackendError("500", "Token hashing failed");
    // The buffer had room for the largest digest; SHA-256 fills 32 bytes of it.
    digest.resize(size);
    return digest;
}
