/*
 * Turns tagged UI text into coloured runs and then into lines that fit a width. Parse strips the
 * known tags and keeps a stack of colours, so nested colour tags return to the outer colour. Lines
 * cuts the runs into tokens, places them one after another, and closes each line through Finish,
 * which trims and measures it. Text widths come from the caller's measure function, so no font is
 * needed here.
 */
#include "platform/TextLayout.h"

#include <cctype>

#include "engine/ui/Utf8.h"

namespace platform {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<engine::Color> ParseColor(std::string_view v) {
    // A leading quote is dropped together with the last character, whatever that is; a lone quote
    // leaves an empty value, which is refused below.
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() >= 2 ? v.size() - 2 : 0);
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    float c[4] = {1, 1, 1, 1};
    // Reads two digits per channel: "#FF8000" runs three times and gives 1, 128 / 255 = 0.502 and
    // 0, with alpha left at 1. Nine characters add a fourth round for alpha.
    for (std::size_t i = 0; i * 2 + 1 < v.size(); ++i) {
        const int hi = HexDigit(v[1 + i * 2]), lo = HexDigit(v[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return engine::Color{c[0], c[1], c[2], c[3]};
}

bool SameColor(const std::optional<engine::Color>& a, const std::optional<engine::Color>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

void Append(std::vector<TextRun>& runs, std::string_view text, const std::optional<engine::Color>& color) {
    if (text.empty()) return;
    if (!runs.empty() && SameColor(runs.back().color, color)) runs.back().text += text;
    else runs.push_back({std::string(text), color});
}

// Covers kana, ideographs and the full-width and half-width forms. Korean syllables are outside
// these ranges, so Korean text breaks at spaces like Latin text.
bool IsCjk(char32_t cp) {
    return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// One piece of a line: a word with the spaces after it, or a line feed.
struct Token {
    std::string text;
    std::optional<engine::Color> color;
    bool breakBefore = false;  // a line may start here
    bool newline = false;
    bool space = false;        // only spaces
};

// Splits the runs where a line may break and also where the colour changes. A colour change inside
// a word starts a token with breakBefore false, so "foo" followed by a red "bar" gives two tokens
// that wrapping keeps together.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens;
    bool lastCjk = false;
    for (const TextRun& run : runs) {
        const std::string& s = run.text;
        std::size_t i = 0;
        while (i < s.size()) {
            char32_t cp = 0;
            std::size_t n = engine::Utf8::Decode(s, i, cp);
            // An undecodable byte still moves the index on, otherwise the loop would not end.
            if (n == 0) n = 1;
            Token* cur = tokens.empty() ? nullptr : &tokens.back();
            if (cp == '\n') {
                tokens.push_back({"", run.color, true, true, false});
                lastCjk = false;
            } else if (cp == ' ' || cp == '\t') {
                // Spaces stick to the word before them; at a line start they make a token of their own.
                if (!cur || cur->newline) tokens.push_back({" ", run.color, true, false, true});
                else cur->text += ' ';
                lastCjk = false;
            } else {
                const bool cjk = IsCjk(cp);
                const bool afterSpace = cur && !cur->newline && !cur->text.empty() && cur->text.back() == ' ';
                // A break is allowed at the start, after a line feed or a space, and on either
                // side of a Chinese or Japanese character, hence the memory of the last one.
                const bool breakHere = !cur || cur->newline || afterSpace || cjk || lastCjk;
                if (breakHere || !SameColor(cur->color, run.color) || cur->space)
                    tokens.push_back({"", run.color, breakHere, false, false});
                tokens.back().text.append(s, i, n);
                lastCjk = cjk;
            }
            i += n;
        }
    }
    return tokens;
}

// Closes a line: trims it from the end, dropping runs that become empty, then measures what
// remains. A line of spaces ends with no runs and width 0.
void Finish(TextLine& line, const TextLayout::Measure& measure) {
    // Trailing spaces do not count for alignment.
    while (!line.runs.empty()) {
        std::string& t = line.runs.back().text;
        while (!t.empty() && t.back() == ' ') t.pop_back();
        if (!t.empty()) break;
        line.runs.pop_back();
    }
    line.width = 0;
    for (const TextRun& r : line.runs) line.width += measure(r.text);
}

}  // namespace

std::vector<TextRun> TextLayout::Parse(std::string_view text) {
    std::vector<TextRun> runs;
    // The bottom entry, no colour, is not popped, so a stray closing tag is harmless and back() is
    // valid.
    std::vector<std::optional<engine::Color>> stack{std::nullopt};
    // plain marks where the text not yet added to a run begins, while i looks ahead for tags. In
    // "a<color=#FF0000>b</color>c" it moves from "a" to "b" to "c", giving an uncoloured, a red
    // and an uncoloured run.
    std::size_t i = 0, plain = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t close = text.find('>', i);
        if (close == std::string_view::npos) break;
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        std::optional<engine::Color> push;
        bool pop = false;
        if (tag.substr(0, 6) == "color=") {
            push = ParseColor(tag.substr(6));
            known = push.has_value();
        } else if (tag == "/color") {
            pop = true;
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag.substr(0, 5) == "size=" || tag == "/size") {
        } else {
            known = false;
        }
        if (!known) {
            // Moving i but not plain leaves the unknown tag inside the pending text, so it is
            // shown as written. A colour tag with an unreadable value ends up here too.
            i = close + 1;
            continue;
        }
        Append(runs, text.substr(plain, i - plain), stack.back());
        if (push) stack.push_back(push);
        if (pop && stack.size() > 1) stack.pop_back();
        i = plain = close + 1;
    }
    Append(runs, text.substr(plain), stack.back());
    return runs;
}

std::vector<TextLine> TextLayout::Lines(const std::vector<TextRun>& runs, int maxWidth, const Measure& measure) {
    // Starts with one line, so an empty text still gives one empty line, and a text ending in a
    // line feed gives an empty last line.
    std::vector<TextLine> lines(1);
    int width = 0;  // of the current line, spaces included
    for (const Token& tok : Tokenize(runs)) {
        if (tok.newline) {
            Finish(lines.back(), measure);
            lines.emplace_back();
            width = 0;
            continue;
        }
        const int w = measure(tok.text);
        // Measured without its trailing spaces, a word that fits starts no new line.
        std::string_view word = tok.text;
        while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
        const int wordWidth = word.size() == tok.text.size() ? w : measure(word);
        // With maxWidth 100 and 60 already used, a word of 40 that measures 48 with its space
        // stays, since 60 + 40 fits; a word of 41 moves down. The test for width > 0 keeps a word
        // wider than the line from leaving an empty line before it.
        if (maxWidth > 0 && tok.breakBefore && !tok.space && width > 0 && width + wordWidth > maxWidth) {
            Finish(lines.back(), measure);
            lines.emplace_back();
            width = 0;
        }
        auto& line = lines.back();
        if (!line.runs.empty() && SameColor(line.runs.back().color, tok.color)) line.runs.back().text += tok.text;
        else line.runs.push_back({tok.text, tok.color});
        width += w;
    }
    Finish(lines.back(), measure);
    return lines;
}

}  // namespace platform
