/*
 * Keeps the sign-in id in the settings store and the secrets in the credential store. Read first
 * brings older forms into this layout and then reads it; both moves write the new place before
 * deleting the old one, so a refused write loses nothing.
 */
#include "online/SignInCredentials.h"

#include "core/ConstValue.h"
#include "core/UtilsLog.h"
#include "engine/CredentialStore.h"
#include "engine/SettingsStore.h"

namespace Utils = CustomUtils::Utils;

SignInCredentials::Login SignInCredentials::Read() {
    MoveOldAccount();
    MovePlainPassword();
    Login login{settings_.GetString(ConstValue::LOGIN_ID), credentials_.GetString(ConstValue::LOGIN_PW)};
    // Until a refused credential store lets the password be moved, it is still read where it is.
    if (login.password.empty()) login.password = settings_.GetString(ConstValue::LOGIN_PW);
    return login;
}

void SignInCredentials::MoveOldAccount() {
    // An id already in the settings store wins, and the old account is then left untouched.
    if (settings_.Has(ConstValue::LOGIN_ID) || !credentials_.Has(kOldAccountIdKey)) return;
    const Login old{credentials_.GetString(kOldAccountIdKey), credentials_.GetString(kOldAccountPasswordKey)};
    // Half an account cannot sign in, so it is not moved.
    if (!old.Complete()) return;
    if (!Store(old)) {
        Utils::LogError("sign-in: the account of an earlier version could not be moved; it is moved at the next start");
        return;
    }
    credentials_.Delete(kOldAccountIdKey);
    credentials_.Delete(kOldAccountPasswordKey);
    Utils::Log("sign-in: the account of an earlier version now signs in by its id " + old.id);
}

void SignInCredentials::MovePlainPassword() {
    if (!settings_.Has(ConstValue::LOGIN_PW)) return;
    const std::string password = settings_.GetString(ConstValue::LOGIN_PW);
    // An empty password is not written, which would overwrite one already in the credential store;
    // its entry is just deleted below.
    if (!password.empty() && !credentials_.SetString(ConstValue::LOGIN_PW, password)) {
        Utils::LogError("sign-in: the password in the settings store could not be moved to " +
                        credentials_.File().string() + "; it stays until it can");
        return;
    }
    settings_.Delete(ConstValue::LOGIN_PW);
    Utils::Log("sign-in: the password found in the settings store was moved to the credential store");
}

bool SignInCredentials::Store(const Login& login) {
    // The password first: an id without its password would only show the panel again.
    const bool password = credentials_.SetString(ConstValue::LOGIN_PW, login.password);
    const bool id = settings_.SetString(ConstValue::LOGIN_ID, login.id);
    return password && id;
}

void SignInCredentials::Forget() {
    settings_.Delete(ConstValue::LOGIN_ID);
    // Read falls back to this entry, so leaving it would bring the forgotten password back.
    settings_.Delete(ConstValue::LOGIN_PW);
    credentials_.Delete(ConstValue::LOGIN_PW);
}

// Goes by the presence of an id or a token, not by whether the sign-in is complete: a password
// alone does not count.
bool SignInCredentials::Any() const {
    return settings_.Has(ConstValue::LOGIN_ID) || credentials_.Has(kOldAccountIdKey) || credentials_.Has(kGuestTokenKey);
}

std::string SignInCredentials::GuestToken() const { return credentials_.GetString(kGuestTokenKey); }

bool SignInCredentials::StoreGuestToken(const std::string& token) { return credentials_.SetString(kGuestTokenKey, token); }

// Separate from Forget, which leaves the guest token in place.
void SignInCredentials::ForgetGuest() { credentials_.Delete(kGuestTokenKey); }
