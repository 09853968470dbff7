#pragma once
// The desktop stand-in of the platform sign-in: the machine's user is the platform user, and the
// id token is a random secret made on the first sign-in and kept in the owner-only credential store.
#include <string>

#include "online/PlatformSignIn.h"

namespace engine {
class CredentialStore;
}

class DesktopSignIn : public PlatformSignIn {
public:
    static constexpr const char* kTokenKey = "PLATFORM_ID_TOKEN";

    explicit DesktopSignIn(engine::CredentialStore& credentials) : credentials_(credentials) {}

    // Fails only when the token can be neither read nor kept.
    void Authenticate(std::function<void(bool)> done) override;
    bool IsAuthenticated() const override { return !token_.empty(); }
    std::string IdToken() const override { return token_; }

private:
    engine::CredentialStore& credentials_;
    std::string token_;
};
