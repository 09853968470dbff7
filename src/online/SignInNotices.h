#pragma once
// The notice step of the sign-in: reads the operators' flags, asks for an update when the app is
// older than the lowest allowed version (the sign-in stops there), shows the login notice, then
// goes on to the player's data.
#include <string>

#include "engine/Routine.h"

class LoginController;

class SignInNotices {
public:
    explicit SignInNotices(LoginController& login) : login_(login) {}

    // Reads the notice list into the controller's flags; a failed read leaves them empty.
    engine::Routine TryGetNoticeList();
    engine::Routine CoGetNoticeInfo();
    // The game's store page for the device's platform, from the configuration.
    static std::string StorePageAddress(const std::string& platform);

private:
    // True when the question was asked.
    bool AskForUpdate();
    // A blocking notice (maintenance) quits unsaved on confirm.
    void ShowLoginNotice();

    LoginController& login_;
};
