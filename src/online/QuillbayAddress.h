#pragma once
// The Quillbay platform's addresses as the game builds them, under the platform's host (the
// "quillbay_host" setting): the game-login page, the login-ok address that carries the connect
// key, the account data and the chapter clear report.
#include <optional>
#include <string>

class QuillbayAddress {
public:
    // The configured host without a trailing "/".
    static std::string Host();
    static std::string GameLogin();
    static std::string LoginOkPrefix();
    static std::string Info(const std::string& connectKey);
    // `chapterNumber` counts from 1.
    static std::string ClearReport(const std::string& connectKey, int chapterNumber);
    // The connect key of a login-ok address on the platform's host; none for any other address or
    // a key that is empty or holds anything but letters, digits and "-_.~" (it goes into paths as it is).
    static std::optional<std::string> ConnectKeyOf(const std::string& url);
};
