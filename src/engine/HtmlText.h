#pragma once
// What the desktop web view shows of a page: its title and its readable text, taken from the HTML
// (tags dropped, scripts and styles skipped, block elements on lines of their own, entities
// decoded). Not a browser: no layout, no scripts.
#include <string>
#include <string_view>

namespace engine {

struct HtmlText {
    std::string title;
    std::string text;

    static HtmlText FromHtml(std::string_view html);
    // "&amp;", "&lt;", "&#39;", "&#x41;", ... as UTF-8; unknown entities stay as written.
    static std::string DecodeEntities(std::string_view text);
};

}  // namespace engine
