/*
 * Table-driven checks of the text form of the wave rewards taken per chapter, where a chapter is
 * written as its number, a tilde and its waves, closed by a semicolon. One table drives the
 * writer, a second drives the reader, and a last case sends one text through both. Taken is the
 * value they share: Parse fills it, Format and Holds read it, and its order is part of the
 * expected output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/ChapterWaveRewardText.h"

namespace {

using Taken = ChapterWaveRewardText::Taken;

// Entries go in one by one, so the order of the argument becomes the insertion order that the
// expected texts rely on. A chapter listed twice would keep only its last waves.
Taken Make(const std::vector<std::pair<int, std::vector<int>>>& chapters) {
    Taken t;
    for (const auto& [c, waves] : chapters) t[c] = waves;
    return t;
}

// chapter and wave are the reward being added; the rows with -1 in both add nothing and only write
// what is already there.
struct FormatCase {
    const char* name;
    Taken taken;
    int chapter, wave;
    const char* text;
};

TEST(ChapterWaveRewardText, FormatWritesEveryChapterInTheListsOrderWithTheNewWave) {
    const FormatCase cases[] = {
        {"nothing taken", {}, -1, -1, ""},
        {"first reward of all", {}, 0, 4, "0~4_;"},
        {"one chapter", Make({{0, {5, 10}}}), -1, -1, "0~5_10_;"},
        {"added to its chapter between others", Make({{0, {4}}, {2, {5, 10}}, {3, {1}}}), 2, 15, "0~4_;2~5_10_15_;3~1_;"},
        {"order of the list, not of the numbers", Make({{3, {1}}, {2, {5, 10}}}), 2, 15, "3~1_;2~5_10_15_;"},
        {"a new chapter comes last", Make({{2, {5}}}), 1, 8, "2~5_;1~8_;"},
        {"a wave held already is not doubled", Make({{2, {5, 10}}}), 2, 10, "2~5_10_;"},
        {"a chapter left empty keeps its place", Make({{1, {}}, {2, {5}}}), -1, -1, "1~;2~5_;"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(ChapterWaveRewardText::Format(c.taken, c.chapter, c.wave), c.text) << c.name;
}

// unread lists the pieces Parse hands back. A bad chapter returns the whole piece, as x~5_, while
// a bad wave returns with its chapter, as 0~ten, and the good waves beside it are still kept.
struct ParseCase {
    const char* name;
    const char* text;
    std::vector<std::pair<int, std::vector<int>>> taken;
    std::vector<std::string> unread;
};

TEST(ChapterWaveRewardText, ParseReadsWhatItCanAndNamesTheRest) {
    const ParseCase cases[] = {
        {"empty", "", {}, {}},
        {"two chapters", "0~5_10_;2~5_;", {{0, {5, 10}}, {2, {5}}}, {}},
        {"empty pieces are skipped", ";;0~5__10_;", {{0, {5, 10}}}, {}},
        {"without a trailing separator", "1~3_6", {{1, {3, 6}}}, {}},
        {"a wave written twice counts once", "1~3_3_;1~3_;", {{1, {3}}}, {}},
        {"no tilde", "0~5_;garbage;2~7_;", {{0, {5}}, {2, {7}}}, {"garbage"}},
        {"chapter not a number", "x~5_;1~2_;", {{1, {2}}}, {"x~5_"}},
        {"negative chapter", "-1~5_;", {}, {"-1~5_"}},
        {"wave not a number", "0~5_ten_15_;", {{0, {5, 15}}}, {"0~ten"}},
        {"number too large", "0~99999999999_;", {{0, {}}}, {"0~99999999999"}},
    };
    for (const ParseCase& c : cases) {
        Taken into;
        const std::vector<std::string> unread = ChapterWaveRewardText::Parse(c.text, into);
        EXPECT_EQ(unread, c.unread) << c.name;
        // The loop below looks up expected chapters only, so an extra one would go unnoticed
        // without this size check.
        ASSERT_EQ(into.size(), c.taken.size()) << c.name;
        for (const auto& [chapter, waves] : c.taken) {
            ASSERT_TRUE(into.Contains(chapter)) << c.name << " chapter " << chapter;
            EXPECT_EQ(into.at(chapter), waves) << c.name << " chapter " << chapter;
        }
    }
}

TEST(ChapterWaveRewardText, AStoredTextReadsBackToTheSameText) {
    // Chapter 3 stands first so that sorting by number anywhere on the way would change the text.
    const std::string text = "3~1_;0~4_8_12_;2~5_10_15_;";
    Taken taken;
    ASSERT_TRUE(ChapterWaveRewardText::Parse(text, taken).empty());
    EXPECT_EQ(ChapterWaveRewardText::Format(taken), text);
    EXPECT_TRUE(ChapterWaveRewardText::Holds(taken, 2, 10));
    // Wave 4 is in the text, but under chapter 0, so this fails if the lookup ignores the chapter.
    EXPECT_FALSE(ChapterWaveRewardText::Holds(taken, 2, 4));
    EXPECT_FALSE(ChapterWaveRewardText::Holds(taken, 1, 4));
}

}  // namespace
