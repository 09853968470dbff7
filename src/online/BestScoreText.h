#pragma once
// The stored forms of best results: the chapter bests' "wave" text ("{chapter}_{wave}_{score};" per
// chapter), the event score packing (wave x 100000000 + gold) and the ranking's "extranickname".
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "data/ChapterData.h"
#include "data/OrderedMap.h"

class BestScoreText {
public:
    // Entries with only a chapter and a wave read with score -1; unreadable pieces are skipped.
    static void ParseChapterWaves(std::string_view text, OrderedMap<int, ChapterData>& into);
    static std::string FormatChapterWaves(const OrderedMap<int, ChapterData>& bests);

    static double PackEventScore(int wave, int gold);
    // (wave, gold) of a packed score, both truncated to int; none for a score that is not a finite
    // number from 0 whose wave fits an int.
    static std::optional<std::pair<int, int>> UnpackEventScore(double score);
    // A whole number of an answer as an int; none when it is not finite, not whole or out of range.
    static std::optional<int> WholeInt(double value);

    // "{nickname};{ticks}" and back: the name is every piece but the last, joined without separator.
    static std::string FormatExtraNickname(const std::string& nickname, long long ticks);
    static std::pair<std::string, double> ParseExtraNickname(std::string_view text);
};
