#pragma once
// The platform's own sign-in of its local user (the phone's games account), whose id token the
// back-end's federation route signs in with.
#include <functional>
#include <string>

class PlatformSignIn {
public:
    virtual ~PlatformSignIn() = default;
    // Signs the local user in; `done(authenticated)` runs on the main thread, now or later.
    virtual void Authenticate(std::function<void(bool)> done) = 0;
    virtual bool IsAuthenticated() const = 0;
    // The id token of the signed-in user; empty before or without a sign-in.
    virtual std::string IdToken() const = 0;
};
