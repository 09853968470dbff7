/*
 * Fetches a web page and draws it as three texts: title, address and body. LoadURL opens a new
 * generation and Fetch calls itself for each redirect under that same number, so answers to an
 * older load can be told apart and dropped. Cookies are stored from each answer before the next
 * request is built. Handlers run in the middle of this and may start another load or remove the
 * view, which is why the state is checked again after a redirect is reported.
 */
#include "online/DesktopWebView.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/HtmlText.h"
#include "online/WebFetch.h"

namespace {

constexpr float kCanvasWidth = 720.0f, kCanvasHeight = 1280.0f;
constexpr float kTitleHeight = 70.0f, kAddressHeight = 40.0f, kPad = 16.0f;

// The key of the cookie store: the origin part of the address, or an empty string when it cannot
// be split.
std::string HostOf(const std::string& url) {
    std::string origin, path;
    return WebFetch::SplitUrl(url, origin, path) ? origin : std::string{};
}

engine::Text& AddText(engine::SceneObject& parent, const char* name, int size, engine::Alignment alignment,
                      engine::Color color) {
    engine::SceneObject& o = parent.CreateChild(name);
    auto& text = o.AddComponent<engine::Text>();
    text.SetFontSize(size);
    text.SetAlignment(alignment);
    text.SetColor(color);
    // The labels are for reading only and should not catch pointer input.
    text.raycastTarget = false;
    return text;
}

}  // namespace

void DesktopWebView::Awake() {
    engine::SceneObject& page = Owner();
    auto& paper = page.AddComponent<engine::Image>(engine::AtlasSprite{"CommonUIAtlas", "common_dim"});
    paper.SetColor(engine::Color{0.97f, 0.97f, 0.95f, 1.0f});
    text_title = &AddText(page, "text_title", 30, engine::Alignment::MiddleLeft, engine::Color{0.1f, 0.1f, 0.15f, 1.0f});
    text_address = &AddText(page, "text_address", 18, engine::Alignment::MiddleLeft, engine::Color{0.3f, 0.35f, 0.6f, 1.0f});
    text_body = &AddText(page, "text_body", 24, engine::Alignment::UpperLeft, engine::Color{0.15f, 0.15f, 0.18f, 1.0f});
    // Comes last because the layout skips texts that do not exist yet.
    SetMargins({});
}

// Lays the page out around its centre, with y upwards. Margins of 20 left and right, 100 top and
// 60 bottom give a 680 by 1120 page moved 20 down. The title is then centred at 509, the address
// at 454, and the body, 962 high, at -63, which leaves one kPad below the address.
void DesktopWebView::SetMargins(Margins m) {
    // The lower bound of 42 still leaves the texts a width of 10 after padding.
    const float width = std::max(kCanvasWidth - m.left - m.right, 2 * kPad + 10);
    const float height = std::max(kCanvasHeight - m.top - m.bottom, kTitleHeight + kAddressHeight + 2 * kPad + 10);
    engine::Transform& t = Owner().GetTransform();
    t.SetSize({width, height});
    t.SetLocalPosition({(m.left - m.right) / 2.0f, (m.bottom - m.top) / 2.0f});
    const float inner = width - 2 * kPad;
    auto place = [](engine::Ref<engine::Text>& text, engine::Vec2 at, engine::Vec2 size) {
        if (!text) return;
        text->Owner().GetTransform().SetLocalPosition(at);
        text->Owner().GetTransform().SetSize(size);
    };
    const float top = height / 2 - kPad;
    place(text_title, {0, top - kTitleHeight / 2}, {inner, kTitleHeight});
    place(text_address, {0, top - kTitleHeight - kAddressHeight / 2}, {inner, kAddressHeight});
    const float bodyHeight = height - 2 * kPad - kTitleHeight - kAddressHeight - kPad;
    place(text_body, {0, -height / 2 + kPad + bodyHeight / 2}, {inner, bodyHeight});
}

void DesktopWebView::SetVisible(bool visible) { Owner().SetActive(visible); }

