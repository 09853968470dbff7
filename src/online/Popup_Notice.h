#pragma once
// The embedded web page of the Quillbay account link. It opens the platform's game-login page;
// when the platform sends the player on to its login-ok address, the connect key is read from that
// address, the account data is fetched and stored as the link, the cleared chapters are reported,
// and the page closes (its cookies cleared).
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/PopupBase.h"

namespace engine {
class SceneObject;
class WebView;
}  // namespace engine

class Popup_Notice : public PopupBase {
public:
    // Makes the web view on `host` (an object of the popup); none set: the desktop web view.
    using WebViewFactory = std::function<engine::WebView*(engine::SceneObject& host)>;
    static inline WebViewFactory webViewFactory;

    static constexpr const char* kUserAgent =
        "Mozilla/5.0 (Linux; Android 7.0; SM-G892A Build) AppleWebKit/537.36 (KHTML, like Gecko) Version/4.0 "
        "Chrome/60.0.3112.107 Mobile Safari/537.36";
    static constexpr const char* kLoginOkPath = "/game/login_ok/";
    static constexpr const char* kInfoPath = "/game/info/";

    engine::Ref<engine::SceneObject> webViewObject;  // the web view's object, made on demand
    bool _isInit = false;
    std::string _urlStr;
    std::string userinfo;
    std::string quillbayConnectKey;
    std::function<void()> _Callback;

    void SetURL(std::string urlStr);
    void SetCallback(std::function<void()> callback) { _Callback = std::move(callback); }

    void InitUI() override;
    void OpenPopup() override;
    void OpenWebView(const std::string& strUrl, int left, int top, int right, int bottom);
    // Called for every page the web view finished loading.
    void OnPageLoaded(const std::string& okURL);
    engine::Routine GetUserInfoRequest();
    void GetUserInfoSuccess(const std::string& strData);
    engine::Routine SendEventInfo();
    void CloseWebview();
    void ClosePopup(bool bEscape, Action callback, bool save) override;

    // The web view while the page is open; none otherwise.
    engine::WebView* WebView() const;

private:
    engine::WebView* _webView = nullptr;  // lives on webViewObject
    engine::RoutineId _coUserInfo;
    engine::RoutineId _coSendEvent;
};
