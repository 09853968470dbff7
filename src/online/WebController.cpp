/*
 * Talks to the game's web server: it builds addresses from the configuration, posts the login
 * request, and deciphers and parses the answer. WebRequest_Login starts CoLogin, which passes
 * through WebRequestData to FetchText; the text returns through a callback that fills lastLogin.
 * Whoever waits should look at loginEnded first: once it is true, an empty lastLogin means the
 * login failed.
 */
#include "online/WebController.h"

#include "core/GameConfig.h"
#include "core/UtilsLog.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "online/WebCipher.h"
#include "online/WebFetch.h"
#include "online/WebRequest_login.h"

namespace Utils = CustomUtils::Utils;

namespace {

// Sends the request and hands the answer's text on; a failed request is only logged.
engine::Routine FetchText(WebFetch::Request request, WebController::TextCallback strData) {
    auto answer = std::make_shared<std::optional<WebFetch::Response>>();
    co_await WebFetch::Fetch(request, answer);
    if (!(*answer)->Ok()) {
        Utils::LogError("WebController: " + request.url + ": " + (*answer)->error);
        co_return;
    }
    if (strData) strData((*answer)->body);
}

}  // namespace

void WebController::Awake() {
    instance = this;
    engine::Engine::Current().MarkSurvive(Owner());
    ReadSettings();
}

// Trailing slashes are removed so that the joined address has exactly one: "host/" and "login"
// give "host/login".
void WebController::ReadSettings() {
    std::string base = GameConfig::Get("web_server_url");
    while (!base.empty() && base.back() == '/') base.pop_back();
    _postBaseURL = base + "/{0}";
    _TestURL = GameConfig::Get("web_test_url");
    _userKey = GameConfig::Get("web_user_key");
    _secretKey = GameConfig::Get("web_secret");
}

std::string WebController::RequestURL(const std::string& name) const {
    std::string url = _postBaseURL;
    if (const std::size_t at = url.find("{0}"); at != std::string::npos) url.replace(at, 3, name);
    return url;
}

// Whatever the name says, WebCipher uses a 16-byte key, which is AES-128.
std::optional<std::string> WebController::AESEncrypt256(const std::string& textToEncrypt) const {
    return WebCipher(_secretKey).Encrypt(textToEncrypt);
}

std::optional<std::string> WebController::AESDecrypte256(const std::string& textToDecrypt) const {
    return WebCipher(_secretKey).Decrypt(textToDecrypt);
}

// Gives nothing when deciphering fails, and passes on FromJson's own result otherwise.
std::optional<WebResponse_login> WebController::DecodeLoginAnswer(const std::string& answer) const {
    auto plain = AESDecrypte256(answer);
    return plain ? WebResponse_login::FromJson(*plain) : std::nullopt;
}

void WebController::WebRequest_Login() {
    // Both are reset first, so an earlier login's result cannot be taken for this one's.
    loginEnded = false;
    lastLogin.reset();
    if (_secretKey.empty()) {
        // Without the shared secret the answer cannot be read, so nothing is sent.
        Utils::LogError("WebController: the login request is not sent: no cipher secret is configured (web_secret)");
        // Set here too, or anyone waiting for the end would wait for a request that was never
        // sent.
        loginEnded = true;
        return;
    }
    const engine::DeviceInfo& device = engine::Engine::Current().App().Device();
    WebRequest_login request;
    request.user_key = _userKey;
    request.language = device.systemLanguage;
    request.android_keys = device.deviceUniqueIdentifier;
    request.device_serial = device.deviceModel;
    StartRoutine(CoLogin(request.ToJson()));
}

engine::Routine WebController::CoLogin(std::string body) {
    // Named, not a temporary in the co_await: see engine::Until.
    TextCallback read = [this](const std::string& text) {
        lastLogin = DecodeLoginAnswer(text);
        if (lastLogin)
            Utils::Log("WebController: login answered with result " + std::to_string(lastLogin->result));
        else
            Utils::LogError("WebController: the login answer could not be decoded");
    };
    co_await WebRequestData(RequestURL("login"), std::move(body), read);
    // Reached after a failed request as well, because FetchText returns normally then.
    loginEnded = true;
}

engine::Routine WebController::WebRequestData(std::string strURL, std::string strPostData, TextCallback strData) {
    WebFetch::Request request;
    request.method = "POST";
    request.url = std::move(strURL);
    // An empty body is replaced by a single dot, so the POST always carries some content.
    request.body = strPostData.empty() ? std::string(".") : std::move(strPostData);
    co_await FetchText(std::move(request), std::move(strData));
}

// Sets only the address, leaving the method and body at the request's defaults.
engine::Routine WebController::GetVersionRequest(std::string uri, TextCallback strData) {
    WebFetch::Request request;
    request.url = std::move(uri);
    co_await FetchText(std::move(request), std::move(strData));
}
