/*
 * Signs the user in with the stored token and makes a new one only when none can be read. The
 * callback runs before Authenticate returns.
 */
#include "online/DesktopSignIn.h"

#include <openssl/rand.h>

#include "core/UtilsLog.h"
#include "engine/CredentialStore.h"

namespace {

std::string RandomToken() {
    // The 32 random bytes become 64 hex digits, high half first, so 0xa7 gives "a7"; if RAND_bytes
    // fails, the result is empty.
    unsigned char raw[32];
    if (RAND_bytes(raw, sizeof raw) != 1) return {};
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : raw) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

}  // namespace

void DesktopSignIn::Authenticate(std::function<void(bool)> done) {
    token_ = credentials_.GetString(kTokenKey);
    if (token_.empty()) {
        std::string made = RandomToken();
        // A token that is not kept would make a new platform user at every start.
        if (!made.empty() && credentials_.SetString(kTokenKey, made)) {
            // Set only after the store accepted the token, so otherwise IsAuthenticated stays
            // false.
            token_ = std::move(made);
        } else {
            CustomUtils::Utils::LogError("platform sign-in: the user's token cannot be kept in " +
                                         credentials_.File().string());
        }
    }
    if (done) done(IsAuthenticated());
}
