#pragma once
// An embedded web page: loads an address and reports every page that finished loading with its
// address (after redirects, each address on the way), so the game can read a sign-in result from
// where the site sends the player. Shown inside margins of the screen; its cookies can be cleared.
#include <functional>
#include <string>

namespace engine {

class WebView {
public:
    struct Margins {
        int left = 0, top = 0, right = 0, bottom = 0;  // pixels of the reference canvas
    };
    using LoadedHandler = std::function<void(const std::string& url)>;
    using ErrorHandler = std::function<void(const std::string& url, const std::string& error)>;

    virtual ~WebView() = default;

    virtual void SetUserAgent(std::string userAgent) = 0;
    virtual void SetMargins(Margins margins) = 0;
    virtual void SetLoadedHandler(LoadedHandler handler) = 0;
    virtual void SetErrorHandler(ErrorHandler handler) = 0;
    // Starts loading; the handlers are called in later frames.
    virtual void LoadURL(const std::string& url) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void ClearCookies() = 0;
};

}  // namespace engine
