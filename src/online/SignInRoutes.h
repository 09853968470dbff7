#pragma once
// The routes by which the sign-in controller gets the player a session: opening the service, then
// the custom id and password (join or login), the platform federation, a guest account, or the
// session token the device keeps. Every route ends by going on to the stored account link.
#include <string>
#include <string_view>

#include "backend/BackendResult.h"
#include "engine/Routine.h"

class LoginController;

class SignInRoutes {
public:
    explicit SignInRoutes(LoginController& login) : login_(login) {}

    void TryBackendInit();
    engine::Routine CoBackendPlatformType();
    void TryJoinCustom();
    void TryLoginCustom();
    engine::Routine CoJoinCustom(std::string inID, std::string inPW);
    engine::Routine CoLoginCustom(std::string inID, std::string inPW);
    void TryGuestLogin();
    engine::Routine BackendGuestLogin();
    engine::Routine GetLoginBackendToken();
    void DeleteUser();

private:
    void ClearAccountSettings();
    // True for the answer's expected refusal (which frees the panel's buttons); any other failure
    // goes to the common failure path.
    bool RefusedWith(const BackendResult& answer, std::string_view status);
    // Hides the panel, then stores the id and password a frame later, as the sign-in's order has it.
    engine::Routine CoKeepLogin(std::string inID, std::string inPW);
    engine::Routine CoRetryBackendInit();
    void TryCustom(bool join);
    engine::Routine CoFederation();
    // Every route meets here once the service has signed the player in.
    engine::Routine CoSignedIn(std::string accessToken);
    void ShowLoginFail();

    LoginController& login_;
    std::string accessToken_;
    std::string initFailure_;  // the last failure to open the service, said once
};
