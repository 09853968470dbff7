/*
 * Converts best results between their values and the texts and numbers stored for them. Parsing
 * goes on past bad input by skipping a piece or using a default. Packing and unpacking share
 * EVENT_BEST_SCORE_DIGIT, so changing it would alter the meaning of scores already stored.
 */
#include "online/BestScoreText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "core/ConstValue.h"
#include "online/StoredText.h"

namespace {

constexpr auto Split = &StoredText::Split;
constexpr auto ToInt = &StoredText::ToInt;

}  // namespace

// Adds to `into` without clearing it; a chapter given twice keeps the later entry. "3_12_4500;"
// gives chapter 3, wave 12, score 4500.
void BestScoreText::ParseChapterWaves(std::string_view text, OrderedMap<int, ChapterData>& into) {
    for (std::string_view piece : Split(text, ';')) {
        if (piece.empty()) continue;
        std::vector<std::string_view> f = Split(piece, '_');
        int chapter = 0, wave = 0, score = -1;
        if (f.size() < 2 || !ToInt(f[0], chapter) || !ToInt(f[1], wave)) continue;
        // An unreadable third field costs only the score; chapter and wave are still kept.
        if (f.size() >= 3 && !ToInt(f[2], score)) score = -1;
        into[chapter] = ChapterData(chapter, wave, score);
    }
}

std::string BestScoreText::FormatChapterWaves(const OrderedMap<int, ChapterData>& bests) {
    std::string text;
    for (const auto& [chapter, data] : bests)
        text += std::to_string(data.chapterIndex) + "_" + std::to_string(data.waveindex) + "_" +
                std::to_string(data.score) + ";";
    return text;
}

// Wave 12 with 3450 gold packs to 1200003450. Gold must lie between 0 and 99999999, or it would
// run into the wave's digits.
double BestScoreText::PackEventScore(int wave, int gold) {
    return static_cast<double>(wave) * ConstValue::EVENT_BEST_SCORE_DIGIT + gold;
}

std::optional<std::pair<int, int>> BestScoreText::UnpackEventScore(double score) {
    const double digit = ConstValue::EVENT_BEST_SCORE_DIGIT;
    // Checked before the conversion: a double outside int's range does not convert.
    if (!std::isfinite(score) || score < 0) return std::nullopt;
    // For 1200003450 the division truncates to wave 12 and the remainder is 3450 gold. The
    // remainder stays below the digit constant, so only the wave needs a range check.
    const double wave = std::trunc(score / digit);
    if (wave > std::numeric_limits<int>::max()) return std::nullopt;
    return std::pair<int, int>{static_cast<int>(wave), static_cast<int>(std::fmod(score, digit))};
}

std::optional<int> BestScoreText::WholeInt(double value) {
    if (!std::isfinite(value) || value != std::trunc(value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::string BestScoreText::FormatExtraNickname(const std::string& nickname, long long ticks) {
    return nickname + ";" + std::to_string(ticks);
}

std::pair<std::string, double> BestScoreText::ParseExtraNickname(std::string_view text) {
    std::vector<std::string_view> pieces = Split(text, ';');
    std::string name;
    // "A;B;638" gives the name "AB" and the date 638; a text without ";" is all name, with date 0.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) name += pieces[i];
    double date = 0;
    if (pieces.size() > 1) {
        std::string_view last = pieces.back();
        auto [p, ec] = std::from_chars(last.data(), last.data() + last.size(), date);
        if (ec != std::errc{}) date = 0;
    } else {
        name = std::string(text);
    }
    return {name, date};
}
