#pragma once
// Client of the game's own web server: posts the login request as JSON and reads the answer, which
// the server sends enciphered (WebCipher). Nothing in the game starts it; a button may be bound to
// WebRequest_Login. The secret is a setting and is never logged.
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "online/E_WebRequestResult.h"
#include "online/WebResponse_login.h"

class WebController : public engine::Component {
public:
    using TextCallback = std::function<void(const std::string&)>;

    static inline engine::Ref<WebController> instance;

    std::string _postBaseURL;  // "<base>/{0}", {0} the request name
    std::string _TestURL;
    std::string test;

    // Builds and posts the login request; the decoded answer is kept in lastLogin.
    void WebRequest_Login();
    // Posts `strPostData` ("." when empty) to `strURL`; `strData` gets the answer text unless the
    // request failed.
    engine::Routine WebRequestData(std::string strURL, std::string strPostData, TextCallback strData);
    // GETs `uri`; `strData` gets the answer text unless the request failed.
    engine::Routine GetVersionRequest(std::string uri, TextCallback strData);

    std::optional<std::string> AESEncrypt256(const std::string& textToEncrypt) const;
    std::optional<std::string> AESDecrypte256(const std::string& textToDecrypt) const;
    // The login answer as the server sends it: Base64 of the enciphered JSON. None when any step fails.
    std::optional<WebResponse_login> DecodeLoginAnswer(const std::string& answer) const;

    // The address of a request by name.
    std::string RequestURL(const std::string& name) const;

    // The last login answer that decoded; none before one did.
    std::optional<WebResponse_login> lastLogin;
    // Set when the last login request ended: answered (decoded or not), failed, or not sent.
    bool loginEnded = false;

    // Re-reads the addresses, the user key and the secret from the configuration.
    void ReadSettings();

protected:
    void Awake() override;

private:
    engine::Routine CoLogin(std::string body);

    std::string _secretKey;
    std::string _userKey;
};
