#pragma once
// The stored sign-in of this device: the custom id in the settings store, its password and the
// guest account's token in the owner-only credential store. Older forms are moved on reading: a
// password found in the plain settings store, and the generated account of earlier versions.
// Secrets are never logged.
#include <string>

namespace engine {
class SettingsStore;
class CredentialStore;
}  // namespace engine

class SignInCredentials {
public:
    // Where earlier versions kept their generated account (credential store).
    static constexpr const char* kOldAccountIdKey = "LOCAL_ACCOUNT_ID";
    static constexpr const char* kOldAccountPasswordKey = "LOCAL_ACCOUNT_PW";
    // The guest account's session token, its only way back in.
    static constexpr const char* kGuestTokenKey = "GUEST_TOKEN";

    struct Login {
        std::string id;
        std::string password;
        bool Complete() const { return !id.empty() && !password.empty(); }
    };

    SignInCredentials(engine::SettingsStore& settings, engine::CredentialStore& credentials)
        : settings_(settings), credentials_(credentials) {}

    // The stored id and password (empty when absent), after moving the older forms.
    Login Read();
    // False when either could not be written.
    bool Store(const Login& login);
    void Forget();
    // Whether the device keeps a sign-in of any form (for telling a damaged database from a new one).
    bool Any() const;

    std::string GuestToken() const;
    bool StoreGuestToken(const std::string& token);
    void ForgetGuest();

private:
    void MoveOldAccount();
    void MovePlainPassword();

    engine::SettingsStore& settings_;
    engine::CredentialStore& credentials_;
};