void DesktopWebView::LoadURL(const std::string& url) {
    loading_ = true;
    current_ = url;
    if (text_address) text_address->SetText(url);
    Show("…", "");
    // Raising the generation turns answers still on their way for an earlier address stale.
    Fetch(url, 0, ++generation_);
}

void DesktopWebView::Fetch(const std::string& url, int hops, unsigned generation) {
    WebFetch::Request request;
    request.url = url;
    if (!userAgent_.empty()) request.headers.emplace_back("User-Agent", userAgent_);
    // Built anew for each hop, so a redirect to another origin carries only that origin's cookies.
    if (std::string cookie = CookieHeader(url); !cookie.empty()) request.headers.emplace_back("Cookie", cookie);
    engine::Ref<DesktopWebView> self(this);
    WebFetch::Start(std::move(request), [self, url, hops, generation](const WebFetch::Response& r) {
        // The view may have been destroyed, or another load started, while the request ran.
        if (!self || self->generation_ != generation) return;
        DesktopWebView& view = *self.Get();
        view.current_ = url;
        if (view.text_address) view.text_address->SetText(url);
        if (!r.answered) {
            view.loading_ = false;
            view.Show("This page cannot be reached", r.error);
            view.Report(url, r.error);
            return;
        }
        // Stored before a redirect is followed, so that the next request already sends them.
        view.KeepCookies(url, r.setCookies);
        const bool redirect = r.status >= 300 && r.status < 400 && !r.location.empty();
        // Hops 0 to 9 are followed, ten in all; a redirect answering hop 10 ends as "Too many
        // redirects".
        if (redirect && hops < kMaxRedirects) {
            const std::string next = WebFetch::Resolve(url, r.location);
            // The redirecting page counts as loaded: the site's sign-in result is read from it too.
            view.Report(url);
            // The handler just called may have removed the view or loaded another address; the old
            // chain must then stop.
            if (!self || self->generation_ != generation) return;
            view.Fetch(next, hops + 1, generation);
            return;
        }
        view.loading_ = false;
        if (redirect) {
            view.Show("Too many redirects", url);
            view.Report(url, "more than " + std::to_string(kMaxRedirects) + " redirects");
            return;
        }
        const engine::HtmlText page = engine::HtmlText::FromHtml(r.body);
        view.Show(page.title.empty() ? url : page.title, page.text);
        // An error status still shows its body and counts as loaded: a 404 reports the error
        // first, then the address.
        if (r.status >= 400) view.Report(url, r.error);
        view.Report(url);
    });
}

// Through copies: a handler may replace the handlers while it runs.
void DesktopWebView::Report(const std::string& url) {
    if (LoadedHandler handler = loaded_) handler(url);
}

void DesktopWebView::Report(const std::string& url, const std::string& error) {
    if (ErrorHandler handler = error_) handler(url, error);
}

void DesktopWebView::Show(const std::string& title, const std::string& text) {
    if (text_title) text_title->SetText(title);
    if (text_body) text_body->SetText(text);
}

void DesktopWebView::KeepCookies(const std::string& url, const std::vector<std::string>& setCookies) {
    for (const std::string& line : setCookies) {
        // "sid=abc; Path=/" is cut to "sid=abc" and stored as sid with the value abc. Attributes
        // are dropped, and a later cookie of the same name replaces the value. A line without a
        // semicolon is taken whole.
        const std::string pair = line.substr(0, line.find(';'));
        // Only the first equals sign separates, so a value may contain more of them.
        const std::size_t eq = pair.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        cookies_[HostOf(url)][pair.substr(0, eq)] = pair.substr(eq + 1);
    }
}

// Joins the origin's cookies in name order, as in "a=1; b=2". An empty result makes Fetch leave
// the header out.
std::string DesktopWebView::CookieHeader(const std::string& url) const {
    auto it = cookies_.find(HostOf(url));
    if (it == cookies_.end()) return {};
    std::string header;
    for (const auto& [name, value] : it->second) header += (header.empty() ? "" : "; ") + name + "=" + value;
    return header;
}
