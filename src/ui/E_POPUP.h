#pragma once
// The popup kinds. A kind's name is also the name of its template ("Prefabs/Popup/Popup_{name}").
#include <array>
#include <string_view>

enum class E_POPUP {
    Quit = 0,
    Option = 1,
    UserInfo = 2,
    Post = 3,
    Notice = 4,
    Common = 5,
    Pause = 6,
    Result = 7,
    Result_Fail = 8,
    Levelup = 9,
    FuelShop = 10,
    Warning = 11,
    Inven = 12,
    DailyReward = 13,
    CommonReward = 14,
    Shop = 15,
    Tutorial = 16,
    Continue = 17,
    StageReward = 18,
    Ranking = 19,
    DeleteNotice = 20,
    RankingGuide = 21,
    Intro = 22,
    Eventmap = 23,
    EventReward = 24,
    PieceRate = 25,
    NoticeReward = 26,
};

inline constexpr int kPopupKindCount = 27;

// The member name of a kind; empty for a value outside the enumeration.
constexpr std::string_view ToString(E_POPUP kind) {
    constexpr std::array<std::string_view, kPopupKindCount> names{
        "Quit",        "Option",     "UserInfo",     "Post",         "Notice",     "Common",
        "Pause",       "Result",     "Result_Fail",  "Levelup",      "FuelShop",   "Warning",
        "Inven",       "DailyReward", "CommonReward", "Shop",        "Tutorial",   "Continue",
        "StageReward", "Ranking",    "DeleteNotice", "RankingGuide", "Intro",      "Eventmap",
        "EventReward", "PieceRate",  "NoticeReward"};
    const int i = static_cast<int>(kind);
    return i >= 0 && i < kPopupKindCount ? names[static_cast<std::size_t>(i)] : std::string_view{};
}
