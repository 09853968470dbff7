#pragma once
// The one-time notice with rewards the operators send as a flag: its number, a title and a text in
// Korean and English, and the rewards it hands out (each notice number once per player).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/RewardItem.h"

class NoticeAndReward {
public:
    static constexpr std::string_view kFormat =
        "number/korean-english title/korean-english text[/rewards] - the rewards joined by \",\", each a code and an "
        "amount joined by \"-\": 1 gold, 2 gems, 4 fuel (any other code counts as gold), 3-amount-tank pieces of "
        "that tank, 5-1-tank that tank (e.g. 7/공지-Notice/보상-Reward/2-100,3-30-4)";
    // Reward codes as the operators write them.
    static constexpr int kGold = 1, kGems = 2, kPieces = 3, kFuel = 4, kTank = 5;

    int index = 0;
    std::string titleKorean, titleEnglish, textKorean, textEnglish;
    bool hasRewards = false;
    std::vector<RewardItem> rewards;

    // None for a text that does not fit kFormat.
    static std::optional<NoticeAndReward> Parse(std::string_view text);

    const std::string& Title(bool korean) const { return korean ? titleKorean : titleEnglish; }
    const std::string& Text(bool korean) const { return korean ? textKorean : textEnglish; }
};
