#pragma once
// The stored form of the wave rewards a player has taken: per chapter "{chapter}~", then
// "{wave}_" for each taken wave, then ";" ("0~5_10_;2~5_;"), chapters in the order the list holds
// them. The server table "chapter_clear_reward" keeps it in its column "rewardedlist".
#include <string>
#include <string_view>
#include <vector>

#include "data/OrderedMap.h"

class ChapterWaveRewardText {
public:
    using Taken = OrderedMap<int, std::vector<int>>;

    // Adds the text's chapters and waves to `into` (a wave already held is not repeated) and
    // returns the pieces it could not read, which are left out.
    static std::vector<std::string> Parse(std::string_view text, Taken& into);
    // The text of `taken`; with a `wave` for `chapter`, that wave is written as taken too.
    static std::string Format(const Taken& taken, int chapter = -1, int wave = -1);
    static bool Holds(const Taken& taken, int chapter, int wave);
};
