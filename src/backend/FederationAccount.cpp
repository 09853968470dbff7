/*
 * Checks a platform token's length and derives a repeatable account id from it, so the same token
 * leads to the same account.
 */
#include "backend/FederationAccount.h"

#include <openssl/evp.h>

#include "backend/BackendError.h"

void FederationAccount::CheckToken(const std::string& token) {
    if (token.size() < kMinTokenBytes) throw BackendError("400", "The platform token is missing or too short");
}

std::string FederationAccount::IdFor(const std::string& token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw BackendError("500", "The platform token could not be hashed");
    static const char* digits = "0123456789abcdef";
    std::string id = "google:";
    // Each byte gives two digits, high half first: 0xa7 becomes "a7", so 16 bytes make 32 digits.
    for (unsigned int i = 0; i < 16 && i < length; ++i) {
        id += digits[digest[i] >> 4];
        id += digits[digest[i] & 15];
    }
    return id;
}
