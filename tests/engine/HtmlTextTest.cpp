/*
 * Feeds short pages to HtmlText::FromHtml and compares the title and readable text it returns,
 * with one table driving a single test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/HtmlText.h"

namespace {

TEST(HtmlTextTest, ShowsTheTitleAndTheReadableText) {
    // Block tags become line breaks, and runs of whitespace shrink to one space. Entities that are
    // unknown or malformed stay as written, while character zero becomes U+FFFD, the bytes EF BF
    // BD. An unfinished tag or an unclosed script swallows the rest of the input.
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
        const engine::HtmlText page = engine::HtmlText::FromHtml(c.html);
        EXPECT_EQ(page.title, c.title) << c.html;
        EXPECT_EQ(page.text, c.text) << c.html;
    }
}

}  // namespace
