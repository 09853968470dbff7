/*
 * Turns an operator's notice text into a NoticeAndReward, or into nothing as soon as one part does
 * not fit. Parse cuts the text at "/", sends the title and the text through SplitLanguages and
 * each comma-separated reward through ParseEntry. Splitting and number checks come from
 * NoticeFlags, whose Problem in turn calls Parse to judge a value.
 */
#include "online/NoticeAndReward.h"

#include <limits>

#include "online/NoticeFlags.h"

namespace {

using ITEM_TYPE = ConstValue::ITEM_TYPE;
// Number compares in long long, so an amount above this is refused rather than cut down.
constexpr long long kMaxAmount = std::numeric_limits<int>::max();

// "korean-english": the English part is all after the first "-", so it may hold more of them.
bool SplitLanguages(std::string_view text, std::string& korean, std::string& english) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return false;
    korean = std::string(text.substr(0, dash));
    english = std::string(text.substr(dash + 1));
    return true;
}

std::optional<RewardItem> ParseEntry(std::string_view entry) {
    const auto fields = NoticeFlags::Split(entry, '-');
    if (fields.size() < 2) return std::nullopt;
    const auto code = NoticeFlags::Number(fields[0], 0, 9999);
    const auto amount = NoticeFlags::Number(fields[1], 1, kMaxAmount);
    if (!code || !amount) return std::nullopt;
    const bool namesTank = *code == NoticeAndReward::kPieces || *code == NoticeAndReward::kTank;
    // Pieces and tanks need a third field and the other codes must not have one: "3-30-4" fits,
    // "3-30" and "2-100-4" do not.
    if (fields.size() != (namesTank ? 3u : 2u)) return std::nullopt;
    if (namesTank) {
        const auto tank = NoticeFlags::Number(fields[2], 0, 9999);
        // A tank is one tank: an amount above 1 would show a count the grant does not give.
        if (!tank || (*code == NoticeAndReward::kTank && *amount != 1)) return std::nullopt;
        return RewardItem(*code == NoticeAndReward::kPieces ? ITEM_TYPE::PIECE : ITEM_TYPE::TANK,
                          static_cast<int>(*tank), *amount);
    }
    // Codes other than 2 to 5 end here as gold too, so "9-50" is 50 gold; the -1 below fills the
    // tank number's place.
    const ITEM_TYPE type = *code == NoticeAndReward::kGems ? ITEM_TYPE::REDJAM
                           : *code == NoticeAndReward::kFuel ? ITEM_TYPE::FUEL
                                                             : ITEM_TYPE::GOLD;
    return RewardItem(type, -1, *amount);
}

}  // namespace

std::optional<NoticeAndReward> NoticeAndReward::Parse(std::string_view text) {
    const auto parts = NoticeFlags::Split(text, '/');
    if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
    NoticeAndReward notice;
    // Number 0 is every new player's "nothing granted yet", so a notice starts at 1.
    const auto index = NoticeFlags::Number(parts[0], 1, std::numeric_limits<int>::max());
    if (!index || !SplitLanguages(parts[1], notice.titleKorean, notice.titleEnglish) ||
        !SplitLanguages(parts[2], notice.textKorean, notice.textEnglish))
        return std::nullopt;
    notice.index = static_cast<int>(*index);
    if (parts.size() == 4) {
        notice.hasRewards = true;
        // Split returns one empty part for an empty text, so a trailing "/" with no reward after
        // it makes ParseEntry refuse the notice.
        for (std::string_view entry : NoticeFlags::Split(parts[3], ',')) {
            auto item = ParseEntry(entry);
            if (!item) return std::nullopt;
            notice.rewards.push_back(*item);
        }
    }
    return notice;
}
