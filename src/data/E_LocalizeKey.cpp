/*
 * Converts between the members of E_LocalizeKey and their spellings through one table indexed by
 * the member's number. ToString reads the table by position and LocalizeKeyFromName searches it,
 * so for the 128 members the two undo each other.
 */
#include "data/E_LocalizeKey.h"

#include <array>

namespace {
// Position must equal the enum value: Day is 34, so "Day" stands 34 places after "cancel". The
// compiler rejects more entries than the count, but too few would leave empty names at the end, so
// a new member goes into both lists at the same place.
constexpr std::array<std::string_view, E_LocalizeKeyCount> kNames{
    "cancel", "save", "enter", "mute", "option", "yes", "no", "monsterKill", "autoRefund", "tankCreate",
    "tankReinforce", "gainGold", "claim", "claim_twotimes", "tryagain", "stopTry",
    "startAniworldMapTitle", "stageString", "LackFuel_MoveShop", "Charge_Fuel", "LackOfMoney", "Use",
    "Remove", "LackOfPiece", "DailyRewardTitle", "DailyRewardDesc", "StageClearTitle", "StageClearDesc",
    "LevelUpRewardTitle", "LevelUpRewardDesc", "PurchaseCompleteTitle", "PurchaseCompleteDesc", "Gem",
    "LackDeckTank", "Day", "Max", "Lobby", "Inven", "Shop", "LeaderBoard", "TopStage", "ShopClear",
    "Confirm", "ClaimIn", "FuelShop", "Remainingtoday", "Entry", "ChangeTank", "Target", "Damage",
    "DamageRange", "Single", "Range", "Speed", "LevelUp", "Reward", "TabToClose", "Contrast",
    "Saturation", "Default", "Continue", "Result", "StageClear", "DailySale", "Free", "AdsReset",
    "Gold", "GemLimit", "deck", "monsters", "gamestart", "InGame", "gameguide", "chapter", "wave",
    "gameover", "pause", "shopPiece", "rewardComplete", "rewardDesc", "randomspawn", "piece",
    "title_deletenotice", "desc_deletenotice", "uiopenmsg", "HelpTitle", "HelpDesc1", "HelpDesc2",
    "HelpDesc3", "HelpDesc4", "language", "kor", "eng", "lanChange", "package", "soldout", "piecebox",
    "intro", "quillbayconnect", "login", "connectsuccess", "connectguide", "Update_title",
    "Update_contents", "LoginWarning_title", "LoginWarning_contents", "LoginFail_title",
    "LoginFail_contents", "comingsoon", "eventduration", "eventmap_desc", "comingsoon_desc", "eventend",
    "notice", "money", "pieceeventduration", "box", "rankingNumber", "nickname", "score", "ratetitle",
    "rateinfo", "ratesubtitle", "pieceeventcontents", "userinfo", "Event", "join", "AdsReady",
};
}  // namespace

// A number outside the table gives an empty view; a negative one turns into a huge size_t and
// fails the same test.
std::string_view ToString(E_LocalizeKey key) {
    auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

// The match is exact, case included: "Shop" gives member 37, "shop" gives nothing.
std::optional<E_LocalizeKey> LocalizeKeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<E_LocalizeKey>(i);
    return std::nullopt;
}
