#pragma once
// The desktop web view: an in-game page inside the screen margins that loads an address over HTTP,
// follows redirects (reporting every address it reaches, the redirecting ones too), keeps the
// site's cookies until they are cleared, and shows the page's title, its address and its text.
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/WebView.h"

namespace engine {
class Text;
}

class DesktopWebView : public engine::Component, public engine::WebView {
public:
    static constexpr int kMaxRedirects = 10;

    engine::Ref<engine::Text> text_title;
    engine::Ref<engine::Text> text_address;
    engine::Ref<engine::Text> text_body;

    void SetUserAgent(std::string userAgent) override { userAgent_ = std::move(userAgent); }
    void SetMargins(Margins margins) override;
    void SetLoadedHandler(LoadedHandler handler) override { loaded_ = std::move(handler); }
    void SetErrorHandler(ErrorHandler handler) override { error_ = std::move(handler); }
    void LoadURL(const std::string& url) override;
    void SetVisible(bool visible) override;
    void ClearCookies() override { cookies_.clear(); }

    // The address of the page shown (or being loaded); the cookies a site set, by host.
    const std::string& CurrentURL() const { return current_; }
    const std::map<std::string, std::map<std::string, std::string>>& Cookies() const { return cookies_; }
    bool IsLoading() const { return loading_; }

protected:
    void Awake() override;

private:
    void Fetch(const std::string& url, int hops, unsigned generation);
    void Show(const std::string& title, const std::string& text);
    void Report(const std::string& url);
    void Report(const std::string& url, const std::string& error);
    void KeepCookies(const std::string& url, const std::vector<std::string>& setCookies);
    std::string CookieHeader(const std::string& url) const;

    std::string userAgent_;
    LoadedHandler loaded_;
    ErrorHandler error_;
    std::string current_;
    bool loading_ = false;
    unsigned generation_ = 0;  // a newer load makes the answers of an older one stale
    std::map<std::string, std::map<std::string, std::string>> cookies_;
};
