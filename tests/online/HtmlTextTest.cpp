/*
 * Checks two helpers by tables of input and expected output: one turns HTML into a title and
 * readable text, the other splits web addresses and resolves redirect targets against a base. No
 * game and no network are needed, since each row is a direct call compared with fixed strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "online/HtmlText.h"
#include "online/WebFetch.h"

namespace {

// Block tags start a new line, inline tags such as b do not, and runs of white space shrink to one
// space. Script and style contents are dropped, and an unclosed script swallows the rest. Numeric
// references are decoded, so &#x41;&#66; gives AB, and &#0; becomes the replacement character
// U+FFFD. A reference the reader does not know stays as written.
TEST(HtmlTextTest, ShowsTheTitleAndTheReadableText) {
    const struct {
        const char* html;
        const char* title;
        const char* text;
    } cases[] = {
        {"<html><head><title>Quillbay &amp; you</title><style>p{color:red}</style></head>"
         "<body><h1>Welcome</h1><p>Sign   in\n to <b>link</b> the game.</p><script>var a = '<p>';</script>"
         "<ul><li>one</li><li>two</li></ul></body></html>",
         "Quillbay & you", "Welcome\nSign in to link the game.\none\ntwo"},
        {"plain text, no tags", "", "plain text, no tags"},
        {R"({"user_nick":"Reader"})", "", R"({"user_nick":"Reader"})"},
        {"<p>a &lt;b&gt; &#39;c&#39; &#x41;&#66; &unknown; &#xZZ; caf&eacute;</p>", "", "a <b> 'c' AB &unknown; &#xZZ; caf&eacute;"},
        {"<p>&#x1F600;&#0;</p>", "", "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
        {"<!-- hidden <p>not shown</p> --><p>shown</p><p>broken <a href=", "", "shown\nbroken"},
        {"<TITLE>Upper</TITLE><SCRIPT>x()</SCRIPT>body", "Upper", "body"},
        {"<p>open script<script>never closed", "", "open script"},
    };
    for (const auto& c : cases) {
        const HtmlText page = HtmlText::FromHtml(c.html);
        EXPECT_EQ(page.title, c.title) << c.html;
        EXPECT_EQ(page.text, c.text) << c.html;
    }
}

TEST(WebFetchTest, SplitsAndResolvesAddresses) {
    // The port belongs to the origin, the query stays with the path and the fragment is dropped. A
    // missing path becomes a slash, so a bare ?q turns into /?q. Other schemes, a missing scheme
    // and an empty host are refused.
    const struct {
        const char* url;
        bool ok;
        const char* origin;
        const char* path;
    } splits[] = {
        {"http://127.0.0.1:8080/game/info/k?x=1#top", true, "http://127.0.0.1:8080", "/game/info/k?x=1"},
        {"https://quillbay.example", true, "https://quillbay.example", "/"},
        {"https://quillbay.example?q", true, "https://quillbay.example", "/?q"},
        {"ftp://quillbay.example/x", false, "", ""},
        {"file:///etc/passwd", false, "", ""},
        {"quillbay.example/x", false, "", ""},
        {"http:///x", false, "", ""},
    };
    for (const auto& c : splits) {
        std::string origin, path;
        ASSERT_EQ(WebFetch::SplitUrl(c.url, origin, path), c.ok) << c.url;
        // For a refused address only the return value matters; the two outputs are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(origin, c.origin) << c.url;
        EXPECT_EQ(path, c.path) << c.url;
    }
    // A relative target replaces the last segment and the query of the base, so next against
    // /page/login_game/x?y=1 gives /page/login_game/next. A target starting with two slashes takes
    // over only the scheme.
    const struct {
        const char* base;
        const char* location;
        const char* resolved;
    } redirects[] = {
        {"http://a.example/page/login_game/x", "/game/login_ok/k", "http://a.example/game/login_ok/k"},
        {"http://a.example/page/login_game/x?y=1", "next", "http://a.example/page/login_game/next"},
        {"https://a.example/p", "//b.example/q", "https://b.example/q"},
        {"http://a.example/p", "https://c.example/r", "https://c.example/r"},
    };
    for (const auto& c : redirects) EXPECT_EQ(WebFetch::Resolve(c.base, c.location), c.resolved) << c.location;
}

}  // namespace
