/*
 * Tests the path from tagged text to wrapped lines: Parse splits the text into runs with an
 * optional colour, and Lines breaks those runs to a width using a measuring function passed in. A
 * fixed ten pixels per character replaces a real font, so expected widths can be counted by hand.
 */
#include <gtest/gtest.h>

#include "engine/ui/Utf8.h"
#include "platform/TextLayout.h"

using platform::TextLayout;
using platform::TextLine;

namespace {

// Ten pixels per character.
int Measure(std::string_view s) { return static_cast<int>(engine::Utf8::Length(s)) * 10; }

// Joins the runs of each line, so wrapping can be compared without regard to colours.
std::vector<std::string> Texts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& l : lines) {
        std::string s;
        for (auto& r : l.runs) s += r.text;
        out.push_back(s);
    }
    return out;
}

TEST(TextLayout, ColourTagsMakeRunsAndOtherTagsStayOrVanish) {
    // The known tag b vanishes and its text joins the uncoloured run, whereas "<3" and "<unknown>"
    // remain as plain text.
    const auto runs = TextLayout::Parse("Lv <color=#13D12D>5</color> <b>max</b> <3 <unknown>");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Lv ");
    EXPECT_FALSE(runs[0].color);
    EXPECT_EQ(runs[1].text, "5");
    ASSERT_TRUE(runs[1].color);
    EXPECT_NEAR(runs[1].color->g, 0xD1 / 255.0f, 1e-6f);
    EXPECT_EQ(runs[2].text, " max <3 <unknown>");

    const auto alpha = TextLayout::Parse("<color=#FF000080>half</color>");
    ASSERT_EQ(alpha.size(), 1u);
    EXPECT_NEAR(alpha[0].color->a, 128 / 255.0f, 1e-6f);
    // A broken colour is shown as written rather than swallowing the text.
    EXPECT_EQ(TextLayout::Parse("<color=red>x").front().text, "<color=red>x");
}

TEST(TextLayout, WrapsBetweenWordsAndAtLineFeeds) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // Width 0 turns wrapping off. At 75 "one two" fits with 70 pixels, and the space at the break
    // is dropped. The last case has no spaces: two characters take 20 of 25 pixels and a third
    // would need 30, so the line breaks between characters.
    const Case cases[] = {
        {"one two three", 0, {"one two three"}},
        {"one two three", 75, {"one two", "three"}},
        {"one two three", 30, {"one", "two", "three"}},
        {"extraordinary", 30, {"extraordinary"}},  // a long word stays whole
        {"a\nb c", 100, {"a", "b c"}},
        {"\n", 100, {"", ""}},
        {"골드가 부족합니다", 70, {"골드가", "부족합니다"}},
        {"漢字かな", 25, {"漢字", "かな"}},
    };
    for (const Case& c : cases) {
        const auto lines = TextLayout::Lines(TextLayout::Parse(c.text), c.width, Measure);
        EXPECT_EQ(Texts(lines), c.lines) << c.text << " at " << c.width;
    }
}

TEST(TextLayout, LineWidthLeavesOutTrailingSpacesAndKeepsColours) {
    // The whole text needs 80 pixels and 55 are allowed, so "ef" moves down.
    const auto lines = TextLayout::Lines(TextLayout::Parse("ab <color=#FF0000>cd</color> ef"), 55, Measure);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].width, 50);  // "ab cd", not "ab cd "
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_TRUE(lines[0].runs[1].color);
    EXPECT_EQ(lines[1].width, 20);
}

}  // namespace
