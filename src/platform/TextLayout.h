#pragma once
// Splits a UI text into coloured runs and lines. Colour tags "<color=#RRGGBB>" / "<color=#RRGGBBAA>"
// ... "</color>" colour their part; "<b>", "<i>" and "<size=..>" tags are dropped, and anything
// else in angle brackets is shown as written. Lines break at line feeds and, when a width is given,
// between words (any Chinese or Japanese character is a word of its own); a word wider than the
// line stays whole rather than being cut.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace platform {

struct TextRun {
    std::string text;
    std::optional<engine::Color> color;  // none: the text's own colour
};

struct TextLine {
    std::vector<TextRun> runs;  // neighbouring runs of one colour are merged
    int width = 0;              // pixels, without trailing spaces
};

class TextLayout {
public:
    using Measure = std::function<int(std::string_view)>;

    static std::vector<TextRun> Parse(std::string_view text);
    // maxWidth <= 0: no wrapping.
    static std::vector<TextLine> Lines(const std::vector<TextRun>& runs, int maxWidth, const Measure& measure);
};

}  // namespace platform
