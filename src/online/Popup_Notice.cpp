/*
 * Drives the account link as a chain of callbacks and routines. OpenPopup loads the page,
 * OnPageLoaded waits for the address with the connect key and starts GetUserInfoRequest,
 * GetUserInfoSuccess hands the account to the LoginController, and its callback starts
 * SendEventInfo, which ends in CloseWebview. Each routine clears its own id before it goes on to
 * work that may close the popup, because CloseWebview stops whatever those ids still name.
 */
#include "online/Popup_Notice.h"

#include <nlohmann/json.hpp>

#include "core/UtilsLog.h"
#include "engine/SceneObject.h"
#include "engine/WebView.h"
#include "online/DesktopWebView.h"
#include "online/LoginController.h"
#include "online/QuillbayAddress.h"
#include "online/WebFetch.h"

namespace Utils = CustomUtils::Utils;

namespace {

// A member of the account data as text: the platform may send the account number as a number.
bool Member(const nlohmann::json& json, const char* name, std::string& into) {
    // False for a missing member or one of another type, such as null or a fraction, which makes
    // the caller reject the whole account.
    auto it = json.find(name);
    if (it == json.end()) return false;
    if (it->is_string()) into = it->get<std::string>();
    else if (it->is_number_integer()) into = std::to_string(it->get<long long>());
    else return false;
    return true;
}

}  // namespace

void Popup_Notice::SetURL(std::string urlStr) {
    _urlStr = std::move(urlStr);
    userinfo.clear();
}

void Popup_Notice::InitUI() { _isInit = true; }

void Popup_Notice::OpenPopup() {
    PopupBase::OpenPopup();
    OpenWebView(_urlStr, 100, 220, 100, 100);
}

// The raw pointer counts only while webViewObject still refers to its host, so other methods ask
// here instead of reading _webView.
engine::WebView* Popup_Notice::WebView() const { return webViewObject ? _webView : nullptr; }

void Popup_Notice::OpenWebView(const std::string& strUrl, int left, int top, int right, int bottom) {
    if (!WebView()) {
        engine::SceneObject& host = Owner().CreateChild("WebView");
        webViewObject = &host;
        _webView = webViewFactory ? webViewFactory(host) : &host.AddComponent<DesktopWebView>();
    } else {
        webViewObject->SetActive(true);
    }
    engine::WebView* view = WebView();
    if (!view) {
        Utils::LogError("Popup_Notice: no web view could be made");
        return;
    }
    view->SetUserAgent(kUserAgent);
    view->SetErrorHandler([](const std::string& url, const std::string& error) {
        Utils::LogError("Popup_Notice: " + url + ": " + error);
    });
    // The web view and the sign-in keep their callbacks for later, so these hold a Ref and check
    // it in case the popup is gone by then.
    engine::Ref<Popup_Notice> self(this);
    view->SetLoadedHandler([self](const std::string& url) {
        if (self) self->OnPageLoaded(url);
    });
    view->SetMargins({left, top, right, bottom});
    // Loading comes after the handlers are set, so even a page that finishes at once reaches
    // OnPageLoaded.
    view->LoadURL(strUrl);
    view->SetVisible(true);
}

void Popup_Notice::OnPageLoaded(const std::string& okURL) {
    // Only the platform's login-ok address carries an account; other pages are the way there.
    auto key = QuillbayAddress::ConnectKeyOf(okURL);
    if (!key) return;
    quillbayConnectKey = *key;
    userinfo = QuillbayAddress::Info(*key);
    // A login-ok page may load more than once; stopping the earlier request keeps two from running
    // side by side.
    StopRoutine(_coUserInfo);
    _coUserInfo = StartRoutine(GetUserInfoRequest());
}

engine::Routine Popup_Notice::GetUserInfoRequest() {
    WebFetch::Request request;
    request.url = userinfo;
    request.headers.emplace_back("User-Agent", kUserAgent);
    // Shared with the fetch, which must have filled it by the end of the wait, since the result is
    // dereferenced without a check.
    auto answer = std::make_shared<std::optional<WebFetch::Response>>();
    co_await WebFetch::Fetch(request, answer);
    _coUserInfo = {};  // what follows may close the page, which stops this routine's handle
    if (!(*answer)->Ok()) {
        Utils::LogError("Popup_Notice: the account data could not be fetched: " + (*answer)->error);
        co_return;
    }
    GetUserInfoSuccess((*answer)->body);
}

void Popup_Notice::GetUserInfoSuccess(const std::string& strData) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the check below
    // catches.
    const nlohmann::json json = nlohmann::json::parse(strData, nullptr, false);
    std::string nick, id, badge, no;
    if (json.is_discarded() || !json.is_object() || !Member(json, "user_nick", nick) || !Member(json, "user_id", id) ||
        !Member(json, "user_badge", badge) || !Member(json, "user_no", no)) {
        Utils::LogError("Popup_Notice: the account data is not an account: " + strData.substr(0, 200));
        return;
    }
    LoginController* login = LoginController::instance.Get();
    if (!login) {
        Utils::LogError("Popup_Notice: no sign-in controller to keep the link");
        return;
    }
    // The link is one text in a fixed order: nick, id, badge, number, connect key.
    const std::string stored = nick + "," + id + "," + badge + "," + no + "," + quillbayConnectKey;
    engine::Ref<Popup_Notice> self(this);
    login->QuillbayLogin(stored, [self] {
        if (self) self->_coSendEvent = self->StartRoutine(self->SendEventInfo());
    });
}

engine::Routine Popup_Notice::SendEventInfo() {
    if (LoginController* login = LoginController::instance.Get()) co_await login->SendAllClearChapterEventInfo({});
    co_await engine::NextFrame{};
    // Without this, CloseWebview would stop the very routine that is calling it.
    _coSendEvent = {};
    CloseWebview();
}

void Popup_Notice::CloseWebview() {
    StopRoutine(_coSendEvent);
    StopRoutine(_coUserInfo);
    if (engine::WebView* view = WebView()) {
        view->ClearCookies();
        // Detached before the host is destroyed, so a late page load cannot start a new account
        // request.
        view->SetLoadedHandler({});
    }
    if (webViewObject) webViewObject->Destroy();
    webViewObject.Reset();
    _webView = nullptr;
    // Calls a copy, so a callback that sets a new one through SetCallback does not destroy the
    // function while it runs.
    if (auto callback = _Callback) callback();
    PopupBase::ClosePopup(false, {}, false);
}

// The arguments are ignored: every way of closing goes through the same cleanup, which then calls
// the base class directly and so does not come back here.
void Popup_Notice::ClosePopup(bool, Action, bool) { CloseWebview(); }
