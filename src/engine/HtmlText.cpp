/*
 * Turns HTML into a title and readable text in one forward scan, without building a tree of
 * elements. FromHtml copies the characters between tags into one of two raw buffers, skips tags,
 * comments and the bodies of scripts and styles, and leaves a marker byte wherever a block element
 * opens or closes. Each buffer then passes through DecodeEntities and after that through Tidy,
 * which turns the markers into line ends and collapses white space.
 */
#include "engine/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "engine/ui/Utf8.h"

namespace engine {

namespace {

std::string HtmlLower(std::string_view s) {
    std::string out(s);
    // Works byte by byte, so the result is as long as the input and offsets found in it also fit
    // the original. The unsigned char parameter keeps bytes above 127 from reaching tolower as
    // negative values, which is undefined.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A character reference that names no character shows as the replacement character.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    Utf8::Append(out, static_cast<char32_t>(cp));
}

// Distinct from '\n', because a newline in the source is ordinary white space to Tidy.
constexpr char kBreak = '\x01';  // where a block element ends a line

// Spaces and line breaks of the source collapse to one space; a line ends only at a block.
std::string Tidy(std::string_view raw) {
    std::string out;
    bool space = false;
    for (char c : raw) {
        if (c == kBreak) {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            if (!out.empty() && out.back() != '\n') out += '\n';
            space = false;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            // A space is only noted here and written once a visible character follows. With kBreak
            // shown as |, "a  b || c" becomes "a b", one newline, then "c": the second marker
            // finds a newline already there, and the space after it is dropped.
            space = true;
        } else {
            if (space && !out.empty() && out.back() != '\n') out += ' ';
            space = false;
            out += c;
        }
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

bool IsBlock(const std::string& tag) {
    static const char* blocks[] = {"p", "br", "div", "li", "ul", "ol", "tr", "table", "h1", "h2", "h3", "h4",
                                   "h5", "h6", "section", "article", "header", "footer", "form", "hr", "pre", "body"};
    // The comparison is exact, so the caller must pass the name in lower case.
    return std::any_of(std::begin(blocks), std::end(blocks), [&](const char* b) { return tag == b; });
}

}  // namespace

std::string HtmlText::DecodeEntities(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        // A semicolon more than 10 bytes after the ampersand does not count, so a stray '&' in
        // prose stays text. The longest code point, "&#x10FFFF;", has its semicolon at distance 9.
        if (end == std::string_view::npos || end - i > 10) {
            out += text[i];
            continue;
        }
        const std::string name(text.substr(i + 1, end - i - 1));
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string digits = name.substr(hex ? 2 : 1);
            char* stop = nullptr;
            const unsigned long cp = digits.empty() ? 0 : std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            // The empty check must come first: without digits strtoul is not called and stop is
            // still null. "&#x;" and "&#12a;" both stay as written.
            if (digits.empty() || *stop != '\0') {
                out += text[i];
                continue;
            }
            // Clamped before narrowing, so a value too wide for 32 bits cannot wrap round to a
            // valid character; 0x110000 is one past the last code point and becomes the
            // replacement character.
            AppendUtf8(out, static_cast<std::uint32_t>(std::min<unsigned long>(cp, 0x110000)));
        } else if (name == "amp") {
            out += '&';
        } else if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else if (name == "nbsp") {
            out += ' ';
        } else {
            // Writes just the ampersand and goes on with the next byte, so a reference inside the
            // rejected stretch still gets its turn: "&foo&lt;" gives "&foo<".
            out += text[i];
            continue;
        }
        // The loop's increment then steps over the semicolon. Decoded output is not scanned again,
        // so "&amp;lt;" gives "&lt;" and not "<".
        i = end;
    }
    return out;
}

HtmlText HtmlText::FromHtml(std::string_view html) {
    HtmlText page;
    std::string raw, title;
    bool inTitle = false;
    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] != '<') {
            const std::size_t next = std::min(html.find('<', i), html.size());
            (inTitle ? title : raw).append(html.substr(i, next - i));
            i = next;
            continue;
        }
        if (html.compare(i, 4, "<!--") == 0) {
            const std::size_t end = html.find("-->", i + 4);
            // An unclosed comment swallows the rest of the page.
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        const std::size_t close = html.find('>', i);
        if (close == std::string_view::npos) break;  // a cut-off tag shows nothing of itself
        std::string_view inside = html.substr(i + 1, close - i - 1);
        const bool ending = !inside.empty() && inside[0] == '/';
        if (ending) inside.remove_prefix(1);
        std::size_t nameEnd = 0;
        while (nameEnd < inside.size() && (std::isalnum(static_cast<unsigned char>(inside[nameEnd])))) ++nameEnd;
        const std::string tag = HtmlLower(inside.substr(0, nameEnd));
        // Moved past the tag before the script branch, whose offsets count from here.
        i = close + 1;
        if (!ending && (tag == "script" || tag == "style")) {
            // Script and style bodies may contain '<' and '>', so they are skipped by searching
            // for the closing tag in any letter case. Without one, the rest of the page is
            // dropped.
            const std::string lowered = HtmlLower(html.substr(i));
            const std::size_t end = lowered.find("</" + tag);
            const std::size_t after = end == std::string::npos ? std::string::npos : lowered.find('>', end);
            i = after == std::string::npos ? html.size() : i + after + 1;
            continue;
        }
        if (tag == "title") {
            inTitle = !ending;
            continue;
        }
        // Opening and closing tags both leave a marker; Tidy merges neighbours into one line end.
        if (IsBlock(tag)) raw += kBreak;
    }
    page.title = Tidy(DecodeEntities(title));
    // Tags split the text first, so an entity that decodes to markup stays text.
    page.text = Tidy(DecodeEntities(raw));
    return page;
}

}  // namespace engine
